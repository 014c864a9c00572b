// The leprechaun's count of visits without honey, which every leprechaun shares.
#include "Game/setpieces/leprechaun.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset setPiecesReset(RESET_LAYER, [] { Leprechaun::noHoneyCount = 0; });
} // namespace
