/*
 * Runs the game's scenes behind one root scene. A posted scene request reaches ChangeScene, after
 * which Update moves loadState on by at most one step a frame: fading out, loading, loaded,
 * entered and back to idle. SwapScenes leaves the old scene and has the loader exchange the
 * resource groups; the loader answers through OnProgress and OnError, whose results the later
 * steps read. Scenes must be registered before a request names them. An open menu takes the input
 * and holds the scene's time still.
 */
#include "Game/director/gamedirector.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/timescale.h"
#include "Engine/gamesave.h"
#include "Game/core/ambientsound.h"
#include "Game/core/framerate.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"
#include "Game/director/editormode.h"
#include "Game/effects/actionhl.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/file.h"
#include "Port/w32/lasterror.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/clock.h"
#include "Strevan/Win32/fmodsound.h"

std::int32_t screenshotCounter = 0;

namespace {

constexpr const char* screenshotFormat = "ScreenShot%03d.bmp";
constexpr const char* editorFont = "font_smallui";
constexpr std::uint32_t editorTitleFlags = 0x0C;
constexpr std::uint32_t editorTextFlags = 0x89;
constexpr std::int32_t editorTitleHeight = 32;
constexpr std::int32_t editorTextWidth = 512;

// Sound channel groups.
constexpr int musicGroup = 0;
constexpr int ambientGroup = 1;
constexpr int effectsGroup = 2;
constexpr int voiceGroup = 3;

// Scenes whose time counts as play time.
bool IsPlayScene(std::int32_t scene)
{
    return scene == sceneNavigation || scene == sceneHiddenObject || scene == scenePuzzle || scene == sceneCutscene;
}

// The cast gives null for a resource of that name that is not a font.
Font* FindFont(const char* name)
{
    return dynamic_cast<Font*>(ResourceLoader::Instance()->Find(name));
}

void SetUpEditorBox(TextBox8& box, std::uint32_t flags, std::int32_t width, std::int32_t height)
{
    box.SetFont(FindFont(editorFont));
    box.SetFlags(flags);
    box.SetLetterSpacing(0);
    box.SetRect(0, 0, width, height);
    box.SetPosition(0, 0);
    box.SetText(u"");
    box.SetAlpha(1);
}

void ShowEditorBox(TextBox8& box, const char16_t* text)
{
    box.SetFont(FindFont(editorFont));
    box.SetText(text);
    box.Commit();
}

// Three digits at least: 7 gives ScreenShot007.bmp, and 1000 gives ScreenShot1000.bmp.
void ScreenshotName(std::int32_t number, NarrowString& name)
{
    name.Format(screenshotFormat, number);
}

// The name in the data folder, where screenshots go when the program's folder cannot
// take them (an installed game's folder may be read-only).
void InDataFolder(const NarrowString& name, NarrowString& path)
{
    path.Format("%s%s", GameSave::Instance()->folder.data, name.data);
}

// True when a screenshot of the number exists in the working directory or the data folder.
bool ScreenshotTaken(std::int32_t number)
{
    NarrowString name;
    NarrowString inDataFolder;
    ScreenshotName(number, name);
    InDataFolder(name, inDataFolder);
    // Both places count because SaveScreenshot may have written to either one.
    return GetFileAttributesA(name.data) != INVALID_FILE_ATTRIBUTES ||
           GetFileAttributesA(inDataFolder.data) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

GameDirector::GameDirector()
    : mouse(InputDevicePool::Instance()->GetMouse())
    , keyboard(InputDevicePool::Instance()->GetKeyboard())
    , loader(ResourceLoader::Instance())
    , menus(MenuSystem::Instance())
{
}

void GameDirector::RegisterScene(std::int32_t number, IScene* scene)
{
    scenes.Add(SceneEntry{scene, number});
}

IScene* GameDirector::FindScene(std::int32_t number)
{
    for (std::int32_t i = 0; i < scenes.count; ++i)
        if (scenes[i].number == number)
            return scenes[i].scene;
    return nullptr;
}

void GameDirector::ChangeScene(const SceneRef& target)
{
    // Update and SceneEnter call this only while loadState is idle, so the error can only come
    // from some other caller in the middle of a change.
    if (loadState != loadIdle)
        RaiseError("GameDirector::ChangeScene > Scene change already in effect", directorSource, 644);
    IScene* scene = FindScene(target.scene);
    // Returns before anything is touched, so the current scene and the idle state stay as they
    // were.
    if (!scene)
        return;
    EnterEditorMode(editorModeNone, nullptr);
    ClearCursorRequest();
    percentLoaded = 0;
    loadState = loadFadingOut;
    loadFailed = false;
    errorText.Assign("");
    // The old scene stays current and keeps updating under the fade; this one takes over only in
    // EnterNextScene.
    nextScene = scene;
    loadEffect.Start(GetCurrentSceneRef(), target);

    // The player's volumes are applied again at every change, so the new scene starts with the
    // present settings.
    const Players& players = *Players::Instance();
    SoundSystem& sound = *SoundSystem::Instance();
    sound.SetGroupVolume(musicGroup, players.GetMusicVolume());
    sound.SetGroupVolume(ambientGroup, players.GetAmbientVolume());
    sound.SetGroupVolume(effectsGroup, players.GetSoundVolume());
    sound.SetGroupVolume(voiceGroup, players.GetVoiceVolume());
}

void GameDirector::SceneEnter()
{
    loadFailed = false;
    errorText.Assign("");
    loadState = loadIdle;
    percentLoaded = 0;

    // Counts up to the first number free in both folders: with 0 to 4 taken it stops at 5.
    while (ScreenshotTaken(screenshotCounter))
        ++screenshotCounter;

    SetUpEditorBox(editorTitle, editorTitleFlags, GameProcess::GetScreenWidth(), editorTitleHeight);
    editorTitle.SetVisible(false);
    SetUpEditorBox(editorText, editorTextFlags, editorTextWidth, GameProcess::GetScreenHeight());

    // A request posted before the root scene was entered starts the first scene here, without
    // waiting for an Update.
    if (GetRequestedSceneRef().scene != sceneNone)
        ChangeScene(GetRequestedSceneRef());
}

void GameDirector::SceneExit()
{
    if (currentScene)
        currentScene->SceneExit();
}

void GameDirector::HandleInput()
{
    if (keyboard->WasPressed(screenshotKey))
        SaveScreenshot();
    if (menus->IsActive()) {
        menus->HandleInput();
        return;
    }
    // Once a change is requested the scene gets no more input, so it cannot act on clicks while it
    // is about to be left.
    if (!currentScene || GetRequestedSceneRef().scene != sceneNone)
        return;
    if (IsInputBlocked())
        mouse->SetCursor(defaultCursor, blockedInputPriority);
    else
        currentScene->HandleInput();
}

void GameDirector::Update(const Timer& frame)
{
    float seconds = FrameSeconds(frame);
    // A copy of the frame with no time in it, for updates that must lay a scene out without moving
    // it on.
    Timer still = frame;
    still.deltaTicks = 0;
    bool sceneRuns = true;
    bool stillFrame = false;

    ActionHL::EndFrame();
    AmbientSound::Instance()->Update(seconds);
    PlayerProfile& profile = *GetCurrentProfile();
    // Total time runs on during menus and loading; play time depends only on the kind of the
    // current scene.
    profile.AddTotalTime(seconds);
    if (IsPlayScene(GetCurrentSceneRef().scene))
        profile.AddPlayTime(seconds);

    switch (loadState) {
    case loadFadingOut:
        if (loadEffect.fadeOutDone == LoadEffect::fadeOutComplete)
            SwapScenes();
        break;
    case loadLoading:
        if (percentLoaded >= 100) {
            loadEffect.BeginFadeIn();
            loadState = loadLoaded;
        }
        break;
    case loadLoaded:
        // The new scene gets its first update in here, so sceneRuns turns false to keep it from a
        // second one below.
        EnterNextScene(still, sceneRuns);
        break;
    // The first frame after entry passes no time, so whatever entering took does not move the
    // scene, the menus or the fade.
    case loadEntered:
        seconds = 0;
        stillFrame = true;
        loadState = loadIdle;
        break;
    default:
        break;
    }

    const bool menusWereActive = menus->IsActive();
    if (currentScene && sceneRuns && loadState == loadIdle) {
        menus->Update(seconds);
        // HandleInput gave this frame's input to the menus. When the menu closes during its
        // update, the scene handles input at once instead of missing the frame.
        if (menusWereActive && !menus->IsActive())
            currentScene->HandleInput();
    } else {
        menus->Update(0);
    }

    // The scene is updated under an open menu too, but with no time passing.
    if (currentScene && sceneRuns)
        currentScene->Update(menus->IsActive() || stillFrame ? still : frame);
    // Checked after the scene's update, so a request the scene posts there starts its change in
    // the same frame.
    if (loadState == loadIdle && GetRequestedSceneRef().scene != sceneNone)
        ChangeScene(GetRequestedSceneRef());

    if (loadEffect.IsActive())
        loadEffect.Update(seconds);
    if (IsInputBlocked())
        mouse->SetCursor(defaultCursor, blockedUpdatePriority);
    UpdateEditorOverlay();
    // Counted down after the cursor check above, so the block still holds for the whole of this
    // frame.
    CountDownInputBlock();
    AddFrameRateSample(frame);
}

void GameDirector::SwapScenes()
{
    // Marks the finished fade as handled.
    loadEffect.fadeOutDone = LoadEffect::fadeOutSeen;
    percentLoaded = 0;
    loadFailed = false;
    errorText.Assign("");
    loadState = loadLoading;
    SavePlayers();
    ClearCursorRequest();
    if (currentScene)
        currentScene->SceneExit();
    // Null while loading: Update and Render skip the scene, and EnterNextScene sees that there is
    // one to enter.
    currentScene = nullptr;
    // The order matters: the request has to be shifted into the current reference before the empty
    // one replaces it, and both lookups below read the shifted references.
    ShiftSceneRefs(GetRequestedSceneRef());
    PostSceneRequest(SceneRef());
    menus->CloseAll();

    XmlDocument& index = GetResourceIndex();
    XmlNode* oldGroup = index.FindPath(GetPreviousSceneRef().path.data);
    XmlNode* newGroup = index.FindPath(GetCurrentSceneRef().path.data);
    if (!newGroup) {
        // Without its group the scene could never load: end as a failed load does.
        NarrowString path;
        WideToNarrow(GetCurrentSceneRef().path, path);
        NarrowString text;
        text.Format("No resource group \"%.900s\"", path.data);
        OnError(text.data);
        OnProgress(100, "Loading complete");
        return;
    }
    loader->SwapGroups(oldGroup, newGroup, false, this);
}

void GameDirector::EnterNextScene(const Timer& still, bool& sceneRuns)
{
    // The failure is raised here and not in the callback, which may run on the loader's thread.
    // The text holds all errors collected since the swap began.
    if (loadFailed) {
        DebugPrint("Resource loading error:\n%s", errorText.data);
        throw Exception{InstallationMessage(errorText.data), directorSource, 392, GetLastError()};
    }
    if (!currentScene && nextScene) {
        sceneRuns = false;
        // A time scale left by the old scene must not carry over into the new one.
        TimeScale = 1.0f;
        currentScene = nextScene;
        currentScene->SceneEnter();
        // An update without time lets the scene set itself up before it is first drawn.
        currentScene->Update(still);
    }
    loadState = loadEntered;
}

void GameDirector::Render()
{
    // Drawn from back to front: the fade covers scene and menus, and the editor texts stay
    // readable above it.
    if (currentScene)
        currentScene->Render();
    menus->Render();
    if (loadEffect.IsActive())
        loadEffect.Render();
    if (GetEditorMode() != editorModeNone && editorTitle.IsVisible()) {
        editorTitle.Render();
        editorText.Render();
    }
}

// The title's visible flag works as a switch that a frame without a mode turns on; Render draws
// nothing then, since it checks the mode as well. While a mode is active and the flag is on, both
// texts are set anew each frame, so changes to them show at once.
void GameDirector::UpdateEditorOverlay()
{
    const std::int32_t mode = GetEditorMode();
    if (mode == editorModeNone) {
        editorTitle.SetVisible(true);
    } else if (editorTitle.IsVisible()) {
        ShowEditorBox(editorTitle, GetEditorModeTitle(mode));
        ShowEditorBox(editorText, GetEditorText().data);
    }
}

// Drops the cursor the old scene asked for, so that its priority cannot outweigh the first request
// of the next scene.
void GameDirector::ClearCursorRequest()
{
    mouse->cursorType = 0;
    mouse->cursorPriority = 0;
    mouse->cursorSet = false;
}

void GameDirector::SaveScreenshot()
{
    NarrowString name;
    ScreenshotName(screenshotCounter, name);
    // When the working directory cannot take the file, the same name is tried in the data folder.
    if (!GameProcess::SaveScreenshot(name.data, nullptr)) {
        NarrowString inDataFolder;
        InDataFolder(name, inDataFolder);
        GameProcess::SaveScreenshot(inDataFolder.data, nullptr);
    }
    ++screenshotCounter;
}

void GameDirector::OnProgress(int percent, const char*)
{
    percentLoaded = percent;
}

void GameDirector::OnError(const char* text)
{
    loadFailed = true;
    // Appended and not replaced, so several errors of one load end up one to a line.
    errorText.AppendText(text);
    errorText.AppendText("\n");
}

void GameDirector::OnWarning(const char* text)
{
    // Leaves loadFailed alone: after a warning the scene is still entered.
    DebugPrint("Warning loading %s\n", text);
}
