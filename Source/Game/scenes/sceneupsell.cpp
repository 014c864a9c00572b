/*
 * Shows one still picture and waits for Escape or a left click, which asks the process to quit.
 * HandleInput acts only in stateWaiting, and moving to stateQuitting keeps the request from being
 * repeated while the program winds down.
 */
#include "Game/scenes/sceneupsell.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/ambientsound.h"
#include "Game/core/framerate.h"
#include "Game/effects/effecthelpers.h"
#include "Port/w32/virtualkeys.h"

namespace {
constexpr std::int32_t defaultCursor = 0;
} // namespace

SceneUpsell::SceneUpsell()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void SceneUpsell::SceneEnter()
{
    SetWholeImageOrHide(picture, "background");
    picture.SetBlend(0, opaqueBlend);
    AmbientSound& ambience = *AmbientSound::Instance();
    ambience.Stop();
    ambience.SetScene(WideString(u"Upsell"));
    // Set before HandleInput, which returns at once in another state and would leave the cursor
    // unset.
    state = stateWaiting;
    HandleInput();
    ResetFrameRateAverage();
}

// A button held on entry counts only once it is pressed again.
void SceneUpsell::HandleInput()
{
    if (state != stateWaiting)
        return;
    if (keyboard->WasPressed(VK_ESCAPE) || mouse->WasPressed(MouseDevice::buttonLeft)) {
        GameProcess::RequestQuit();
        state = stateQuitting;
    } else if (!mouse->cursorSet) {
        mouse->SetCursor(defaultCursor, 0);
    }
}

// The picture does not move, so the frame time is ignored and the sprite is merely committed for
// Render.
void SceneUpsell::Update(const Timer&)
{
    picture.Commit();
}

void SceneUpsell::Render()
{
    if (picture.IsVisible())
        picture.Render();
}
