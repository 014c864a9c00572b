#include "Game/scenes/scenetitle.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/scenesteps.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/clock.h"

namespace {
// Where a game without a saved location starts.
constexpr const char16_t* firstLocation = u"village";
constexpr const char* backgroundName = "title.background";
} // namespace

SceneTitle::SceneTitle()
    : PlaceholderScene("SceneTitle"),
      mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void SceneTitle::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    EnterCurrentScene(u"Title");
    profiles.Stop();
    waitingForProfile = false;
    auto* picture = dynamic_cast<ITexture*>(ResourceLoader::Instance()->Find(backgroundName));
    hasBackground = picture != nullptr;
    if (hasBackground) {
        background.SetImage(picture, true);
        background.SetPosition(0, 0, 0);
    }
}

void SceneTitle::Update(const Timer& frame)
{
    profiles.Update(FrameSeconds(frame));
    if (waitingForProfile && !profiles.IsActive()) {
        waitingForProfile = false;
        if (GetCurrentProfile()->IsActive())
            StartGame();
    }
    if (hasBackground)
        background.Commit();
}

void SceneTitle::Render()
{
    if (hasBackground)
        background.Render();
    profiles.Render();
}

void SceneTitle::HandleInput()
{
    if (GetGameState()->GetPendingLocation().count > 0)
        return; // the game is starting
    profiles.ShowNameEntry();
    if (profiles.IsActive())
        return;
    if (ProfileDamaged) {
        ProfileDamaged = false;
        OpenDialog(u"CorruptProfile");
        return;
    }
    if (keyboard->WasPressed(VK_ESCAPE)) {
        OpenDialog(u"ConfirmExit");
        return;
    }
    if (!mouse->WasPressed(MouseDevice::buttonLeft) && !keyboard->WasPressed(startKey))
        return;
    if (!GetCurrentProfile()->IsActive()) {
        profiles.Build(true);
        waitingForProfile = true;
        return;
    }
    StartGame();
}

void SceneTitle::StartGame()
{
    PlayerProfile& profile = *GetCurrentProfile();
    profile.SetMode(0);
    profile.CountPlayStart();
    const WideString& saved = GetGameState()->GetNavLocation();
    RequestNavigation(saved.count > 0 ? saved : WideString(firstLocation));
}
