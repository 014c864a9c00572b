/*
 * Checks what the story panels have in common: screen placement from zoom and shake, unprojection
 * through the camera, loading, sprite commits, drawing and the states of a panel's life. Most
 * tests set the fields of a bare two-sprite frame by hand and read back the result. Where
 * something is drawn the order matters: Step sets the time and commits the sprites while the
 * vertex buffers are open, and Draw comes after it. The tests of a panel's life run
 * GameIntroFrame1 instead, on the fixture's story clock.
 */
#include "Game/scenes/cutscenes/gameintroframe1.h"
#include "framefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A frame with one flat sprite and one in depth and no panel of its own.
class BareFrame : public ICutsceneFrame {
public:
    void Load(float newStart, float newEnd) override
    {
        // The base comes first: loading drops the sprites and layers of an earlier load, so
        // sprites added before it would be lost.
        ICutsceneFrame::Load(newStart, newEnd);
        AddSprite("cs.intro.panel1", 3, backLayers, 0).alpha0 = 1;
        AddSpriteInDepth("cs.intro.castle", 3, 640, 384, 20000, 1).alpha0 = 1;
        MarkLoaded();
    }
    void Update(float) override { CommitSprites(); }
};

class ICutsceneFrameTest : public FrameFixture {
protected:
    BareFrame frame;

    // Each test starts from a loaded frame with sprites[0] flat and sprites[1] in depth, the order
    // in which Load adds them.
    ICutsceneFrameTest() { frame.Load(0, 10); }
};

TEST_F(ICutsceneFrameTest, ScreenPlacementFollowsZoomWeightAndCentre)
{
    struct Case {
        float weight, zoom, centreX, centreY;
        float offsetX, offsetY, scale;
    };
    // The expected scale is 1 + weight * (zoom - 1), and the offset is (middle - centre) * weight
    // * zoom - middle * (scale - 1). In the last case the scale is 1 + 0.5 * 2 = 2 and offsetX is
    // (640 - 540) * 0.5 * 3 - 640 = -490.
    const Case cases[] = {
        {0, 3, 100, 100, 0, 0, 1},       // no weight: nothing moves
        {0.5f, 1, 640, 384, 0, 0, 1},    // zoom 1 at the centre
        {1, 1, 700, 260, -60, 124, 1},   // zoom 1 still pans the centre
        {1, 2, 640, 384, -640, -384, 2}, // scaled about the display's middle
        {0.5f, 3, 540, 284, -490, -234, 2},
    };
    for (const Case& c : cases) {
        frame.zoomWeight = c.weight;
        frame.zoom = c.zoom;
        frame.zoomCentre.Set(c.centreX, c.centreY, 0);
        const FrameScreen screen = frame.ScreenPlacement();
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " zoom " << c.zoom);
        EXPECT_NEAR(screen.offsetX, c.offsetX, 1e-3f);
        EXPECT_NEAR(screen.offsetY, c.offsetY, 1e-3f);
        EXPECT_FLOAT_EQ(screen.scaleX, c.scale);
        EXPECT_FLOAT_EQ(screen.scaleY, c.scale);
    }
}

TEST_F(ICutsceneFrameTest, ScreenPlacementUsesTheDisplaySizeOfALetterboxedWindow)
{
    ScreenSizes::Set(1280, 768, 1280, 720);
    frame.zoomWeight = 1;
    frame.zoom = 2;
    frame.zoomCentre.Set(640, 384, 0);
    // The scaling goes about half the display height, 720 / 2 = 360, while a centre at 384 still
    // adds no pan. With half of 768 the offset would be -384.
    EXPECT_FLOAT_EQ(frame.ScreenPlacement().offsetY, -360);
}

TEST_F(ICutsceneFrameTest, ShakeActsOnlyInsideItsDuration)
{
    frame.shakeDuration = 1;
    frame.shakeStrength = 1;
    frame.SetTime(0.01f); // sin and cos of the shake are not 0 there
    // The weight is the square of the time left: (1 - 0.01)^2 = 0.9801. Both ends count as
    // outside. Without the bounds, an elapsed time of 1.5 would give 0.25 and one of -0.5 would
    // give 2.25, so the shake would come back.
    const float weights[][2] = {{0.01f, 0.9801f}, {0, 0}, {1, 0}, {-0.5f, 0}, {1.5f, 0}};
    for (const auto& [elapsed, expected] : weights) {
        frame.shakeElapsed = elapsed;
        EXPECT_NEAR(frame.ShakeWeight(), expected, 1e-5f) << "elapsed " << elapsed;
        const FrameScreen screen = frame.ScreenPlacement();
        EXPECT_EQ(screen.offsetX != 0, expected != 0) << "elapsed " << elapsed;
        EXPECT_EQ(screen.scaleY != 1, expected != 0) << "elapsed " << elapsed;
    }

    frame.shakeElapsed = 0.01f;
    const FrameScreen shaken = frame.ScreenPlacement();
    const float q2s = 0.9801f;
    // The scale swings around a steady 3 percent enlargement, here to about 1.0428. The offset is
    // the sideways swing less half the width's growth, about 6.30 - 27.41 = -21.10, which keeps
    // the enlargement about the screen's middle.
    const float scaleX = 1 + (std::sin(24 * 3.14159265f * 0.01f) * 0.02f + 0.03f) * q2s;
    EXPECT_NEAR(shaken.scaleX, scaleX, 1e-5f);
    EXPECT_NEAR(shaken.offsetX, std::sin(18 * 3.14159265f * 0.01f) * q2s * 12 - 640 * (scaleX - 1), 1e-3f);
}

TEST_F(ICutsceneFrameTest, UnprojectPlacesAScreenPointAtDepthThroughTheCamera)
{
    frame.camera.focalLength = 800;
    Vector3 point;
    // The returned value is the world size of one pixel at that depth, 50000 / 800 = 62.5. The
    // point lies 1024 - 640 = 384 pixels right of the middle, so x is 384 * 62.5 = 24000; y comes
    // out the same from 768 - 384.
    EXPECT_FLOAT_EQ(frame.Unproject(1024, 768, 50000, point), 62.5f);
    EXPECT_FLOAT_EQ(point.x, 24000);
    EXPECT_FLOAT_EQ(point.y, 24000);
    EXPECT_FLOAT_EQ(point.z, 50000);

    frame.camera.view.m43 = 5000; // moved forward
    frame.Unproject(640, 384, 20000, point);
    // The depth counts from the camera, so its own 5000 is added to the 20000.
    EXPECT_FLOAT_EQ(point.z, 25000);
}

TEST_F(ICutsceneFrameTest, LoadStartsAfresh)
{
    frame.zoom = 2;
    frame.zoomWeight = 1;
    frame.roll = 0.3f;
    frame.shakeElapsed = 0.5f;
    frame.camera.focalLength = 800;
    frame.camera.view.m43 = 4000;
    // The front layers now hold a pointer to a sprite that the next Load destroys, so they have to
    // be emptied along with the sprites.
    frame.frontLayers.Add(&frame.sprites[0].sprite);
    frame.SetTime(4);

    frame.Load(3, 7);

    EXPECT_EQ(frame.state, 0);
    EXPECT_EQ(frame.time, 0);
    EXPECT_EQ(frame.start, 3);
    EXPECT_EQ(frame.end, 7);
    EXPECT_EQ(frame.zoom, 1);
    EXPECT_EQ(frame.zoomWeight, 0);
    EXPECT_EQ(frame.roll, 0);
    EXPECT_EQ(frame.shakeElapsed, 0);
    EXPECT_EQ(frame.camera.focalLength, 720);
    EXPECT_EQ(frame.camera.viewportWidth, 1280);
    EXPECT_EQ(frame.camera.viewportHeight, 768);
    EXPECT_EQ(frame.camera.view.m43, 0);
    EXPECT_EQ(frame.sprites.count, 2); // the old two destroyed, two new ones
    EXPECT_EQ(frame.backLayers.layers.Count(), 1);
    EXPECT_EQ(frame.depthLayers.layers.Count(), 1);
    EXPECT_EQ(frame.frontLayers.layers.Count(), 0);
    // The time shown is the length of the new window, 7 - 3.
    EXPECT_EQ(frame.sprites[0].shownFor, 4);
}

TEST_F(ICutsceneFrameTest, SpriteInDepthTakesTheScaleOfItsPlace)
{
    const FrameSprite& inDepth = frame.sprites[1];
    // Depth over focal length, about 27.8, cancels the shrinking by perspective, so the picture
    // appears at its own size.
    EXPECT_FLOAT_EQ(inDepth.scaleX, 20000.0f / 720);
    EXPECT_FLOAT_EQ(inDepth.scaleY, 20000.0f / 720);
    EXPECT_FLOAT_EQ(inDepth.position.z, 20000);
    EXPECT_EQ(frame.sprites[0].alpha1, 0); // a new sprite is hidden until its frame shows it
}

TEST_F(ICutsceneFrameTest, CommitSpritesWritesTheTransformIntoEachSprite)
{
    FrameSprite& s = frame.sprites[0];
    s.position.Set(10, 20, 30);
    s.rotationX = 0.1f;
    s.rotationY = 0.2f;
    s.rotation = 0.3f;
    s.scaleX = 2;
    s.scaleY = 3;
    s.alpha0 = 0.25f;
    s.alpha1 = 0.75f;
    // Committing writes vertices, so the buffers have to be open around it.
    shader.LockVertexBuffers();
    frame.CommitSprites();
    shader.UnlockVertexBuffers();
    const Sprite& sprite = s.sprite;
    EXPECT_EQ(sprite.x, 10);
    EXPECT_EQ(sprite.y, 20);
    EXPECT_EQ(sprite.z, 30);
    EXPECT_FLOAT_EQ(sprite.rotationX, 0.1f);
    EXPECT_FLOAT_EQ(sprite.rotationY, 0.2f);
    EXPECT_FLOAT_EQ(sprite.rotation, 0.3f);
    EXPECT_EQ(sprite.scaleX, 2);
    EXPECT_EQ(sprite.scaleY, 3);
    EXPECT_EQ(sprite.GetAlpha(0), 0.25f);
    EXPECT_EQ(sprite.GetAlpha(1), 0.75f);
    // A first vertex of 0 or more means that the instance was given a place in the vertex buffer.
    EXPECT_GE(sprite.instances[0].firstVertex0, 0); // committed
}

TEST_F(ICutsceneFrameTest, RenderDrawsTheDepthLayersThroughTheCameraAndPutsEverythingBack)
{
    // The update inside Step commits both sprites, which gives Render something to draw.
    Step(frame);
    frame.zoomWeight = 1;
    frame.zoom = 2;
    frame.roll = 0.2f;
    const auto draws = Draw(frame);
    ASSERT_GE(draws.size(), 2u);
    // The flat sprite under the plain 2-D view, the one in depth under the camera's
    // perspective; the depth pass restores the projection, then the view.
    EXPECT_NE(std::memcmp(&draws.front().projection, &draws.back().projection, sizeof(Matrix4)), 0);
    // Transform 1 is the projection and 0 the view.
    EXPECT_EQ(shader.restoredTransforms, (std::vector<std::int32_t>{1, 0}));
}

TEST_F(ICutsceneFrameTest, RenderMovesTheScreenProjectionWhileDrawing)
{
    Step(frame);
    frame.zoomWeight = 1;
    frame.zoom = 2;
    Matrix4 during;
    class Spy : public RenderLayer {
    public:
        // Keeps the screen projection, transform 2, as it stands while the front layers draw;
        // after Render it is already back.
        Matrix4* out;
        explicit Spy(Matrix4* where) : out(where) {}
        void Render() override { *out = ShaderManager::Instance()->GetTransform(2); }
    } spy(&during);
    frame.frontLayers.Add(&spy);
    Draw(frame);
    EXPECT_FLOAT_EQ(during.m11, 2);
    EXPECT_FLOAT_EQ(shader.GetTransform(2).m11, 1);
    // The frame belongs to the fixture and outlives the local spy, so the pointer has to go before
    // the spy does.
    frame.frontLayers.Remove(&spy);
}

TEST_F(ICutsceneFrameTest, LifeRunsFromLoadThroughStartToEnd)
{
    GameIntroFrame1 panel; // a story's first panel, shown before its start
    EXPECT_FALSE(panel.IsActive()); // built, not loaded
    panel.Load(1, 2);
    EXPECT_EQ(panel.state, 0);
    clock = 0;
    Step(panel);
    EXPECT_EQ(panel.state, 0);
    EXPECT_FALSE(Draw(panel).empty()); // drawn before its start
    // The limits lie off the whole seconds, so rounding in the summed clock cannot tip a check.
    // This run stops at 59/60 s and the next at 61/60 s, one step to either side of the start.
    RunUntil(panel, 0.99f);
    EXPECT_EQ(panel.state, 0);
    RunUntil(panel, 1.02f);
    EXPECT_EQ(panel.state, 1); // start <= time
    RunUntil(panel, 1.98f);
    EXPECT_EQ(panel.state, 1);
    RunUntil(panel, 2.02f);
    EXPECT_EQ(panel.state, -1); // time > end
    EXPECT_TRUE(Draw(panel).empty());
}

// With start equal to end, a share of the panel's length would be 0 / 0. The weight must stay a
// number, and the panel must go straight to its end.
TEST_F(ICutsceneFrameTest, APanelWithoutLengthIsDoneAtItsStart)
{
    GameIntroFrame1 panel;
    panel.Load(1, 1);
    clock = 0.5f;
    Step(panel);
    EXPECT_EQ(panel.zoomWeight, 0);
    RunUntil(panel, 1.1f);
    EXPECT_EQ(panel.state, -1);
    EXPECT_FALSE(std::isnan(panel.zoomWeight));
}

} // namespace
