/*
 * Sets up the process, creates the scenes and passes the stored player options to the display and
 * sound systems. The constructor only fills in settings; CreateRootScene builds the director and
 * its scenes once, and OnInit loads the players before it applies their options and asks for the
 * first scene. Display changes flow back into the same options. Scenes and director are released
 * at shutdown, with the destructor as a second chance.
 */
#include "Game/app/tmrprocess.h"

#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/director/gamedirector.h"
#include "Game/scenes/extrasscene.h"
#include "Game/scenes/puzzlescene.h"
#include "Game/scenes/sceneconclude.h"
#include "Game/scenes/scenecutscene.h"
#include "Game/scenes/scenehob.h"
#include "Game/scenes/scenehobedit.h"
#include "Game/scenes/sceneintro.h"
#include "Game/scenes/scenenav.h"
#include "Game/scenes/scenetitle.h"
#include "Game/scenes/sceneupsell.h"
#include "Port/w32/clock.h"
#include "Port/w32/systemmetrics.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Win32/fmodsound.h"

namespace {

constexpr const char* gameTitle = "Orvendel Thornmere";

struct CursorResource {
    int cursorType;
    int resourceId;
};

constexpr CursorResource cursorResources[] = {
    {2, 102}, {1, 103}, {4, 104},  {16, 105}, {5, 106},  {3, 107},  {6, 108},  {7, 109},
    {8, 113}, {9, 111}, {10, 115}, {11, 110}, {12, 116}, {13, 112}, {14, 114}, {15, 117},
};

constexpr DisplaySize offeredSizes[] = {{1280, 768}, {1280, 720}, {1280, 800}, {1024, 768}};

struct ChannelRange {
    int group;
    int first;
    int last;
};

// The effects range ends at 47, the last of the 48 channels requested in the constructor, so the
// two numbers must change together.
constexpr ChannelRange channelGroups[] = {
    {soundGroupMusic, 0, 1},
    {soundGroupAmbience, firstAmbienceChannel, lastAmbienceChannel},
    {soundGroupVoice, firstVoiceChannel, lastVoiceChannel},
    {soundGroupEffects, 11, 47},
};

// Whole-number test for wider than 4:3. A size of 1024 by 768 compares 3072 with 3072 and is not
// wide, while 1280 by 768 compares 3840 with 3072 and is.
bool IsWide(int width, int height) { return 3 * width > 4 * height; }

// The list keeps the scene for deletion, while the director gets the same pointer under its scene
// number.
template <class Scene>
void AddScene(GameDirector& director, MemPodPool<IScene*>& scenes, std::int32_t number)
{
    IScene* scene = new Scene();
    scenes.PushBack(scene);
    director.RegisterScene(number, scene);
}

} // namespace

TmrProcess::TmrProcess()
{
    title.Assign(gameTitle);
    shortTitle.Assign(gameTitle);
    mediaFolder.Assign("media");
    packFile.Assign("media.pack");
    allowMultipleInstances = false;
    pinThread = true;
    frameLimit = true;
    maxFps = 120;
    width = 1280;
    height = 768;
    iconId = 101;
    soundChannels = 48;

    // Seeding from the millisecond clock makes random choices differ between runs.
    globalRng.Seed(timeGetTime());

    for (const CursorResource& cursor : cursorResources)
        SetCursorResource(cursor.cursorType, cursor.resourceId);
    for (const DisplaySize& size : offeredSizes)
        AddDisplaySize(size.width, size.height);
}

IScene* TmrProcess::CreateRootScene()
{
    // A repeated call gets the existing director, so no scene is created or registered twice.
    if (director)
        return director;
    director = new GameDirector();
    AddScene<SceneIntro>(*director, scenes, sceneIntro);
    AddScene<SceneTitle>(*director, scenes, sceneTitle);
    AddScene<ExtrasScene>(*director, scenes, sceneExtras);
    AddScene<SceneNav>(*director, scenes, sceneNavigation);
    AddScene<SceneHob>(*director, scenes, sceneHiddenObject);
    AddScene<PuzzleScene>(*director, scenes, scenePuzzle);
    AddScene<SceneUpsell>(*director, scenes, sceneUpsell);
    AddScene<SceneHobEdit>(*director, scenes, sceneHiddenObjectEditor);
    AddScene<SceneCutscene>(*director, scenes, sceneCutscene);
    AddScene<SceneConclude>(*director, scenes, sceneConclusion);
    return director;
}

// Centres the view horizontally, so a width of 1024 gives 128. A shorter view takes the whole
// height difference as its offset, 48 for a height of 720; a taller one takes half, which is -16
// for 800.
void TmrProcess::GetViewOffset(Vector2& out, int shownWidth, int shownHeight)
{
    const float verticalShare = shownHeight < height ? 1.0f : 0.5f;
    out.x = static_cast<float>((width - shownWidth) / 2);
    out.y = static_cast<float>(height - shownHeight) * verticalShare;
}

void TmrProcess::InitializePlayers()
{
    const bool wideDesktop = IsWide(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // The full-screen wish is filled in by GetVendorInfo, which must have run by now for the
    // vendor's setting to count.
    Players::Instance()->Initialize(startupFullScreen, wideDesktop);
}

void TmrProcess::OnInit()
{
    // Has to come first, because the cursor, display and volume calls below all read the loaded
    // options.
    InitializePlayers();
    Players& players = *Players::Instance();
    SetCustomCursors(players.GetCursorOption());
    RequestDisplayChange(players.IsFullScreen(), players.IsWideScreen());

    SoundSystem& sound = *SoundSystem::Instance();
    for (const ChannelRange& range : channelGroups)
        sound.SetChannelGroup(range.group, range.first, range.last);
    sound.SetGroupVolume(soundGroupMusic, players.GetMusicVolume());
    sound.SetGroupVolume(soundGroupAmbience, players.GetAmbientVolume());
    sound.SetGroupVolume(soundGroupVoice, players.GetVoiceVolume());
    sound.SetGroupVolume(soundGroupEffects, players.GetSoundVolume());

    PostSceneRequest(SceneRefStartup);
}

TmrProcess::~TmrProcess() { DeleteScenes(); }

void TmrProcess::OnShutdown()
{
    SavePlayers();
    DeleteScenes();
}

void TmrProcess::DeleteScenes()
{
    for (std::int32_t i = 0; i < scenes.count; ++i) {
        delete scenes[i];
        // Clearing the slot makes a second pass harmless: the destructor comes here again after
        // OnShutdown, and deleting null does nothing.
        scenes[i] = nullptr;
    }
    delete director;
    director = nullptr;
}

// Records the mode really in use in the options that OnInit reads when it requests a display mode.
void TmrProcess::OnDisplayModeChanged(bool fullScreen, int shownWidth, int shownHeight)
{
    Players& players = *Players::Instance();
    players.SetFullScreen(fullScreen);
    players.SetWideScreen(IsWide(shownWidth, shownHeight));
}
