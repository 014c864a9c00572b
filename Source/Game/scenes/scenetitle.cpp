#include "Game/scenes/scenetitle.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"

namespace {
// Where a game without a saved location starts.
constexpr const char16_t* firstLocation = u"village";
} // namespace

SceneTitle::SceneTitle()
    : PlaceholderScene("SceneTitle"),
      mouse(static_cast<MouseDevice*>(InputDevicePool::Instance()->GetDevice("mouse"))),
      keyboard(static_cast<KeyboardDevice*>(InputDevicePool::Instance()->GetDevice("keyboard")))
{
}

void SceneTitle::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    EnterCurrentScene(u"Title");
}

void SceneTitle::HandleInput()
{
    if (GetGameState()->GetPendingLocation().count > 0)
        return; // the game is starting
    if (!mouse->WasPressed(MouseDevice::buttonLeft) && !keyboard->WasPressed(startKey))
        return;
    PlayerProfile& profile = *GetCurrentProfile();
    profile.SetMode(0);
    profile.CountPlayStart();
    const WideString& saved = GetGameState()->GetNavLocation();
    RequestNavigation(saved.count > 0 ? saved : WideString(firstLocation));
}
