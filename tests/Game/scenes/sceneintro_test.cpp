#include "Game/scenes/sceneintro.h"

#include "Engine/gamesave.h"
#include "Game/core/globalobjects.h"
#include "Game/core/sceneref.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Win32/clock.h"
#include "Strevan/Win32/fmodsound.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr float frameSeconds = 1.0f / 60;
// Each state begins in the frame after the one before it ended, so the later steps of
// the show come up to three frames after their nominal times.
constexpr float frameTolerance = 3.5f * frameSeconds;

// A save store of its own, an index with the start-up files' group and the title's
// group (or without it), and the frames of the director at 60 a second.
class SceneIntroTest : public EffectFixture {
protected:
    SoundSystem sound; // the ambience's, gone with the test
    TempFolder folder;
    GameSave store;
    Timer frame;
    std::unique_ptr<SceneIntro> intro = std::make_unique<SceneIntro>();
    float clock = 0; // seconds since the intro was entered

    SceneIntroTest()
    {
        std::string path = folder.Path().string() + "/";
        std::replace(path.begin(), path.end(), '/', '\\');
        const std::uint8_t digest[GameSave::digestSize] = {};
        store.Init(path.c_str(), 1, digest, digest);
        frame.deltaTicks = std::llround(frameSeconds / frame.secondsPerTick);
        UseIndex(u"<Resources><LoadXML/><Title/></Resources>");
    }

    ~SceneIntroTest() override { Loader().FinalizeLoading(); } // no job may report to a gone intro

    static void UseIndex(const char16_t* xml) { globalObjects.resourceIndex.Parse(xml); }

    // Enters the intro; the title's background load ends at the given percent.
    void Enter(int percent = 100)
    {
        intro->SceneEnter();
        Loader().FinalizeLoading();
        intro->OnProgress(percent, "Loading");
    }

    void Step()
    {
        shader.LockVertexBuffers();
        intro->Update(frame);
        shader.UnlockVertexBuffers();
        clock += frameSeconds;
    }

    // Frames until the condition holds (at most the seconds); the time then.
    float RunUntil(const std::function<bool()>& holds, float limit = 30)
    {
        while (!holds() && clock < limit)
            Step();
        return clock;
    }

    bool TitleRequested() const { return GetRequestedSceneRef().scene == sceneTitle; }
};

TEST_F(SceneIntroTest, ShowsTheLogoThenTheSplashThenBlackAndRequestsTheTitleOnce)
{
    struct Case {
        const char* what;
        bool vendorLogo;
        float delay; // every time below is this much later
    };
    const Case cases[] = {{"no vendor logo", false, 0}, {"vendor logo", true, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.vendorLogo)
            AddTexture("vendor_logo", 640, 384);
        intro = std::make_unique<SceneIntro>();
        SceneIntro& scene = *intro;
        clock = 0;
        PostSceneRequest(SceneRef());
        Enter();
        EXPECT_EQ(scene.vendorLogo.IsVisible(), c.vendorLogo);

        Step();
        if (c.vendorLogo) {
            EXPECT_FALSE(scene.logo.IsActive()) << "the vendor logo shows first";
            EXPECT_NEAR(RunUntil([&] { return scene.vendorLogo.GetAlpha(0) >= 1; }), 0.5f, frameTolerance);
        }
        EXPECT_NEAR(RunUntil([&] { return scene.logo.IsActive(); }), c.delay + frameSeconds, frameTolerance)
            << "the logo starts in the first timed frame";
        EXPECT_NEAR(RunUntil([&] { return scene.logo.phase == LumenwayLogo::phaseText; }), c.delay + 4.5f,
                    frameTolerance);
        EXPECT_NEAR(RunUntil([&] { return scene.splash.GetAlpha(0) > 0; }), c.delay + 7.5f, frameTolerance);
        EXPECT_NEAR(RunUntil([&] { return scene.splash.GetAlpha(0) >= 1; }), c.delay + 8.7f, frameTolerance);
        EXPECT_NEAR(RunUntil([&] { return scene.cover.GetAlpha(0) > 0; }), c.delay + 10.5f, frameTolerance);
        EXPECT_FALSE(TitleRequested());
        EXPECT_NEAR(RunUntil([&] { return TitleRequested(); }), c.delay + 12.0f, frameTolerance);
        EXPECT_FLOAT_EQ(scene.cover.GetAlpha(0), 1);
        EXPECT_EQ(std::u16string(GetRequestedSceneRef().path.data), u"Resources/Title");

        PostSceneRequest(SceneRef());
        for (int i = 0; i < 60; ++i)
            Step();
        EXPECT_FALSE(TitleRequested()) << "requested once";
        Loader().UnloadAll();
    }
}

TEST_F(SceneIntroTest, WaitsOnBlackUntilTheTitleIsLoaded)
{
    Enter(40);
    RunUntil([] { return false; }, 20 - frameSeconds / 2);
    EXPECT_FALSE(TitleRequested()) << "the title's resources are not loaded";
    EXPECT_FLOAT_EQ(intro->cover.GetAlpha(0), 1);
    intro->OnProgress(100, "Loading complete");
    Step();
    EXPECT_TRUE(TitleRequested());
    PostSceneRequest(SceneRef());
    Step();
    EXPECT_FALSE(TitleRequested()) << "once";
}

TEST_F(SceneIntroTest, WithoutTheTitleGroupTheLoadCountsAsDone)
{
    UseIndex(u"<Resources><LoadXML/></Resources>");
    intro->SceneEnter();
    EXPECT_EQ(intro->loadPercent, 100);
    EXPECT_NEAR(RunUntil([this] { return TitleRequested(); }), 12.0f, frameTolerance);
}

TEST_F(SceneIntroTest, ASplashPictureFillsTheScreenAndAMissingOneIsBlack)
{
    intro->SceneEnter();
    EXPECT_EQ(intro->splash.image.texture, nullptr);
    EXPECT_EQ(intro->splash.blend[0], 8) << "an untextured quad";
    EXPECT_EQ(intro->splash.colour, 0xFF000000u);
    EXPECT_FLOAT_EQ(intro->splash.image.frameWidth * intro->splash.scaleX, 1280);

    Loader().FinalizeLoading();
    AddTexture("splashscreen", 640, 256);
    intro->SceneEnter();
    EXPECT_NE(intro->splash.image.texture, nullptr);
    EXPECT_EQ(intro->splash.blend[0], 3);
    EXPECT_FLOAT_EQ(intro->splash.scaleX, 2);
    EXPECT_FLOAT_EQ(intro->splash.scaleY, 3);
    EXPECT_FLOAT_EQ(intro->splash.GetAlpha(0), 0);
}

TEST_F(SceneIntroTest, LoadsThePlayersAndTheStartUpFiles)
{
    Players& stored = *Players::Instance();
    stored.CreatePlayer(1, u"Bo");
    stored.SetPlayerIndex(1);
    stored.Save();
    stored.RemovePlayer(1);

    intro->SceneEnter();
    EXPECT_EQ(stored.GetActiveCount(), 1);
    EXPECT_EQ(std::u16string(GetCurrentProfile()->GetStats()->name), u"Bo");
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "the show comes first";
}

// The whole show with a distributor's logo of the build's own: the logo fading in over
// 0.5 s and held to 1.5 s, the portal logo over it, the splash fading in over 1.2 s from
// 3 s after the logo's text begins, the fade to black over 1.5 s, then black.
TEST_F(SceneIntroTest, DrawsItsCourse)
{
    AddFakeGrid(Loader(), "vendor_logo", 640, 384, "test.vendor_logo");
    for (const char* picture : {"splashscreen", "lumenwaylogo_back"})
        AddTexture(picture, 1024, 768);
    AddTexture("lumenwaytext", 512, 64);
    AddTexture("lumenwayletters", 512, 294);
    DrawCourse course(shader, "Game/scenes/records/sceneintro.draws", "SceneIntro LumenwayLogo", 0.5f);
    Enter();
    course.Note("entered");
    const char* const states[] = {"the vendor logo", "the portal logo starts", "the portal logo",
                                  "the splash waits, then fades in", "the fade to black"};
    std::int32_t state = intro->state;
    for (int i = 0; i < 60 * 14 + 30; ++i) { // a second past the request
        Step();
        if (intro->state != state)
            course.Note(intro->state == SceneIntro::stateDone ? "the title is requested" : states[intro->state]);
        state = intro->state;
        intro->Render();
        course.Frame(shader.draws, frameSeconds);
        shader.Flush();
    }
    EXPECT_TRUE(TitleRequested());
    course.Check();
}

} // namespace
