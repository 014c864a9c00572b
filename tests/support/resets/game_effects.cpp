// The highlights' counts of the frame.
#include "Game/effects/actionhl.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset effectsReset(RESET_LAYER, [] {
    ActionHL::updatedThisFrame = 0;
    ActionHL::updatedLastFrame = 0;
});
} // namespace
