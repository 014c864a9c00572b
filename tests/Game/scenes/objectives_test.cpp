/*
 * Steps an objective banner frame by frame and checks its state, its timer, the alphas of its
 * header and text, and the draws it records. Events are set on the shared game state, and the
 * banner answers them in its next update, so the tests set first and step afterwards. A definition
 * has to be loaded and the state reset before the banner's setup reads the objectives. What was
 * announced or retired is marked in the current profile under the objective's index, which is why
 * a new setup does not announce it again.
 */
#include "Game/scenes/objectives.h"

#include "Game/core/players.h"
#include "Strevan/Common/stringvar.h"
#include "scenefontfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Three objectives: the gate (retired by "GateShut"), the yard (retired by "GateOpen")
// and the well.
class ObjectivesTest : public SceneFontFixture {
protected:
    static constexpr float tolerance = 0.02f; // of an alpha, a frame either side

    Objectives banner;

    ObjectivesTest()
    {
        // Each font on a picture of its own, so that drawn glyphs tell the header from the text.
        AddFont("font_objectivehead", "test.objectivehead");
        AddFont("font_objectivebody", "test.objectivebody");
        DefineStringVar(u"ObjectiveHeader", u"New objective");
        DefineStringVar(u"Obj_Gate", u"Open the gate");
        DefineStringVar(u"Obj_Yard", u"Look around the yard");
        DefineStringVar(u"Obj_Well", u"Search the well");
        LoadObjectives("<Gate event=\"GateFound\" disable=\"GateShut\" text=\"Obj_Gate\"/>"
                       "<Yard event=\"YardSeen\" disable=\"GateOpen\" text=\"Obj_Yard\"/>"
                       "<Well event=\"WellFound\" text=\"Obj_Well\"/>");
    }

    // Replaces the definition and sets the banner up again, so a test can call it after the
    // constructor already has. The order matters: load, reset the state, then let the banner read
    // the list.
    void LoadObjectives(const std::string& objectives)
    {
        // The counter gives each load a mode name of its own, so a second load within a test does
        // not reuse the first one's name.
        const std::string mode = "objectives" + std::to_string(++definitions);
        host.Load(state,
                  Definition("<Yard type=\"nav\"/>", "", "<objectives>" + objectives + "</objectives>"),
                  mode.c_str());
        ASSERT_TRUE(state.IsLoaded());
        state.Reset();
        banner.Setup();
    }

    // Only raises the event; nothing shows before the next Step.
    void Set(const char16_t* event) { state.SetEvent(WideString(event), true); }
    void Step() { banner.Update(frameSeconds); }
    // Frames while the state holds, until its timer reaches the time.
    void RunTo(float time)
    {
        // Remembers the state at the start, so a change of state ends the loop and fails the
        // assertion below. The loop gives up after 1200 frames, which is 20 s. The slack of 1e-4
        // keeps a timer whose summed frames fall just short of the target from taking one frame
        // more.
        const std::int32_t held = banner.state;
        for (int i = 0; i < 60 * 20 && banner.state == held && banner.timer < time - 1e-4f; ++i)
            Step();
        // A fatal assertion in a helper returns from the helper only; the calling test records the
        // failure and goes on.
        ASSERT_EQ(banner.state, held);
    }
    // The frames until the banner waits again.
    void RunOut()
    {
        // Stops in the very frame that returns to waiting. An objective still queued starts with
        // the Step after it.
        for (int i = 0; i < 60 * 20 && banner.state != Objectives::stateWaiting; ++i)
            Step();
        ASSERT_EQ(banner.state, Objectives::stateWaiting);
    }
    float HeaderAlpha() const { return banner.header.GetAlpha(); }
    float BodyAlpha() const { return banner.body.GetAlpha(); }
    std::u16string Body() const { return Text(banner.body.GetText()); }
};

TEST_F(ObjectivesTest, SetupReadsTheObjectivesAndWaits)
{
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(banner.list.count, 3);
    EXPECT_EQ(Text(banner.list[1].event), u"YardSeen");
    EXPECT_EQ(Text(banner.list[1].disable), u"GateOpen");
    // The definition holds the key Obj_Yard; the list already holds the string it stands for.
    EXPECT_EQ(Text(banner.list[1].text), u"Look around the yard");
    EXPECT_EQ(banner.state, Objectives::stateWaiting);
    EXPECT_EQ(Text(banner.header.GetText()), u"New objective");
    EXPECT_FLOAT_EQ(banner.header.GetX(), 640);
    EXPECT_FLOAT_EQ(banner.header.GetY(), 160);
    EXPECT_FLOAT_EQ(banner.body.GetY(), 190);
    EXPECT_EQ(HeaderAlpha(), 0);
}

TEST_F(ObjectivesTest, ADefinitionWithoutObjectivesLeavesTheBannerStopped)
{
    // The constructor has already set the banner up with three objectives, so a count of 0 also
    // shows that setup drops the former list.
    host.Load(state, Definition("<Yard type=\"nav\"/>"), "noobjectives");
    state.Reset();
    banner.Setup();
    EXPECT_FALSE(banner.IsActive());
    EXPECT_EQ(banner.list.count, 0);
}

TEST_F(ObjectivesTest, OnlyTheFirst128ObjectivesAreKept)
{
    std::string many;
    // Names run from O0 to O129, so indices 0 to 127 are kept, and E129 belongs to an objective
    // that was dropped.
    for (int i = 0; i < 130; ++i)
        many += "<O" + std::to_string(i) + " event=\"E" + std::to_string(i) + "\" text=\"Obj_Well\"/>";
    LoadObjectives(many);
    EXPECT_EQ(banner.list.count, 128);
    state.SetEvent(WideString(u"E129"), true);
    Step();
    EXPECT_EQ(banner.state, Objectives::stateWaiting) << "the objective past the profile's states is not shown";
}

TEST_F(ObjectivesTest, FadesInStandsAndFadesOutOnItsTimeline)
{
    Set(u"YardSeen");
    Step();
    ASSERT_EQ(banner.state, Objectives::stateShowing);
    EXPECT_EQ(Body(), u"Look around the yard");
    // The profile's index is the objective's place in the list: the yard is the second, so 1.
    EXPECT_TRUE(GetCurrentProfile()->IsStateSeen(1));
    // 18 frames of 1/60 s make up the 0.3 s pause before the header begins to fade in.
    for (int i = 0; i < 18; ++i) {
        Step();
        ASSERT_EQ(HeaderAlpha(), 0) << "the opening pause, frame " << i;
        ASSERT_EQ(BodyAlpha(), 0);
    }
    RunTo(0.8f);
    EXPECT_EQ(BodyAlpha(), 0) << "the text follows the header";
    // One second into a 2 s fade the alpha is 0.75 rather than 0.5, so the fade is not linear: it
    // fits 1 - (1 - 0.5)^2.
    RunTo(1);
    EXPECT_NEAR(HeaderAlpha(), 0.75f, tolerance);
    // The text starts at 0.8 s, so at 1.8 s it stands where the header stood at 1 s.
    RunTo(1.8f);
    EXPECT_NEAR(BodyAlpha(), 0.75f, tolerance);
    RunTo(7.75f);
    EXPECT_NEAR(HeaderAlpha(), 1, tolerance);
    EXPECT_NEAR(BodyAlpha(), 1, tolerance);
    // 7.75 s is three frames short of 7.8 s, so the change of state should come within four. The
    // bound of ten only keeps the loop from running on.
    int frames = 0;
    for (; frames < 10 && banner.state == Objectives::stateShowing; ++frames)
        Step();
    ASSERT_EQ(banner.state, Objectives::stateFading);
    EXPECT_LE(frames, 4) << "after 7.8 s";
    // The timer starts over with the fading state, so this is one second into the fade-out, not
    // into the showing.
    RunTo(1);
    EXPECT_NEAR(HeaderAlpha(), 0.75f, tolerance);
    EXPECT_NEAR(BodyAlpha(), 0.75f, tolerance);
    // RunTo fails if the state changes on the way, so it stops just short of 2 s and two single
    // frames cross the end.
    RunTo(1.99f);
    Step();
    Step();
    EXPECT_EQ(banner.state, Objectives::stateWaiting);
    EXPECT_NEAR(HeaderAlpha(), 0, tolerance);
}

TEST_F(ObjectivesTest, TheDisableEventRetiresABannerOrKeepsItUnshown)
{
    Set(u"YardSeen");
    Step();
    // Far from the 7.8 s at which the banner would fade by itself, so only the disable event can
    // explain the fade.
    RunTo(2);
    Set(u"GateOpen");
    Step();
    EXPECT_EQ(banner.state, Objectives::stateFading) << "retired while showing: fades at once";

    RunOut();
    // Both events are set before a frame runs: the disabling one wins, and the gate, index 0, is
    // marked done without being shown.
    Set(u"GateShut");
    Set(u"GateFound");
    Step();
    EXPECT_EQ(banner.state, Objectives::stateWaiting);
    EXPECT_TRUE(GetCurrentProfile()->IsStateDone(0)) << "retired before it was announced";
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(banner.state, Objectives::stateWaiting);
}

TEST_F(ObjectivesTest, EventsOfOneFrameShowOneAfterTheOtherInDefinitionOrder)
{
    // Set in the reverse of the definition's order, so that showing the gate first proves the list
    // decides and not the order of the events.
    Set(u"WellFound");
    Set(u"GateFound");
    Step();
    EXPECT_EQ(banner.current, 0);
    EXPECT_EQ(Body(), u"Open the gate");
    RunOut();
    // The frame that ended the first banner left it waiting; this one picks up the well, index 2,
    // passing over the yard, whose event was never set.
    Step();
    EXPECT_EQ(banner.current, 2);
    EXPECT_EQ(Body(), u"Search the well");
    RunOut();
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(banner.state, Objectives::stateWaiting) << "each once";
}

TEST_F(ObjectivesTest, WithheldPermissionHoldsTheBanner)
{
    banner.allowed = false;
    Set(u"YardSeen");
    Step();
    EXPECT_EQ(banner.state, Objectives::stateWaiting) << "a waiting banner does not start";
    EXPECT_FALSE(GetCurrentProfile()->IsStateSeen(1));

    banner.allowed = true;
    Step();
    ASSERT_EQ(banner.state, Objectives::stateShowing);
    banner.allowed = false;
    // The timer runs up from -0.3 s, and 18 frames bring it to within a frame of zero even without
    // permission.
    for (int i = 0; i < 18; ++i)
        Step();
    EXPECT_GT(banner.timer, -0.02f) << "the opening pause still runs";
    // From here the timer is held at exactly 0, so the header cannot begin to fade in.
    Step();
    EXPECT_EQ(banner.timer, 0);
    EXPECT_EQ(HeaderAlpha(), 0);
    banner.allowed = true;
    // Past 0.8 s, so the text is partly faded in when permission goes again.
    RunTo(1.5f);
    const float body = BodyAlpha();
    ASSERT_GT(body, 0);
    banner.allowed = false;
    // Withheld midway, the timer goes back to 0 and the header to nothing, while the text keeps
    // exactly the alpha it had. The state remains showing for all of the two seconds.
    for (int i = 0; i < 120; ++i) {
        Step();
        ASSERT_EQ(banner.timer, 0);
        ASSERT_EQ(HeaderAlpha(), 0);
        ASSERT_EQ(BodyAlpha(), body) << "the text keeps its alpha";
    }
    EXPECT_EQ(banner.state, Objectives::stateShowing);
}

TEST_F(ObjectivesTest, AnObjectiveIsAnnouncedOncePerProfileAlsoAfterReloading)
{
    Set(u"YardSeen");
    Step();
    RunOut();
    SaveAndReloadPlayers();
    banner.Setup();
    // Raised again after the reload, so that only the mark saved in the profile can keep the
    // banner waiting.
    Set(u"YardSeen");
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(banner.state, Objectives::stateWaiting);
}

TEST_F(ObjectivesTest, RenderDrawsHeaderThenBodyInCanvasPixelsAndRestoresTheTransforms)
{
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 14, 1);
    Set(u"YardSeen");
    Step();
    // The vertices are written during the updates, so the buffer is locked around those and
    // unlocked before Render draws from it.
    shader.LockVertexBuffers();
    RunTo(2);
    shader.UnlockVertexBuffers();
    // A scene's view and zoom that differ from the banner's own, so the checks below can tell
    // whether Render sets its own transforms and puts these back.
    Matrix4 sceneView;
    sceneView.m41 = -300;
    shader.SetTransform(0, sceneView, false);
    shader.SetScreenTransform(-100, -50, 2, 2);
    const Matrix4 zoom = shader.GetTransform(2);
    shader.draws.clear();
    shader.restoredTransforms.clear();

    banner.Render();
    ASSERT_GE(shader.draws.size(), 2u);
    for (const RecordingShaderManager::Draw& draw : shader.draws) {
        // Half of the 1280 by 768 canvas, which moves the origin to its centre.
        EXPECT_EQ(draw.view.m41, -640);
        EXPECT_EQ(draw.view.m42, -384);
    }
    EXPECT_LT(shader.draws.front().firstVertex, shader.draws.back().firstVertex) << "the header first";
    EXPECT_EQ(shader.restoredTransforms, (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(shader.GetTransform(0).m41, -300);
    // Compared byte for byte, so the zoom has to come back exactly and not merely nearly.
    EXPECT_EQ(std::memcmp(&zoom, &shader.GetTransform(2), sizeof(Matrix4)), 0);

    shader.draws.clear();
    banner.Stop();
    banner.Render();
    EXPECT_TRUE(shader.draws.empty());
}

// A banner after its 0.3 s pause: the header fading in over 2 s and the text 0.8 s after
// it, both held at nothing while the navigation withholds permission for a second and
// the header then starting over, standing 7.8 s and fading out over 2 s. Then two
// objectives of one frame: the first retired by its disable event 2 s in, fading out at
// once, the second shown after it.
TEST_F(ObjectivesTest, DrawsItsCourse)
{
    DrawCourse course = Course("Game/scenes/records/objectives.draws", "Objectives", 0.5f);
    const auto run = [&](float seconds) {
        // Counts down to half a frame instead of zero, so rounding in the subtraction cannot add
        // or drop a frame: 0.5 s gives 30 frames.
        for (float left = seconds; left > frameSeconds / 2; left -= frameSeconds) {
            shader.LockVertexBuffers();
            Step();
            shader.UnlockVertexBuffers();
            banner.Render();
            course.Frame(shader.draws, frameSeconds);
            shader.Flush();
        }
    };
    run(0.5f);
    course.Note("the yard is seen");
    Set(u"YardSeen");
    // One frame to start, 0.3 s of pause and then almost 1.2 s of fading: the text, due at 0.8 s,
    // is already partly in when permission goes.
    run(1.5f);
    course.Note("permission withheld");
    banner.allowed = false;
    run(1);
    course.Note("permission given");
    banner.allowed = true;
    // Starting over from 0, 7.8 s of standing and 2 s of fading take 9.8 s, which fits into these
    // 10.
    run(10);
    ASSERT_EQ(banner.state, Objectives::stateWaiting);
    course.Note("the gate and the well are found");
    Set(u"GateFound");
    Set(u"WellFound");
    run(2.5f);
    course.Note("the gate is shut");
    Set(u"GateShut");
    // 2 s for the gate to fade, then 0.3 s, 7.8 s and 2 s for the well come to 12.1 s.
    run(12.5f);
    EXPECT_EQ(banner.state, Objectives::stateWaiting);
    course.Check();
}

} // namespace
