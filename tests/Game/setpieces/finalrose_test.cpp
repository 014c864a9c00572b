/*
 * Plays the game's ending, which waits for the flag ThroneVarrokRose and then runs by itself:
 * fade-in, hold, cross-fade, and a request for the conclusion scene. The rose hides the panel and
 * renews the input block as it goes, so the fixture's Step drains that block before each update to
 * show who set it. Other tests follow the zoom through the screen transform, stop the ending
 * midway, compare it with recorded draws, and check on its own the shader that stretches the
 * glow's quads.
 */
#include "Game/setpieces/finalrose.h"

#include "Game/core/inputblock.h"
#include "Game/core/sceneref.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A display pixel p of the 1280 x 768 display where the screen transform carries it.
float DisplayX(const Matrix4& m, float x) { return ((2 * x / 1280 - 1) * m.m11 + m.m41 + 1) * 1280 / 2; }
// Display y grows downwards and clip y upwards, so the value is flipped before the transform and
// again after it. With m22 = 1.2 and m42 = 0, y = 0 goes to (1 - 1.2) * 384 = -76.8, off the top,
// while 384 stays put.
float DisplayY(const Matrix4& m, float y) { return (1 - (1 - 2 * y / 768) * m.m22 - m.m42) * 768 / 2; }

class FinalRoseTest : public SetPieceFixture {
protected:
    UIPanel panel;
    FinalRose rose;

    FinalRoseTest()
    {
        AddSound("sfx.gameend", 20);
        LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\"/>"
                   "<Altar type=\"action\"><interaction name=\"Rose\" type=\"click\">"
                   "<award event=\"ThroneVarrokRose\"/></interaction></Altar>");
        panel.SetupInventory();
        panel.SetShown(true);
        rose.Setup(&panel);
    }

    // One frame as the scene runs it, after the director has counted the last block down.
    void Step(float seconds = frameSeconds)
    {
        // With the old block drained first, a block seen after this call was set by the rose in
        // this very frame. Without the drain, one long block set at the start could pass for a
        // block kept up throughout.
        while (IsInputBlocked())
            CountDownInputBlock();
        SetPieceFixture::Step(rose, seconds);
    }
};

TEST_F(FinalRoseTest, WaitsUnseenAndFreeUntilTheRoseFlag)
{
    // 20 s is longer than the whole ending, so an ending started by mistake would show up here.
    for (int i = 0; i < 60 * 20; ++i) {
        Step();
        ASSERT_TRUE(driver.draws.empty()) << "frame " << i;
    }
    EXPECT_EQ(rose.state, FinalRose::stateWaiting);
    EXPECT_TRUE(rose.IsActive());
    EXPECT_FALSE(IsInputBlocked());
    EXPECT_FALSE(Playing("sfx.gameend"));
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
}

TEST_F(FinalRoseTest, TheFlagEndsTheGameThirteenSecondsLaterWithTheInputBlockedThroughout)
{
    Step();
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    Step();
    EXPECT_EQ(rose.state, FinalRose::stateFadeIn);
    EXPECT_FALSE(panel.IsActive());
    EXPECT_TRUE(Playing("sfx.gameend"));

    int requestFrame = -1;
    // Two seconds more than the ending needs, so that a second request, or a block dropped after
    // the first one, would be caught.
    const int frames = 60 * 15;
    for (int i = 1; i <= frames; ++i) {
        Step();
        ASSERT_TRUE(IsInputBlocked()) << "frame " << i;
        if (GetRequestedSceneRef().scene != sceneNone) {
            ASSERT_EQ(requestFrame, -1) << "asked for the conclusion twice";
            requestFrame = i;
            EXPECT_EQ(GetRequestedSceneRef().scene, sceneConclusion);
            EXPECT_EQ(Text(GetRequestedSceneRef().path), u"Resources/Conclude");
            // Posting an empty reference clears the request. Left in place, it would be seen again
            // on the next frame and taken for a second one.
            PostSceneRequest(SceneRef()); // the director takes it
        }
    }
    // 1 s fade-in, 7 s hold, 5 s cross-fade, each threshold crossed within a frame.
    EXPECT_NEAR(requestFrame, 13 * 60, 2);
    EXPECT_EQ(rose.state, FinalRose::stateFinished);
}

TEST_F(FinalRoseTest, AFlagSetBeforeEntryStartsTheEndingOnTheFirstUpdate)
{
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    // The fixture's constructor has already called Setup with the flag clear; this repeats it with
    // the flag set, as on a later entry. The ending starts in the update, not in Setup.
    rose.Setup(&panel);
    Step();
    EXPECT_EQ(rose.state, FinalRose::stateFadeIn);
    EXPECT_TRUE(IsInputBlocked());
}

TEST_F(FinalRoseTest, StopLeavesNothingRunning)
{
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    Step();
    rose.Stop();
    Step();
    EXPECT_FALSE(rose.IsActive());
    // Clears what the stopped ending may have left behind, so that a block after the next Step
    // could come only from a rose still running.
    while (IsInputBlocked())
        CountDownInputBlock();
    Step();
    EXPECT_FALSE(IsInputBlocked());
}

TEST_F(FinalRoseTest, TheViewZoomsTowardsTheRoseForFourteenSecondsThenHolds)
{
    const struct {
        float seconds; // after the start
        float zoom;
    } cases[] = {{7, 1.2f}, {14, 1.4f}, {15, 1.4f}};
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    const float frame = 0.05f;
    float clock = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The clock carries on from case to case, so 15 s is 20 more frames after 14 s. The 1e-4
        // keeps rounding in the summed clock from adding a frame.
        for (; clock < c.seconds - 1e-4f; clock += frame)
            Step(frame);
        const Matrix4& screen = shader.GetTransform(2);
        // The zoom grows evenly by 0.4 over 14 s, which is about 0.0014 for a frame of 0.05 s, so
        // the tolerance forgives being one frame out but not two.
        EXPECT_NEAR(screen.m11, c.zoom, 2e-3f);
        EXPECT_NEAR(screen.m22, c.zoom, 2e-3f);
        // About the display centre, shifted down by 4 u (the rose lies 4 px above the centre).
        const float u = (c.zoom - 1) / 0.4f;
        // The share u of the zoom done is 0.5 at 1.2 and 1 at 1.4, so the centre moves down by 2
        // px and then 4 px, and never sideways.
        EXPECT_NEAR(DisplayX(screen, 640), 640, 1e-2f);
        EXPECT_NEAR(DisplayY(screen, 384), 384 + 4 * u, 2e-2f);
    }
    EXPECT_FALSE(driver.draws.empty()) << "the rose and its glow show";
}

TEST(FinalRoseGlowShader, StretchesTheQuadAlongTheMotionKeepingColoursAndTextureCoordinates)
{
    RecordingShaderManager shader;
    // No fixture here, so the buffer that the sprite writes its vertices into has to be made by
    // hand before the first Commit.
    shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 64, 1);
    EffectDriver driver{shader};
    struct Corner {
        float x, y, z;
    };
    // A 32 x 32 sprite becomes 64 long and 32 wide whatever the speed: a move of 5 and a velocity
    // of 3 give the same corners. Corners 0 and 2 trail, 1 and 3 lead. With no direction all four
    // fall on the centre; moving straight at the view origin leaves no sideways axis, so the quad
    // keeps its length in z but has no width.
    const struct {
        const char* name;
        Vector3 last;     // recorded previous position
        Vector3 velocity; // used when it has not moved
        Corner corners[4];
    } cases[] = {
        {"moving along +x", {-5, 0, 1000}, {}, {{-32, -16, 1000}, {32, -16, 1000}, {-32, 16, 1000}, {32, 16, 1000}}},
        {"still, moving by its velocity", {0, 0, 1000}, {3, 0, 0},
         {{-32, -16, 1000}, {32, -16, 1000}, {-32, 16, 1000}, {32, 16, 1000}}},
        {"not moving at all", {0, 0, 1000}, {}, {{0, 0, 1000}, {0, 0, 1000}, {0, 0, 1000}, {0, 0, 1000}}},
        {"towards the view origin", {0, 0, 1010}, {}, {{0, 0, 1032}, {0, 0, 968}, {0, 0, 1032}, {0, 0, 968}}},
    };
    FinalRose::GlowShader glow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        sprite.SetImageRect(nullptr, 0, 0, 32, 32);
        sprite.SetAnchor(0.5f, 0.5f);
        sprite.SetPosition(0, 0, 1000);
        sprite.SetColor(0xFF336699);
        Particle p;
        p.position = Vector3{0, 0, 1000};
        p.lastPosition = c.last;
        p.motion.velocity = c.velocity;
        SpriteVertex before[4];
        driver.Write([&] {
            sprite.Commit();
            // Read between Commit and OnVertices, so these are the plain quad's colours and
            // texture coordinates, which the stretch must leave alone.
            for (int i = 0; i < 4; ++i)
                sprite.GetVertex(0, i, &before[i]);
            glow.OnVertices(&p, &sprite);
        });
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            SpriteVertex v;
            sprite.GetVertex(0, i, &v);
            EXPECT_NEAR(v.x, c.corners[i].x, 1e-3f);
            EXPECT_NEAR(v.y, c.corners[i].y, 1e-3f);
            EXPECT_NEAR(v.z, c.corners[i].z, 1e-3f);
            EXPECT_EQ(v.colour, before[i].colour);
            EXPECT_EQ(v.u, before[i].u);
            EXPECT_EQ(v.v, before[i].v);
        }
    }
}

// The ending from the rose's flag: its fade-in, the hold, the cross-fade and the zoom
// towards it, to the zoom's hold.
TEST_F(FinalRoseTest, DrawsItsCourse)
{
    AddTexture("nav.rose_effect", 256, 256);
    for (const char* name : {"hint_slash", "star11", "star5"})
        AddTexture(name, 64, 64);
    // The textures were added after the constructor's Setup, so Setup runs again with them
    // present.
    rose.Setup(&panel);
    DrawCourse course(shader, "Game/setpieces/records/finalrose.draws", "FinalRose", 0.5f);
    driver.course = &course;
    Step();
    course.Note("set ThroneVarrokRose");
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    for (int i = 0; i < 15 * 20; ++i)
        Step(1.0f / 20); // long frames keep the 15 s short
    ASSERT_EQ(rose.state, FinalRose::stateFinished);
    course.Check();
}

} // namespace
