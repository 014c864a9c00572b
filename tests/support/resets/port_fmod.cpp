// The sound library's test aids: outputs that fail and sound kept to the port clock.
#include "Port/fmod/testhooks.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset soundLibraryReset(RESET_LAYER, [] {
    port::fmod::SetFailingOutputs(0);
    port::fmod::KeepToTheClock(false);
});
} // namespace
