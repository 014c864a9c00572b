// The sound system and the scene manager the accessors made.
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/scenemanager.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset systemLayerReset(RESET_LAYER, [] {
    SceneManager::DeleteMadeInstances();
    SoundSystem::DeleteMadeInstances();
});
} // namespace
