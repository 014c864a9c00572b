/*
 * Runs the title screen as a small state machine: the cover fades out, the cinematic plays to its
 * end, the menu takes input, and a choice leads to a single request to leave. Update moves the
 * state on, while HandleInput sets it only through a clicked button. The timer goes back to zero
 * on most changes, and the tests for timer > 0 then hold the next step back until time has passed.
 * The scene's pieces are members whose addresses SceneEnter puts into the layers, which Render
 * sorts and draws.
 */
#include "Game/scenes/scenetitle.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/ambientsound.h"
#include "Game/core/framerate.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/core/subtitles.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/scenesteps.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/clock.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/identity.h"

#include <cstddef>

namespace {

// Where a game without a saved location starts: the opening story.
constexpr const char16_t* firstScene = u"storyscene1";
constexpr std::size_t versionLength = 32; // characters of the build's version shown
constexpr float versionAlpha = 0.6f;      // of the menu's

// The dialog that tells a kind of save damage; null for none.
const char16_t* SaveDamageDialog(std::uint32_t kind)
{
    // The returned names are dialog names for OpenDialog; a kind not listed here gives null, and
    // Update then opens nothing.
    switch (kind) {
    case saveDamageProfile: return u"CorruptProfile";
    case saveDamagePlayerList: return u"RebuiltPlayerList";
    case saveDamageOptions: return u"CorruptOptions";
    case saveDamageHighScores: return u"CorruptHighScores";
    default: return nullptr;
    }
}
constexpr float musicFadeInSeconds = 2.0f;
constexpr float musicFadeOutSeconds = 0.5f;

// The picture, whole, anchored; hidden without one.
void SetupPicture(Sprite& sprite, const char* name, float anchorX, float anchorY, float x, float y)
{
    SetWholeImageOrHide(sprite, name);
    sprite.SetAnchor(anchorX, anchorY);
    sprite.SetPosition(x, y, 0);
}

} // namespace

SceneTitle::SceneTitle()
    : loader(ResourceLoader::Instance()),
      sound(SoundSystem::Instance()),
      mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard()),
      effects(&layers)
{
}

void SceneTitle::SceneEnter()
{
    FadeMusic(1.0f, musicFadeInSeconds);
    state = stateFadeIn;
    timer = 0;
    ChooseStoredPlayer();

    layers.Clear();
    effects.Clear();
    AmbientSound& ambience = *AmbientSound::Instance();
    ambience.Stop();
    ambience.SetScene(WideString(u"Title"));

    // Coming from the intro, the flight runs in full and the menu stays hidden until stateMenu.
    // From elsewhere the menu shows at once, over a flight that starts late.
    const bool fromIntro = GetPreviousSceneRef().scene == sceneIntro;
    cinematic.Setup(fromIntro);
    layers.Add(&cinematic);

    menu.Stop();
    if (!fromIntro)
        menu.Show();
    layers.Add(&menu);

    profiles.Stop();
    profiles.SetDepth(profilesDepth);
    layers.Add(&profiles);

    SetupBackdrop(cover);
    cover.SetAlpha(0, 1);
    cover.SetDepth(coverDepth);
    layers.Add(&cover);

    SetupVersionText();
    layers.Add(&versionText);

    SetupPicture(notice, "title.copyright", 0.5f, 1, ScreenWidthF() / 2, ScreenHeightF());
    notice.SetAlpha(0, 0);
    notice.SetDepth(noticeDepth);
    layers.Add(&notice);

    SetupPicture(badge, "title_cebrand", 0.5f, 0.5f, ScreenWidthF() / 2, badgeY);
    badge.SetDepth(badgeDepth);
    layers.Add(&badge);

    // The state is still stateFadeIn here, so this call can refresh the buttons and the profile
    // screens, but neither Escape nor a menu click acts yet.
    HandleInput();
    ResetFrameRateAverage();
}

void SceneTitle::ChooseStoredPlayer()
{
    if (GetCurrentProfile()->IsActive())
        return;
    Players& players = *Players::Instance();
    // Slot 0 is the fallback: it stays selected when the loop finds no active slot, and Choose
    // then asks for a player.
    players.SetPlayerIndex(0);
    for (std::int32_t slot = 0; slot < Players::maxPlayers; ++slot) {
        if (players.IsActive(slot)) {
            players.SetPlayerIndex(slot);
            return;
        }
    }
}

void SceneTitle::SetupVersionText()
{
    // One element longer than the text and zeroed, so a build string of 32 characters or more is
    // cut and still ends in a zero.
    char16_t version[versionLength + 1] = {};
    const char* build = GetVersionText();
    // Going through unsigned char keeps the upper half of the byte range positive: 0xE9 becomes
    // 0x00E9, where a signed char would widen to 0xFFE9.
    for (std::size_t i = 0; i < versionLength && build[i] != 0; ++i)
        version[i] = static_cast<char16_t>(static_cast<unsigned char>(build[i]));
    WideString text;
    text.Format(u"v %ls", version);

    SetupTextBox(versionText, FindFont("font_smallui"), 0x11, 0, 0, 0, 0);
    versionText.SetLetterSpacing(0);
    versionText.SetText(text.data);
    versionText.SetAlpha(1);
    versionText.SetDepth(versionDepth);
}

// Called on every Update, so the completed bytes are what keep a finished game from entering the
// high scores again each frame. ResumeOrStartOver sets the byte back to 0 when a finished game is
// started over.
void SceneTitle::RecordCompletion()
{
    GameState& game = *GetGameState();
    PlayerProfile& profile = *GetCurrentProfile();
    ProfileStats& stats = *profile.GetStats();
    if (game.IsEventSet(WideString(u"GameComplete")) && stats.gameCompleted != 1) {
        stats.gameCompleted = 1;
        Players& players = *Players::Instance();
        players.InsertHighScore(stats.name, static_cast<std::int32_t>(stats.scoredPlayTime),
                                profile.GetAccuracyPercent());
        players.SetExtrasUnlocked(true);
    }
    if (game.IsEventSet(WideString(u"BonusComplete")) && stats.bonusCompleted != 1)
        stats.bonusCompleted = 1;
}

void SceneTitle::Update(const Timer& frame)
{
    RecordCompletion();
    const float seconds = FrameSeconds(frame);
    timer += seconds;

    if (state == stateFadeIn && timer > 0) {
        // A frame of 0.03 s takes 0.1 off the cover. The state moves on only once the result is
        // below zero, and the local value is tested, not the one read back from the sprite.
        const float coverAlpha = cover.GetAlpha(0) - seconds / fadeInSeconds;
        cover.SetAlpha(0, coverAlpha);
        if (coverAlpha < 0) {
            state = stateFlight;
            timer = 0;
        }
    }
    if (state == stateFlight && timer > 0 && cinematic.phase == TitleIntro::phaseDone) {
        timer = 0;
        state = stateMenu;
        // Input is handled at once on reaching the menu. Should a button be chosen here, Choose
        // zeroes the timer, so the leaving steps below wait for a later frame.
        HandleInput();
    }
    if (state == stateMenu && timer > 0) {
        if (!menu.IsActive())
            menu.Show();
        // Whether a dialog is open is tested before TakeSaveDamage, so a report is taken only when
        // it can be shown.
        if (ProfileDamaged && !MenuSystem::Instance()->IsActive())
            if (const char16_t* dialog = SaveDamageDialog(TakeSaveDamage()))
                OpenDialog(dialog);
    }
    if (state == statePlayChosen && timer > 0 && ReadyToLeave())
        StartGame();
    // stateLeaving is set before the request, and since no branch here acts on that state, the
    // request is posted once.
    if (state == stateExtrasChosen && timer > 0 && ReadyToLeave()) {
        state = stateLeaving;
        PostSceneRequest(SceneRefExtras);
    }

    effects.Update(seconds);
    menu.Update(seconds);
    profiles.Update(seconds);
    cinematic.Update(seconds);

    // Read after the menu's update, so the notice, badge and version text fade along with the Play
    // button in the same frame. The count is tested first because the button list may be empty.
    const float menuAlpha =
        menu.IsActive() && menu.buttons.count > 0 ? Clamped01(menu.buttons[TitleUI::playButton].GetAlpha()) : 0;
    notice.SetAlpha(0, menuAlpha);
    notice.Commit();
    versionText.SetAlpha(versionAlpha * menuAlpha);
    versionText.SetRect(GameProcess::GetViewOffsetX() + 4, GameProcess::GetScreenHeight() - 20, 300, 12);
    versionText.Commit();
    badge.SetAlpha(0, menuAlpha);
    badge.Commit();
    cover.Commit();
}

// Polled each frame while a choice is pending. Closing the profile screens without a player
// cancels the choice; with a player in use, an open dialog only delays it.
bool SceneTitle::ReadyToLeave()
{
    const bool playerInUse = GetCurrentProfile()->IsActive();
    if (!profiles.IsActive() && !playerInUse) {
        state = stateMenu;
        return false;
    }
    return !IsMenuActive() && playerInUse;
}

void SceneTitle::StartGame()
{
    state = stateLeaving;
    PlayerProfile& profile = *GetCurrentProfile();
    // The mode is set before ResumeOrStartOver, which works on the current profile and its game.
    profile.SetMode(0);
    profile.CountPlayStart();
    ResumeOrStartOver(&ProfileStats::gameCompleted, firstScene);
    FadeMusic(0.0f, musicFadeOutSeconds);
    PlaySfx("sfx.gamestart", 0);
}

void SceneTitle::HandleInput()
{
    // Comes first because it may bring up the profile screens, and while those are active the menu
    // behind them gets no input.
    profiles.ShowNameEntry();
    if (profiles.IsActive())
        return;
    // The buttons are updated in other states too, as long as the menu is active; acting on them
    // is left to stateMenu.
    if (menu.IsActive())
        for (std::int32_t i = 0; i < menu.buttons.count; ++i)
            menu.buttons[i].Update();
    if (state != stateMenu)
        return;
    if (keyboard->WasPressed(VK_ESCAPE)) {
        OpenDialog(u"ConfirmExit");
        return;
    }
    HandleMenuClick();
}

void SceneTitle::HandleMenuClick()
{
    for (std::int32_t i = 0; i < menu.buttons.count; ++i) {
        if (!menu.buttons[i].IsClicked())
            continue;
        switch (i) {
        case TitleUI::playButton:
            Choose(statePlayChosen);
            break;
        case TitleUI::optionsButton:
            OpenDialog(u"Options");
            break;
        case TitleUI::extrasButton:
            Choose(stateExtrasChosen);
            break;
        case TitleUI::exitButton:
            OpenDialog(u"ConfirmExit");
            break;
        // A button other than the four named ones opens the profile screens.
        default:
            profiles.Build(false);
            break;
        }
        return;
    }
}

// The choice is kept as the state even when there is no player yet: the profile screens open, and
// ReadyToLeave later either lets it through or drops it.
void SceneTitle::Choose(std::int32_t chosenState)
{
    state = chosenState;
    timer = 0;
    if (Players::Instance()->GetActiveCount() == 0)
        profiles.Build(true);
}

void SceneTitle::Render()
{
    layers.Sort(true);
    layers.Render();
}
