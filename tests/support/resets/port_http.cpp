// The web layer's test aid: the time limits a test sets on requests.
#include "Port/http/winhttp.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset webLayerReset(RESET_LAYER, [] { port::HttpTimeoutHook::Disarm(); });
} // namespace
