#include "Game/setpieces/varrokzoom.h"

#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class VarrokZoomTest : public SetPieceFixture {
protected:
    static constexpr const char16_t* seenFlags[] = {u"CanopyFlashback", u"CaveVarrokSeen", u"CourtyardVarrokSeen",
                                                    u"ThroneVarrokSeen"};
    UIPanel panel;
    VarrokZoom zoom;
    float clock = 0; // seconds since Setup

    VarrokZoomTest()
    {
        AddGrid("nav.varrokghost", 256, 512);
        AddTexture("viewport", 512, 512);
        AddSound("sfx.encountervarrok", 5);
        VoiceSet encounter;
        encounter.name.Assign(u"VO_Varrok_Encounter");
        for (const char16_t* line : {u"vo.a", u"vo.b", u"vo.c", u"vo.d"})
            encounter.lines.AddCopy(WideString(line));
        Voices::Instance()->sets.AddCopy(encounter);
        LoadWithFlags("<storyscene2 type=\"cutscene\" path=\"Cutscenes/Story2\"/>",
                      {"CanopyFlashback", "CaveVarrokSeen", "CourtyardVarrokSeen", "ThroneVarrokSeen"});
        panel.SetupInventory();
        panel.SetShown(true);
    }

    void Start(std::int32_t index)
    {
        zoom.Setup(index, WideString(seenFlags[index]), &panel);
        clock = 0;
    }
    // Frames until the clock reaches the time; the director counts each block down.
    void RunTo(float seconds)
    {
        while (clock < seconds - 1e-4f) {
            while (IsInputBlocked())
                CountDownInputBlock();
            Step(zoom);
            clock += EffectDriver::frameSeconds;
        }
    }
    // The location's whole encounter drawn into the record of that name.
    void DrawEncounter(std::int32_t index, const std::string& record)
    {
        DrawCourse course(shader, "Game/setpieces/records/" + record, "VarrokZoom", 0.5f);
        driver.course = &course;
        SetFlag(seenFlags[index], false);
        Start(index);
        RunTo(13.4f);
        ASSERT_FALSE(zoom.IsActive());
        course.Check();
    }
    const VoiceQueueEntry* QueuedLine() const
    {
        const Voices& voices = *Voices::Instance();
        return voices.queue.head == -1 ? nullptr : &voices.queue.node(voices.queue.head).value;
    }
};

TEST_F(VarrokZoomTest, EachLocationFadesInZoomsAndEndsWithItsSeenFlag)
{
    for (std::int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        Voices::Instance()->queue.Clear();
        SetFlag(seenFlags[index], false);
        Start(index);
        EXPECT_EQ(GetSubtitleAnchor(), 670);
        ASSERT_NE(QueuedLine(), nullptr);
        EXPECT_EQ(QueuedLine()->line, index);
        EXPECT_TRUE(QueuedLine()->force);
        EXPECT_NEAR(QueuedLine()->delay, 3, 1e-4f);
        EXPECT_TRUE(Playing("sfx.encountervarrok"));

        RunTo(1.2f);
        EXPECT_NEAR(zoom.ghost.GetFade(), 0.6f, 1e-3f);
        EXPECT_NEAR(zoom.vignette.image.GetAlpha(0), 0.8f, 1e-3f);
        EXPECT_FALSE(zoom.hud->IsVisible());

        // Input stays blocked until 11.5 s of the zoom, which starts 1.2 s after Setup.
        while (clock < 1.2f + 11.5f - 0.05f) {
            RunTo(clock + 0.5f);
            ASSERT_TRUE(IsInputBlocked()) << clock;
        }
        RunTo(1.2f + 11.6f);
        CountDownInputBlock();
        EXPECT_FALSE(IsInputBlocked());
        EXPECT_TRUE(zoom.IsActive()) << "the fade runs on to 13.2 s";
        EXPECT_FALSE(IsFlagSet(seenFlags[index]));

        RunTo(13.2f + 0.02f);
        EXPECT_FALSE(zoom.IsActive());
        EXPECT_TRUE(IsFlagSet(seenFlags[index]));
        EXPECT_TRUE(panel.IsVisible());
        EXPECT_EQ(GetSubtitleAnchor(), 78);
        const Matrix4& world = shader.GetTransform(0);
        const Matrix4& screen = shader.GetTransform(2);
        EXPECT_NEAR(screen.m11, 1, 1e-5f) << "the last frame leaves the plain view";
        EXPECT_NEAR(screen.m41, 0, 1e-4f);
        EXPECT_NEAR(world.m11, 1, 1e-5f);
        EXPECT_NEAR(world.m12, 0, 1e-5f) << "no roll left";
        state.GetPendingLocation().Assign(u"");
        PostSceneRequest(SceneRef());
    }
}

TEST_F(VarrokZoomTest, TheZoomTurnsAndPansTowardsTheGhost)
{
    Start(3);
    RunTo(1.2f + 10);
    EXPECT_NEAR(zoom.zoomX, 1.4f, 1e-3f);
    EXPECT_NEAR(zoom.roll, -4 * std::acos(-1.0f) / 180, 5e-4f);
    // Halfway through the zoom-in the scene is zoomed by 1.2 and panned 0.3 of the way
    // from the raised point (635, 356) to the centre (640, 384).
    Start(3);
    RunTo(1.2f + 0.2f + 4.9f);
    EXPECT_NEAR(shader.GetTransform(2).m11, 1.2f, 2e-3f);
}

TEST_F(VarrokZoomTest, TheCanopyTurnsToTheFlashbackPastEightSecondsOnlyWithNoNavigationPending)
{
    Start(0);
    RunTo(1.2f + 7.9f);
    EXPECT_EQ(state.GetPendingLocation().count, 0);
    RunTo(1.2f + 8.1f);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"storyscene2");
    EXPECT_FALSE(IsFlagSet(u"CanopyFlashback")) << "set by the flashback, not the encounter";

    state.GetPendingLocation().Assign(u"Flags");
    Start(0);
    RunTo(1.2f + 9);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Flags") << "never over a pending navigation";

    state.GetPendingLocation().Assign(u"");
    Start(1);
    RunTo(1.2f + 9);
    EXPECT_EQ(state.GetPendingLocation().count, 0) << "only the canopy has a flashback";
}

TEST_F(VarrokZoomTest, TheVignetteIsDrawnAfterTheViewSoItSways)
{
    Start(2);
    RunTo(3);
    ASSERT_GE(driver.draws.size(), 2u);
    // The ghost in the 3-D view first, then the vignette with the sway's own transforms.
    const auto& ghost = driver.draws.front();
    const auto& vignette = driver.draws.back();
    EXPECT_NE(std::memcmp(&ghost.projection, &vignette.projection, sizeof(Matrix4)), 0);
    EXPECT_EQ(std::memcmp(&vignette.view, &shader.GetTransform(0), sizeof(Matrix4)), 0);
    EXPECT_NE(shader.GetTransform(0).m12, 0) << "the sway turns the view";
}

// The cave's encounter: the fade in, the zoom, turn and pan, and the way back.
TEST_F(VarrokZoomTest, DrawsItsCourse)
{
    DrawEncounter(1, "varrokzoom.draws");
}

// The courtyard's, the third: its ghost further right and deeper than the cave's.
TEST_F(VarrokZoomTest, DrawsTheCourtyardsCourse)
{
    DrawEncounter(2, "varrokzoomcourtyard.draws");
}

// The canopy's encounter cut short: eight seconds into its zoom it asks for the flashback,
// and the scene changes while it still zooms; it is gone from that frame and its seen flag
// stays clear.
TEST_F(VarrokZoomTest, DrawsTheCanopyEncounterCutShortByTheFlashback)
{
    DrawCourse course(shader, "Game/setpieces/records/varrokzoomcanopy.draws", "VarrokZoom", 0.5f);
    driver.course = &course;
    SetFlag(seenFlags[0], false);
    Start(0);
    while (clock < 10 && state.GetPendingLocation().count == 0)
        RunTo(clock + EffectDriver::frameSeconds);
    ASSERT_EQ(Text(state.GetPendingLocation()), u"storyscene2");
    course.Note("storyscene2 asked for");
    RunTo(clock + 0.5f);
    course.Note("the scene changes");
    zoom.Stop();
    RunTo(clock + 0.5f);
    EXPECT_FALSE(IsFlagSet(seenFlags[0]));
    course.Check();
}

} // namespace
