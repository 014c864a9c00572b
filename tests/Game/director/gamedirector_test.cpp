/*
 * Steps a GameDirector through scene changes and checks its load state, the fade, the loaded
 * groups and the scene calls after chosen updates. A test posts a request, and the updates that
 * follow carry it through fade-out, swap, loaded, entered and idle. The recording scenes write
 * their calls to a log that TakeLog empties, so a comparison covers just the steps since the last
 * one. Scene references, editor mode, TimeScale and mouse lie outside the director, so the tests
 * set and read them directly.
 */
#include "Game/core/inputblock.h"
#include "Game/director/editormode.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/fontfixture.h"
#include "directorfixture.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/raisefilter.h"

#include <filesystem>

using Lines = std::vector<std::string>;

namespace {

void ExpectRef(const SceneRef& ref, std::int32_t scene, const char16_t* path)
{
    EXPECT_EQ(ref.scene, scene);
    EXPECT_TRUE(ref.path.Equals(path));
}

} // namespace

TEST_F(DirectorTest, FirstStartFadesQuicklyAndEntersTheIntro)
{
    PostSceneRequest(SceneRef(sceneIntro, u"Resources/Startup"));
    director->SceneEnter();
    EXPECT_EQ(director->loadState, GameDirector::loadFadingOut);
    EXPECT_FLOAT_EQ(director->loadEffect.fadeOutSeconds, 0.16f);
    EXPECT_FLOAT_EQ(director->loadEffect.fadeInSeconds, 0.16f);

    // The fade needs 0.16 s, so the first step gives 0.1 / 0.16 = 0.625 and the second passes the
    // end.
    Step(0.1); // alpha 0.625
    Step(0.1); // black
    EXPECT_EQ(director->loadEffect.state, LoadEffect::black);
    Step(0.1); // swap: nothing to unload
    EXPECT_NE(loader.Find("startup.a"), nullptr);
    ExpectRef(GetCurrentSceneRef(), sceneIntro, u"Resources/Startup");
    ExpectRef(GetPreviousSceneRef(), sceneNone, u"");
    EXPECT_TRUE(TakeLog().empty());
    // Two more updates follow the swap: the first marks the load as finished, the second enters
    // the scene with a frame time of 0.
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(TakeLog(), Lines({"intro enter", "intro update 0"}));
}

TEST_F(DirectorTest, ChangeFollowsTheTimelineUpdateByUpdate)
{
    StartAtIntro();
    PostSceneRequest(SceneRef(sceneTitle, u"Resources/Title"));

    // The request is seen after the scene's update; the fade-out starts at once.
    Step(0.5);
    // There is no input line even here, because the request was posted before the step and a
    // pending request already withholds input.
    EXPECT_EQ(TakeLog(), Lines({"intro update 0.5"}));
    EXPECT_EQ(director->loadState, GameDirector::loadFadingOut);
    EXPECT_FLOAT_EQ(director->loadEffect.fadeOutSeconds, 2.0f); // from the intro
    EXPECT_FLOAT_EQ(director->loadEffect.blackScreen.GetAlpha(0), 0.25f);

    // Fading out, the old scene runs on but gets no input.
    Step(0.5);
    Step(0.5);
    Step(0.5);
    EXPECT_EQ(TakeLog(), Lines({"intro update 0.5", "intro update 0.5", "intro update 0.5"}));
    // Four steps of 0.5 s fill the 2 s, but the swap is left to the next update, so the state
    // still reads fading out.
    EXPECT_EQ(director->loadEffect.fadeOutDone, LoadEffect::fadeOutComplete);
    EXPECT_EQ(director->loadState, GameDirector::loadFadingOut);

    // Black: players saved, cursor cleared, old scene out, references shifted, request
    // cleared, menus closed, groups swapped.
    mouse.SetCursor(5, 50);
    menus->OpenDialog(u"CorruptProfile");
    std::filesystem::remove(folder / "game.sav"); // saved by the first start
    director->Update(FrameOf(0.5));
    EXPECT_EQ(TakeLog(), Lines({"intro exit"}));
    // The file was removed just before, so its presence proves that this update saved it.
    EXPECT_TRUE(std::filesystem::exists(folder / "game.sav"));
    EXPECT_EQ(mouse.cursorType, 0);
    EXPECT_EQ(mouse.cursorPriority, 0.0f);
    EXPECT_FALSE(mouse.cursorSet);
    ExpectRef(GetCurrentSceneRef(), sceneTitle, u"Resources/Title");
    ExpectRef(GetPreviousSceneRef(), sceneIntro, u"Resources/Startup");
    ExpectRef(GetRequestedSceneRef(), sceneNone, u"");
    EXPECT_FALSE(menus->IsActive());
    EXPECT_EQ(loader.Find("startup.a"), nullptr);
    EXPECT_NE(loader.Find("title.b"), nullptr);
    EXPECT_EQ(director->loadState, GameDirector::loadLoading);
    EXPECT_EQ(director->percentLoaded, 100);

    // 100 % arms the fade-in; the screen stays black.
    Step(0.5);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(director->loadState, GameDirector::loadLoaded);
    EXPECT_EQ(director->loadEffect.state, LoadEffect::fadingIn);
    EXPECT_FLOAT_EQ(director->loadEffect.blackScreen.GetAlpha(0), 1.0f);

    // Entered with a still frame, at normal speed.
    TimeScale = 0.5f;
    Step(0.5);
    EXPECT_EQ(TakeLog(), Lines({"title enter", "title update 0"}));
    EXPECT_EQ(TimeScale, 1.0f);
    EXPECT_EQ(director->loadState, GameDirector::loadEntered);

    Step(0.5);
    // Input returns one update before time does: this second frame still passes 0 although 0.5 s
    // went by.
    EXPECT_EQ(TakeLog(), Lines({"title input", "title update 0"}));
    EXPECT_EQ(director->loadState, GameDirector::loadIdle);

    // Normal frames while the screen fades in (1 s from the intro).
    Step(0.25);
    EXPECT_EQ(TakeLog(), Lines({"title input", "title update 0.25"}));
    EXPECT_TRUE(director->loadEffect.IsActive());
    Step(0.5);
    EXPECT_FALSE(director->loadEffect.IsActive());
}

// Shared by loads that fail in different ways. A failure during the swap is first recorded in
// loadFailed and errorText while the change goes on to loaded; the next update then throws in
// place of entering the scene.
class DirectorLoadErrorTest : public DirectorTest {
protected:
    // The change runs to its end without a throw; the update after 100 % throws.
    void ExpectInstallationErrorOnceLoaded()
    {
        director->SceneEnter();
        // The bound of 20 steps, 2 s in all, stops a change that hangs, and the assertion after
        // the loop reports it. A failed ASSERT returns from this method alone, so the calling test
        // goes on.
        for (int i = 0; i < 20 && director->loadState != GameDirector::loadLoaded; ++i)
            ASSERT_NO_THROW(Step(0.1));
        ASSERT_EQ(director->loadState, GameDirector::loadLoaded);
        EXPECT_TRUE(director->loadFailed);
        try {
            Step(0.1);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& error) {
            ASSERT_GT(director->errorText.count, 0);
            EXPECT_EQ(std::string(error.message), std::string(installationMessage) +
                                                      "\n\nAn error occurred loading the following:\n" +
                                                      director->errorText.data)
                << "the window names what failed";
            EXPECT_STREQ(error.sourceFile, "Source/Game/director");
            EXPECT_EQ(error.line, 392);
        }
        EXPECT_TRUE(TakeLog().empty()); // nothing was entered
    }
};

TEST_F(DirectorLoadErrorTest, ErrorDuringTheSwap)
{
    GetResourceIndex(); // read before the archive goes bad
    folder.Write("media/media.pack", "not an archive");
    loader.SetPackFile("media.pack");
    PostSceneRequest(SceneRef(sceneIntro, u"Resources/Startup"));
    ExpectInstallationErrorOnceLoaded();
}

TEST_F(DirectorLoadErrorTest, PathWithoutAGroup)
{
    PostSceneRequest(SceneRef(sceneIntro, u"Resources/Nowhere"));
    ExpectInstallationErrorOnceLoaded();
    EXPECT_TRUE(director->errorText.Equals("No resource group \"Resources/Nowhere\"\n"));
}

TEST_F(DirectorTest, DialogTakesTheInputAndTheSceneGetsStillFrames)
{
    StartAtIntro();
    menus->OpenDialog(u"CorruptProfile");
    Step(0.1);
    EXPECT_EQ(TakeLog(), Lines({"intro update 0"}));
    menus->CloseAll();
    Step(0.1);
    // The time spent under the dialog is not made up: the update gets 0.1, not 0.2.
    EXPECT_EQ(TakeLog(), Lines({"intro input", "intro update 0.1"}));
}

// Unlike a dialog, a block takes the input but lets the scene's time run. One BlockInput call
// lasts for two updates, and the third step gets input again without an unblocking call.
TEST_F(DirectorTest, BlockedInputForcesTheDefaultCursorForTwoUpdates)
{
    StartAtIntro();
    BlockInput();
    for (int update = 0; update < 2; ++update) {
        ClearCursor();
        // Input and update are called apart because the cursor has priority 1000 after the one and
        // 10000 after the other.
        director->HandleInput();
        EXPECT_EQ(mouse.cursorType, 1);
        EXPECT_EQ(mouse.cursorPriority, 1000.0f);
        director->Update(FrameOf(0.1));
        EXPECT_EQ(mouse.cursorPriority, 10000.0f);
        EXPECT_EQ(TakeLog(), Lines({"intro update 0.1"})) << update;
    }
    ClearCursor();
    Step(0.1);
    EXPECT_EQ(mouse.cursorType, 0);
    EXPECT_EQ(TakeLog(), Lines({"intro input", "intro update 0.1"}));
}

TEST_F(DirectorTest, SceneThatPostsARequestGetsNoMoreInput)
{
    StartAtIntro();
    intro.onUpdate = [] { PostSceneRequest(SceneRef(sceneNavigation, u"Resources/Game/Nav/Cliff")); };
    Step(0.1);
    // The intro goes on being updated during the fade-out, so the callback has to go or it would
    // post the request again.
    intro.onUpdate = nullptr;
    EXPECT_EQ(TakeLog(), Lines({"intro input", "intro update 0.1"}));
    EXPECT_EQ(director->loadState, GameDirector::loadFadingOut);
    ASSERT_TRUE(StepUntilIdle(0.1));
    const Lines lines = TakeLog();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "intro input"), 0);
    EXPECT_EQ(lines.back(), "nav update 0");
    EXPECT_NE(loader.Find("cliff.c"), nullptr);
}

// No scene is registered for sceneExtras, so no fade starts and the request stays posted.
// Meanwhile the old scene runs on with real time but without input.
TEST_F(DirectorTest, UnregisteredSceneLeavesTheRequestPosted)
{
    StartAtIntro();
    PostSceneRequest(SceneRef(sceneExtras, u"Resources/Extras"));
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(director->loadState, GameDirector::loadIdle);
    ExpectRef(GetRequestedSceneRef(), sceneExtras, u"Resources/Extras");
    EXPECT_EQ(TakeLog(), Lines({"intro update 0.1", "intro update 0.1"}));
}

TEST_F(DirectorTest, LookupTakesTheFirstSceneOfANumber)
{
    // A second registration under the same number is accepted but does not replace the first.
    director->RegisterScene(sceneIntro, &nav);
    EXPECT_EQ(director->FindScene(sceneIntro), &intro);
    EXPECT_EQ(director->FindScene(sceneExtras), nullptr);
}

TEST_F(DirectorTest, ChangeWhileOneRunsRaises)
{
    StartAtIntro();
    PostSceneRequest(SceneRef(sceneTitle, u"Resources/Title"));
    Step(0.1);
    // The raise ends the process, so the call is made in a child process, where the filter prints
    // the raised record and exits with a code that can be matched.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            director->ChangeScene(SceneRef(sceneTitle, u"Resources/Title"));
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 GameDirector::ChangeScene > Scene change already in effect @ Source/Game/director:644");
}

TEST_F(DirectorTest, EditorOverlayShowsTheModeAndAChangeLeavesIt)
{
    StartAtIntro();
    ASSERT_TRUE(EnterEditorMode(2, u"\tpop\n"));
    Step(0.1);
    EXPECT_TRUE(director->editorTitle.GetText().Equals(u"HOB Scene Editor"));
    EXPECT_TRUE(director->editorText.GetText().Equals(u"\tpop\n"));
    // The mode is left by the update that starts the change, not by the swap, so one step is
    // enough.
    PostSceneRequest(SceneRef(sceneTitle, u"Resources/Title"));
    Step(0.1);
    EXPECT_EQ(GetEditorMode(), editorModeNone);
}

// The intro's picture under the editor's overlay; the change to the title: the intro
// darkens to black over 2 s, black through the swap, the title comes out of black over
// 1 s; a dialog over the title; the change to a place, which enters the editor's mode as
// the hidden-object editor does, its overlay over the fade.
TEST_F(DirectorTest, DrawsItsCourse)
{
    loader.AddResource(LoadFont(FontContents(PrintableGlyphs()), "font_smallui").release());
    Sprite introSprite;
    Sprite titleSprite;
    Sprite navSprite;
    const struct {
        RecordingScene& scene;
        Sprite& sprite;
        const char* picture;
    } pictures[] = {{intro, introSprite, "test.intro"}, {title, titleSprite, "test.title"}, {nav, navSprite, "test.place"}};
    for (const auto& [scene, sprite, picture] : pictures) {
        sprite.SetImage(AddFakeGrid(loader, picture, 640, 384), true);
        sprite.SetPosition(320, 192, 0);
        // The init-captures are needed because C++17 does not let a lambda capture a structured
        // binding by name. They refer to the sprites declared above, not to the loop's own
        // variables, so they stay valid after the loop.
        scene.onUpdate = [&sprite = sprite] { sprite.Commit(); };
        scene.onRender = [&sprite = sprite] { sprite.Render(); };
    }
    // A fixed seed makes the random numbers repeat from run to run, as a comparison with a
    // recorded course requires.
    globalRng.Seed(5489);
    // Replaces the callback set in the loop, so it commits the sprite itself. The mode is entered
    // from here because a change drops a mode set earlier, and the check for none avoids asking
    // again while it is active.
    nav.onUpdate = [this, &navSprite] {
        if (GetEditorMode() == editorModeNone)
            EnterEditorMode(2, u"\tpop\n");
        navSprite.Commit();
    };
    StartAtIntro();

    DrawCourse course(shaders, "Game/director/records/gamedirector.draws", "GameDirector LoadEffect");
    const auto play = [&](double seconds) {
        constexpr double frame = 0.05;
        // Rounding matters: 0.3 / 0.05 comes out just under 6 in floating point, and cutting it
        // off would play 5 frames.
        for (int i = static_cast<int>(std::lround(seconds / frame)); i > 0; --i) {
            Step(frame);
            director->Render();
            course.Frame(shaders.draws, static_cast<float>(frame));
            shaders.Flush();
        }
    };
    course.Note("the intro shown, editor mode 2 entered");
    ASSERT_TRUE(EnterEditorMode(2, u"\tpop\n"));
    play(0.3);
    course.Note("the title requested");
    PostSceneRequest(SceneRef(sceneTitle, u"Resources/Title"));
    // These 70 frames hold the whole change: 40 for the 2 s out, 20 for the 1 s in and a few for
    // the swap and the still frames.
    play(3.5);
    course.Note("a dialog opened");
    menus->OpenDialog(u"CorruptProfile");
    play(0.3);
    course.Note("the dialog closed, the place requested");
    menus->CloseAll();
    PostSceneRequest(SceneRef(sceneNavigation, u"Resources/Game/Nav/Cliff"));
    play(1.4);
    course.Check();
}
