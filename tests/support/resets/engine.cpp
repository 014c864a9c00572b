// The engine's process-wide state: the screen and display sizes and requests the game
// process keeps, the time scale, the particles' seeds, and the save store and input
// device pool the accessors made.
#include "Engine/Input/inputdevicepool.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/timescale.h"
#include "Engine/gamesave.h"
#include "Engine/particleseeds.h"
#include "support/main/processreset.h"

namespace {
// The game process's statics as they are before one runs.
class GameProcessStatics : public GameProcess {
public:
    static void Clear()
    {
        screenWidth = 0;
        screenHeight = 0;
        viewOffset = Vector2{};
        displayWidth = 0;
        displayHeight = 0;
        currentWindow = nullptr;
        quitRequested = false;
        displayChangePending = false;
        requestedFullScreen = false;
        requestedWide = false;
        customCursors = false;
    }
};

const ProcessReset engineReset(RESET_LAYER, [] {
    GameProcessStatics::Clear();
    TimeScale = 1.0f;
    ParticleSeedHook::Release();
    GameSave::DeleteMadeInstances();
    InputDevicePool::DeleteMadeInstances();
});
} // namespace
