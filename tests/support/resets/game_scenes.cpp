// What every visit of the navigation scene shares: the last footstep's channel and the
// cold's shiver timer.
#include "Game/scenes/scenenav.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset scenesReset(RESET_LAYER, [] {
    SceneNav::footstepChannel = -1;
    SceneNav::ResetShiverTimer();
});
} // namespace
