/*
 * Checks how a sprite's settings become vertices and draws. Most tests set up a sprite, call
 * Commit to write its quads into the vertex buffer of a recording manager, then compare those
 * vertices with worked-out corners. Render comes after Commit, since it draws from the
 * first-vertex indices that Commit stores in the selected instance, where -1 means no reservation.
 * Two course tests play whole animations frame by frame, flushing after each frame and committing
 * again in the next. The last two tests use a real device, to check the merging of draws and the
 * pixels on the screen.
 */
#include "Engine/sprite.h"

#include "Engine/Win32/devicefixture.h"
#include "Engine/layermanager.h"
#include "Engine/spritelayer.h"
#include "Engine/Win32/gameprocess.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/DirectX/TextureGridDX.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/canvas/canvasfixture.h"
#include "support/canvas/pixelscreen.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/faketexture.h"
#include "support/image/imagefixtures.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A grid laid out for the picture size, each slice with a texture of its own.
struct TexturedGrid : TextureGrid {
    // BuildSlices has to run first: the loop asks the grid for its slice count and for the texture
    // size of each slice. A width of 112 gives slices of 64, 32 and 16, so three textures, and a
    // draw can be matched to its slice by comparing texture pointers.
    TexturedGrid(std::int32_t width, std::int32_t height)
    {
        BuildSlices(width, height);
        this->width = width;
        this->height = height;
        for (std::int32_t i = 0; i < GetSliceCount(); ++i)
            GetSlice(i).texture = new FakeTexture(GetSlice(i).textureWidth, GetSlice(i).textureHeight);
    }
};

class SpriteTest : public testing::Test {
protected:
    // Buffer 1 has room for 1024 vertices, or 256 quads, so that reservations succeed unless a
    // test makes a smaller manager of its own.
    SpriteTest() { shaders.CreateVertexBuffers(1, 0, spriteVertexFormat, 1024, 1); }

    SpriteVertex Written(std::int32_t index) const { return shaders.VertexAt<SpriteVertex>(1, index); }
    // The quad written from the index, corner by corner.
    std::vector<SpriteVertex> WrittenQuad(std::int32_t first) const
    {
        // A quad is four vertices in a row: top-left, top-right, bottom-left, bottom-right. Index
        // 0 and index 3 are therefore opposite corners, and many tests read only those two.
        return {Written(first), Written(first + 1), Written(first + 2), Written(first + 3)};
    }

    RecordingShaderManager shaders;
};

struct Corner {
    float x, y;
};

// Runs through each mix of two anchors, flip, two rotations and two scales on a 64 x 32 frame at
// (100, 50). The anchor is a share of the scaled size: with 0.5 and scale 2 the left edge is 100 -
// 0.5 * 128 = 36 and the top 50 - 0.5 * 64 = 18.
TEST_F(SpriteTest, BuildQuadPlacesScalesFlipsAndTurnsTheFrame)
{
    struct Case {
        float anchor;
        bool flipX;
        float rotation;
        float scale;
        Corner corners[4]; // top-left, top-right, bottom-left, bottom-right of the frame
    };
    // A quarter turn takes an offset (dx, dy) from the position to (dy, -dx). With anchor 0 the
    // top-right corner at (64, 0) goes to (0, -64), which is (100, -14) on the screen.
    const float quarter = pi / 2;
    const Case cases[] = {
        {0, false, 0, 1, {{100, 50}, {164, 50}, {100, 82}, {164, 82}}},
        {0, false, 0, 2, {{100, 50}, {228, 50}, {100, 114}, {228, 114}}},
        {0, true, 0, 1, {{164, 50}, {100, 50}, {164, 82}, {100, 82}}},
        {0, true, 0, 2, {{228, 50}, {100, 50}, {228, 114}, {100, 114}}},
        {0, false, quarter, 1, {{100, 50}, {100, -14}, {132, 50}, {132, -14}}},
        {0, false, quarter, 2, {{100, 50}, {100, -78}, {164, 50}, {164, -78}}},
        {0, true, quarter, 1, {{100, -14}, {100, 50}, {132, -14}, {132, 50}}},
        {0, true, quarter, 2, {{100, -78}, {100, 50}, {164, -78}, {164, 50}}},
        {0.5f, false, 0, 1, {{68, 34}, {132, 34}, {68, 66}, {132, 66}}},
        {0.5f, false, 0, 2, {{36, 18}, {164, 18}, {36, 82}, {164, 82}}},
        {0.5f, true, 0, 1, {{132, 34}, {68, 34}, {132, 66}, {68, 66}}},
        {0.5f, true, 0, 2, {{164, 18}, {36, 18}, {164, 82}, {36, 82}}},
        {0.5f, false, quarter, 1, {{84, 82}, {84, 18}, {116, 82}, {116, 18}}},
        {0.5f, false, quarter, 2, {{68, 114}, {68, -14}, {132, 114}, {132, -14}}},
        {0.5f, true, quarter, 1, {{84, 18}, {84, 82}, {116, 18}, {116, 82}}},
        {0.5f, true, quarter, 2, {{68, -14}, {68, 114}, {132, -14}, {132, 114}}},
    };
    // The texture coordinates are the same in all cases. A flip swaps the positions of the left
    // and right corners instead, so the corner with u = 0 lands on the right at x = 164.
    const float uvs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    TexturedGrid grid(64, 32);
    Sprite sprite;
    sprite.SetImage(&grid, true);
    sprite.SetPosition(100, 50, 7);
    sprite.SetColor(0x12345678);
    sprite.SetAlpha(0, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " flip " << c.flipX << " rotation "
                                        << c.rotation << " scale " << c.scale);
        sprite.SetAnchor(c.anchor, c.anchor);
        sprite.SetFlipX(c.flipX);
        sprite.SetRotation(c.rotation);
        sprite.SetScale(c.scale, c.scale);
        // The setters alone write no vertices, so each case commits before it reads the buffer.
        sprite.Commit();
        const std::int32_t first = sprite.instances[0].firstVertex0;
        ASSERT_GE(first, 0);
        const std::vector<SpriteVertex> quad = WrittenQuad(first);
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            // GetVertex reads the copy the sprite keeps, while WrittenQuad reads the manager's
            // buffer; the two must agree.
            SpriteVertex kept;
            sprite.GetVertex(0, corner, &kept);
            EXPECT_EQ(kept.x, quad[corner].x) << "the kept quad is the written one";
            // Positions get a tolerance because the sine and cosine of a float quarter turn are
            // not exactly 1 and 0. Depth, texture coordinates and colour are not touched by the
            // turn and are compared exactly.
            EXPECT_NEAR(quad[corner].x, c.corners[corner].x, 1e-4) << "corner " << corner;
            EXPECT_NEAR(quad[corner].y, c.corners[corner].y, 1e-4) << "corner " << corner;
            EXPECT_EQ(quad[corner].z, 7);
            EXPECT_EQ(quad[corner].u, uvs[corner][0]) << "corner " << corner;
            EXPECT_EQ(quad[corner].v, uvs[corner][1]) << "corner " << corner;
            // The pass alpha replaces the top byte of the colour rather than scaling it: 0x12 is
            // dropped and 0.5 * 255 becomes 0x7F.
            EXPECT_EQ(quad[corner].colour, 0x7F345678u) << "alpha truncated from 127.5";
        }
    }
}

// A quarter turn about the horizontal axis moves the bottom edge from 32 below the position to 32
// deeper, so z is 10 + 32 = 42 and y stays 50. About the vertical axis the right edge goes 64
// deeper, to z = 74.
TEST_F(SpriteTest, TurnsAboutTheHorizontalAndVerticalAxesThroughThePosition)
{
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 64, 32);
    sprite.SetPosition(100, 50, 10);
    sprite.SetRotationX(pi / 2);
    sprite.Commit();
    SpriteVertex bottomLeft;
    sprite.GetVertex(0, 2, &bottomLeft);
    EXPECT_NEAR(bottomLeft.y, 50, 1e-4);
    EXPECT_NEAR(bottomLeft.z, 42, 1e-4);

    // The first turn is undone so that only one axis acts at a time.
    sprite.SetRotationX(0);
    sprite.SetRotationY(pi / 2);
    sprite.Commit();
    SpriteVertex topRight;
    sprite.GetVertex(0, 1, &topRight);
    EXPECT_NEAR(topRight.x, 100, 1e-4);
    EXPECT_NEAR(topRight.z, 74, 1e-4);
}

// One cell of the 256 x 64 sheet spans 64 / 256 = 0.25 in u and 32 / 64 = 0.5 in v. Frame 5 is
// column 1 of row 1, which gives (0.25, 0.5). Frame 9 is past the eight cells and wraps round to
// cell 1, at (0.25, 0).
TEST_F(SpriteTest, SheetFramesWrapOverColumnsAndRows)
{
    TexturedGrid grid(256, 64);
    ImageInfo sheet;
    sheet.Set(&grid, 0, 0, 64, 32, 8, 4, 2);
    Sprite sprite;
    sprite.SetImageInfo(&sheet);
    EXPECT_EQ(sprite.grid, &grid);
    struct Case {
        std::int32_t frame;
        float uLeft, vTop;
    };
    for (const Case& c : {Case{5, 0.25f, 0.5f}, Case{9, 0.25f, 0}, Case{3, 0.75f, 0}}) {
        sprite.SetFrame(c.frame);
        sprite.Commit();
        SpriteVertex topLeft, bottomRight;
        sprite.GetVertex(0, 0, &topLeft);
        sprite.GetVertex(0, 3, &bottomRight);
        EXPECT_FLOAT_EQ(topLeft.u, c.uLeft) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(topLeft.v, c.vTop) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(bottomRight.u, c.uLeft + 0.25f) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(bottomRight.v, c.vTop + 0.5f) << "frame " << c.frame;
        EXPECT_EQ(topLeft.x, 0) << "every frame is drawn at the anchor";
        EXPECT_EQ(bottomRight.x, 64);
        EXPECT_EQ(bottomRight.y, 32);
    }
}

// The slices share one reservation per pass, four vertices each in slice order, so slice i starts
// at the pass's first vertex plus 4 * i. Each slice has its own texture, so u runs from 0 to 1 in
// each.
TEST_F(SpriteTest, AGridDrawsOneClippedQuadPerSliceInEachPass)
{
    TexturedGrid grid(112, 32); // slices 64, 32 and 16 wide
    ASSERT_EQ(grid.GetSliceCount(), 3);
    Sprite sprite;
    sprite.SetImage(&grid, true);
    sprite.SetAlpha(1, 0.5f);
    sprite.Commit();
    const SpriteInstance& instance = sprite.instances[0];
    ASSERT_EQ(instance.textures.count, 3);
    const float edges[] = {0, 64, 96, 112};
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        const std::int32_t first = pass == 0 ? instance.firstVertex0 : instance.firstVertex1;
        for (std::int32_t i = 0; i < 3; ++i) {
            const std::vector<SpriteVertex> quad = WrittenQuad(first + 4 * i);
            EXPECT_EQ(quad[0].x, edges[i]) << "pass " << pass << " slice " << i;
            EXPECT_EQ(quad[3].x, edges[i + 1]) << "pass " << pass << " slice " << i;
            EXPECT_EQ(quad[0].u, 0);
            EXPECT_EQ(quad[3].u, 1);
            EXPECT_EQ(quad[3].v, 1);
        }
    }

    // Pass 0 draws all three slices before pass 1 starts, so i % 3 is the slice and i < 3 tells
    // the pass. Three slices in two passes make six draws.
    sprite.Render();
    ASSERT_EQ(shaders.draws.size(), 6u);
    for (std::int32_t i = 0; i < 6; ++i) {
        const auto& draw = shaders.draws[static_cast<std::size_t>(i)];
        EXPECT_EQ(draw.texture, grid.GetSlice(i % 3).texture);
        EXPECT_EQ(draw.state, i < 3 ? 3 : Sprite::glowPreset);
        EXPECT_EQ(draw.primitiveType, 5);
        EXPECT_EQ(draw.primitiveCount, 2);
    }

    // A frame across the first two slices: each draws its part, the third nothing.
    sprite.SetSourceRect(48, 0, 32, 32);
    sprite.Commit();
    // The index is read again after the second Commit, not reused from the loop above.
    const std::int32_t first = instance.firstVertex0;
    const std::vector<SpriteVertex> left = WrittenQuad(first), middle = WrittenQuad(first + 4),
                              right = WrittenQuad(first + 8);
    // The frame covers 48 to 80 of the picture. The first slice shows 48 to 64, which is 16 pixels
    // from u = 48 / 64 = 0.75; the second shows 64 to 80, which ends at u = 16 / 32 = 0.5.
    EXPECT_EQ(left[0].x, 0);
    EXPECT_EQ(left[3].x, 16);
    EXPECT_EQ(left[0].u, 0.75f);
    EXPECT_EQ(left[3].u, 1);
    EXPECT_EQ(middle[0].x, 16);
    EXPECT_EQ(middle[3].x, 32);
    EXPECT_EQ(middle[0].u, 0);
    EXPECT_EQ(middle[3].u, 0.5f);
    // A slice outside the frame still has its four vertices, shrunk to no area, so the offsets of
    // the slices do not depend on the frame.
    EXPECT_EQ(right[0].x, right[3].x) << "nothing of the frame lies in the third slice";
    EXPECT_EQ(right[0].y, right[3].y);
}

// A sprite of a sheet of eight 64 x 32 cells, four to a row, written through the
// recording manager.
class SheetSpriteTest : public SpriteTest {
protected:
    SheetSpriteTest()
    {
        sheet.Set(AddFakeGrid(loader, "test.sheet", 256, 64), 0, 0, 64, 32, 8, 4, 2);
        sprite.SetImageInfo(&sheet);
        sprite.vertexKey = 1;
    }

    // The sprite is given the address of the sheet. Members are destroyed in reverse order, so the
    // sprite goes before the sheet, and the sheet before the loader its grid was added to.
    ResourceLoader loader;
    ImageInfo sheet;
    Sprite sprite;
};

// Three instances of one sheet sprite, each a layer of its own, drawn by depth: a walker
// that steps through the sheet's eight cells ten a second as it moves right, looping; a
// piece with a glow in a second pass, which goes out, then the piece itself fades away;
// a layer with no instance, which draws nothing until it is given one; and the walker's
// layer hidden.
TEST_F(SheetSpriteTest, LayersOfOneSpriteDrawTheirCourse)
{
    SpriteLayer walker, piece, late;
    LayerManager layers;
    // All three layers point at the same sprite; what sets them apart is the instance number each
    // one draws.
    for (SpriteLayer* layer : {&walker, &piece, &late})
        layer->sprite = &sprite;
    walker.instance = 0;
    piece.instance = 1;
    walker.SetDepth(2);
    late.SetDepth(1);
    for (SpriteLayer* layer : {&walker, &piece, &late})
        layers.Add(layer);
    DrawCourse course(shaders, "Engine/records/spritelayer.draws", "SpriteLayer");
    float glow = 0.5f, pieceAlpha = 1;
    constexpr float frame = 1.0f / 60;
    // Ninety steps of 1/60 second make 1.5 seconds. The walker passes its eighth cell after about
    // 48 steps and starts over; at the last step t * 10 is 14.8, so it shows cell 14 % 8 = 6.
    for (int i = 0; i < 90; ++i) {
        if (i == 30) {
            course.Note("glow off");
            glow = 0;
        } else if (i == 42) {
            course.Note("piece faded out");
            pieceAlpha = 0;
        } else if (i == 54) {
            course.Note("the late layer given instance 2");
            // Instance 2 has been committed in every frame since the start. It is drawn only from
            // here on, because no layer had its number before.
            late.instance = 2;
        } else if (i == 72) {
            course.Note("walker hidden");
            walker.SetVisible(false);
        }
        const float t = static_cast<float>(i) * frame;
        // The instances are set up through one sprite, so each block selects its instance first,
        // states its frame, position and pass 0 alpha afresh, and commits before the next is
        // selected.
        sprite.SelectInstance(0);
        sprite.SetFrame(static_cast<std::int32_t>(t * 10) % 8);
        sprite.SetPosition(100 + 60 * t, 200, 0);
        sprite.SetAlpha(0, 1);
        sprite.SetAlpha(1, 0);
        sprite.Commit();
        sprite.SelectInstance(1);
        sprite.SetFrame(3);
        sprite.SetPosition(300, 200, 0);
        sprite.SetBlend(1, 4);
        sprite.SetAlpha(0, pieceAlpha);
        sprite.SetAlpha(1, glow);
        sprite.Commit();
        sprite.SelectInstance(2);
        sprite.SetFrame(6);
        sprite.SetPosition(400, 260, 0);
        sprite.SetBlend(1, 0);
        sprite.SetAlpha(0, 1);
        sprite.Commit();
        // The layers render after all three commits, as they draw from the vertices those commits
        // wrote.
        layers.Render();
        course.Frame(shaders.draws, frame);
        // A flush voids the reservations, so it comes after the frame's draws are recorded. The
        // next step commits each instance again.
        shaders.Flush();
    }
    course.Check();
}

// One sprite of the sheet stepping through its cells as it moves right, growing, turning
// and tinted, its picture fading as its additive glow rises, until the glow is put out.
TEST_F(SheetSpriteTest, ASpriteDrawsItsCourse)
{
    // With the anchor in the middle the sprite grows and turns about its centre, which is the
    // point that moves right.
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetColor(0xFF80C0FF);
    sprite.SetBlend(1, 5);
    DrawCourse course(shaders, "Engine/records/sprite.draws", "Sprite");
    constexpr float frame = 1.0f / 60;
    for (int i = 0; i < 48; ++i) {
        const float t = static_cast<float>(i) * frame;
        if (i == 30)
            course.Note("glow out");
        // Each cell is held for six steps, so 48 steps show the eight cells once, without
        // wrapping.
        sprite.SetFrame(i / 6);
        sprite.SetPosition(200 + 100 * t, 150, 0);
        sprite.SetScale(1 + t, 1 + t / 2);
        sprite.SetRotation(t);
        sprite.SetAlpha(0, 1 - t / 2);
        // The glow rises to 2 * 29 / 60, about 0.97, just before it is put out, so it does not
        // reach the upper limit of 1 that SetAlpha holds to.
        sprite.SetAlpha(1, i < 30 ? 2 * t : 0);
        sprite.Commit();
        sprite.Render();
        course.Frame(shaders.draws, frame);
        shaders.Flush();
    }
    course.Check();
}

// Pass 0 governs the whole sprite, and pass 1 is an extra that needs an alpha above zero. The
// steps build on each other, and the list of draws is cleared before each new count.
TEST_F(SpriteTest, PassAlphasAndBlends)
{
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 8, 8);
    sprite.Commit();
    sprite.Render();
    ASSERT_EQ(shaders.draws.size(), 1u) << "pass 1 is off by default";
    EXPECT_EQ(shaders.draws[0].texture, nullptr) << "no grid: untextured";
    EXPECT_EQ(shaders.draws[0].state, 3);

    sprite.SetColor(0xFF102030);
    sprite.SetAlpha(1, 0.5f);
    // No SetBlend was called for pass 1, so the glow preset is in place without it. After
    // ResetDefaults this blend is 0, as the test of copies checks.
    EXPECT_EQ(sprite.blend[1], Sprite::glowPreset);
    sprite.Commit();
    const SpriteInstance& instance = sprite.instances[0];
    ASSERT_GE(instance.firstVertex1, 0);
    EXPECT_EQ(Written(instance.firstVertex1).colour, 0x7F102030u);
    EXPECT_EQ(Written(instance.firstVertex0).colour, 0xFF102030u);
    shaders.draws.clear();
    sprite.Render();
    ASSERT_EQ(shaders.draws.size(), 2u);
    EXPECT_EQ(shaders.draws[1].state, Sprite::glowPreset);
    EXPECT_EQ(shaders.draws[1].firstVertex, instance.firstVertex1);

    shaders.draws.clear();
    // RenderPass draws just the pass it is given, so the caller decides the order; here the glow
    // goes first.
    sprite.RenderPass(1);
    sprite.RenderPass(0);
    ASSERT_EQ(shaders.draws.size(), 2u);
    EXPECT_EQ(shaders.draws[0].firstVertex, instance.firstVertex1);
    EXPECT_EQ(shaders.draws[1].firstVertex, instance.firstVertex0);

    // Pass 1 still has its alpha of 0.5 here, yet it loses its reservation too, because pass 0 is
    // at zero.
    sprite.SetAlpha(0, 0);
    sprite.Commit();
    shaders.draws.clear();
    sprite.Render();
    sprite.RenderPass(1);
    EXPECT_TRUE(shaders.draws.empty()) << "no alpha in pass 0: nothing at all";
    EXPECT_EQ(instance.firstVertex1, -1);

    // Alphas are held to the range 0 to 1: 1.5 becomes 1 and -1 becomes 0.
    sprite.SetAlpha(0, 1.5f);
    EXPECT_EQ(sprite.GetAlpha(0), 1);
    sprite.SetAlpha(1, -1);
    EXPECT_EQ(sprite.GetAlpha(1), 0);
    sprite.Commit();
    EXPECT_EQ(instance.firstVertex1, -1) << "no alpha in pass 1: no reservation";
    // Only passes 0 and 1 exist. Setters given another index change nothing, and GetAlpha returns
    // 0 for one.
    sprite.SetAlpha(2, 0.5f);
    sprite.SetBlend(2, 9);
    sprite.SetBlend(-1, 9);
    EXPECT_EQ(sprite.GetAlpha(5), 0);
    EXPECT_EQ(sprite.blend[0], 3);
    EXPECT_EQ(sprite.blend[1], Sprite::glowPreset);
}

TEST_F(SpriteTest, InstancesKeepTheirOwnReservationsUntilTheManagerFlushes)
{
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 8, 8);
    // Selecting an index past the end grows the list to reach it, so index 3 leaves four
    // instances, 0 to 3.
    sprite.SelectInstance(3);
    EXPECT_EQ(sprite.instances.count, 4);
    EXPECT_EQ(sprite.current, 3);
    sprite.SelectInstance(-1);
    EXPECT_EQ(sprite.instances.count, 4) << "a negative index is ignored";
    EXPECT_EQ(sprite.current, 3);

    for (std::int32_t i = 0; i < 2; ++i) {
        sprite.SelectInstance(i);
        sprite.SetPosition(static_cast<float>(10 * i), 0, 0);
        sprite.Commit();
    }
    // Each instance makes a request of its own, for the four vertices of one quad. Instances 2 and
    // 3 exist but ask for nothing, as they are not committed.
    ASSERT_EQ(shaders.requests.size(), 2u);
    EXPECT_EQ(shaders.requests[0].count, 4);
    EXPECT_EQ(shaders.requests[0].group, 4);
    EXPECT_EQ(Written(sprite.instances[1].firstVertex0).x, 10);

    sprite.SelectInstance(0);
    sprite.Commit();
    EXPECT_EQ(shaders.requests.size(), 2u) << "a valid reservation is used again";
    // The flush also empties the list of requests, so the count of 1 below is the new request
    // alone.
    shaders.Flush();
    sprite.Commit();
    EXPECT_EQ(shaders.requests.size(), 1u) << "after a flush Commit reserves again";

    shaders.draws.clear();
    // Instance 1 was not committed again after the flush, and Render still draws from the index it
    // kept. Render does not renew a reservation, so a caller has to commit after each flush.
    sprite.SelectInstance(1);
    sprite.Render();
    ASSERT_EQ(shaders.draws.size(), 1u);
    EXPECT_EQ(shaders.draws[0].firstVertex, sprite.instances[1].firstVertex0) << "Render draws the current instance";

    sprite.SelectInstance(2);
    shaders.draws.clear();
    sprite.Render();
    EXPECT_TRUE(shaders.draws.empty()) << "never committed";
}

TEST_F(SpriteTest, AFullVertexBufferWritesNothing)
{
    // Sprites are not handed a manager; those below write to this one, made after the fixture's.
    // Its four vertices are all taken by the first sprite's quad.
    RecordingShaderManager small;
    small.CreateVertexBuffers(1, 0, spriteVertexFormat, 4, 1);
    TexturedGrid grid(96, 32);
    Sprite first, second;
    first.SetImageRect(nullptr, 0, 0, 8, 8);
    first.Commit();
    // A width of 96 makes two slices, which need eight vertices, so the reservation fails and the
    // index is -1. Adding 4 for the second slice would give 3, the bottom-right corner of the
    // first sprite, whose x must still be 8.
    second.SetImage(&grid, true);
    second.Commit();
    EXPECT_EQ(second.instances[0].firstVertex0, -1);
    EXPECT_EQ(small.badWrites, 0);
    EXPECT_EQ(small.VertexAt<SpriteVertex>(1, 3).x, 8)
        << "the second slice of a failed reservation would land on the first sprite";
    second.Render();
    EXPECT_TRUE(small.draws.empty());
}

// At scale 2 the box is 128 x 64 around (100, 50), so it runs from 36 to 164 and from 18 to 82. A
// point on the left or top edge is inside and one on the right or bottom edge is not, so boxes
// side by side do not both claim a point.
TEST_F(SpriteTest, HitTestTakesTheLeftAndTopEdgesOnly)
{
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 64, 32);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetScale(2, 2);
    sprite.SetPosition(100, 50, 0);
    sprite.SetRotation(1); // ignored
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case& c : {Case{36, 50, true}, Case{164, 50, false}, Case{163.99f, 81.99f, true}, Case{100, 18, true},
                          Case{100, 82, false}, Case{35.99f, 50, false}})
        EXPECT_EQ(sprite.HitTest(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST_F(SpriteTest, ImageSetters)
{
    FakeTexture texture(256, 128);
    Sprite sprite;
    EXPECT_EQ(sprite.image.frameWidth, 1024);
    EXPECT_EQ(sprite.image.du, 1);

    // The rectangle is divided by the texture size: u = 64 / 256, v = 32 / 128 and du = 32 / 256.
    // The frame height is cut to a whole number, so 16.7 becomes 16.
    sprite.SetImageRect(&texture, 64, 32, 32, 16.7f);
    EXPECT_EQ(sprite.grid, nullptr) << "a plain texture is no grid";
    EXPECT_FLOAT_EQ(sprite.image.u, 0.25f);
    EXPECT_FLOAT_EQ(sprite.image.v, 0.25f);
    EXPECT_FLOAT_EQ(sprite.image.du, 0.125f);
    EXPECT_EQ(sprite.image.frameHeight, 16);

    // A frame other than 0 is set so that the reset to 0 by the next image setter shows.
    sprite.SetFrame(3);
    const FRect rect{0, 8, 20, 10};
    // With no texture to divide by, u goes to 0 and du and dv to 1, while v keeps the 0.25 of the
    // call before. The frame size is still taken from the rectangle.
    sprite.SetImageRectF(nullptr, &rect);
    EXPECT_EQ(sprite.image.u, 0);
    EXPECT_FLOAT_EQ(sprite.image.v, 0.25f) << "kept without a texture";
    EXPECT_EQ(sprite.image.du, 1);
    EXPECT_EQ(sprite.image.dv, 1);
    EXPECT_EQ(sprite.image.frameWidth, 20);
    EXPECT_EQ(sprite.frame, 0);

    TexturedGrid grid(64, 32);
    // The second argument decides whether the frame takes the grid's size: false keeps the width
    // of 20, true sets 64 x 32.
    sprite.SetImage(&grid, false);
    EXPECT_EQ(sprite.grid, &grid);
    EXPECT_EQ(sprite.image.frameWidth, 20);
    sprite.SetImage(&grid, true);
    EXPECT_EQ(sprite.image.frameWidth, 64);
    EXPECT_EQ(sprite.image.frameHeight, 32);

    Vector3 position;
    sprite.SetPosition(1, 2, 3);
    const Vector2 flat{4, 5};
    // The flat position replaces x and y and leaves z at 3.
    sprite.SetPositionV2(&flat);
    sprite.GetPosition(&position);
    EXPECT_EQ(position.x, 4);
    EXPECT_EQ(position.y, 5);
    EXPECT_EQ(position.z, 3);
}

// A sprite whose hook moves every quad and counts the passes it saw.
class HookedSprite : public Sprite {
public:
    std::vector<std::int32_t> passes;
    void OnVertices(std::int32_t pass, SpriteVertex quad[4]) override
    {
        // The hook is called once per quad, so a picture without a grid adds one entry for each
        // pass that is on.
        passes.push_back(pass);
        for (std::int32_t corner = 0; corner < 4; ++corner)
            quad[corner].x += 1000;
    }
};

TEST_F(SpriteTest, OnVerticesSeesEachQuadBeforeItIsWritten)
{
    HookedSprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 8, 8);
    sprite.SetAlpha(1, 1);
    sprite.Commit();
    EXPECT_EQ(sprite.passes, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(Written(sprite.instances[0].firstVertex0).x, 1000);
    EXPECT_EQ(Written(sprite.instances[0].firstVertex1).x, 1000);
}

// A replaced corner reaches the vertex buffer without another Commit. Pass and corner numbers out
// of range are clamped to the nearest valid one, not ignored as the alpha and blend setters do.
TEST_F(SpriteTest, SetVertexWritesIntoTheReservationAtOnce)
{
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 8, 8);
    sprite.Commit();
    const SpriteVertex moved{1, 2, 3, 0xFF00FF00u, 0.5f, 0.5f};
    sprite.SetVertex(0, 9, moved);
    EXPECT_EQ(Written(sprite.instances[0].firstVertex0 + 3).x, 1) << "the corner is clamped to 3";
    SpriteVertex kept;
    sprite.GetVertex(0, 3, &kept);
    EXPECT_EQ(kept.colour, 0xFF00FF00u);

    // Without a reservation there is nowhere to write, so the call must neither touch the buffer
    // nor change the kept quad. The read below, clamped to the same corner, would show x = 1
    // otherwise.
    sprite.SetVertex(1, 0, moved);
    EXPECT_EQ(shaders.badWrites, 0) << "pass 1 has no reservation";
    sprite.GetVertex(7, -2, &kept);
    EXPECT_EQ(kept.x, 0) << "pass 1, corner 0: untouched";
}

// A frame that lies in one slice of a wider picture, as a grid's cell does: the corners
// read and replaced are those of that slice's quad, not of the empty one after it.
TEST_F(SpriteTest, CornersOfAGridFrameAreThoseOfTheSliceItShowsIn)
{
    TexturedGrid grid(112, 32); // slices 64, 32 and 16 wide
    // A 16 wide frame from 8 lies in the first slice (0 to 64), and one from 72 to 88 lies in the
    // second (64 to 96). Both show their right edge at 100 + 16 = 116, wherever the slice begins
    // in the picture.
    for (const float left : {8.0f, 72.0f}) {
        SCOPED_TRACE(left);
        const std::int32_t slice = left < 64 ? 0 : 1;
        Sprite sprite;
        sprite.SetImage(&grid, true);
        sprite.SetSourceRect(left, 0, 16, 16);
        sprite.SetPosition(100, 0, 0);
        sprite.Commit();
        SpriteVertex corner;
        sprite.GetVertex(0, 3, &corner);
        EXPECT_EQ(corner.x, 116);
        EXPECT_EQ(corner.y, 16);

        const SpriteVertex moved{1, 2, 3, 0xFF00FF00u, 0.5f, 0.5f};
        sprite.SetVertex(0, 3, moved);
        const std::int32_t first = sprite.instances[0].firstVertex0;
        EXPECT_EQ(Written(first + 4 * slice + 3).x, 1);
        // The other slices' quads must stay as they were.
        for (std::int32_t other = 0; other < 3; ++other) {
            if (other != slice) {
                EXPECT_NE(Written(first + 4 * other + 3).x, 1) << "slice " << other;
            }
        }
    }
}

// A reservation belongs to the sprite that made it. If a copy took it over, both sprites would
// write to the same vertices, so the copy starts at -1 with no textures until its own Commit.
TEST_F(SpriteTest, CopiesTakeEverySettingButNoReservation)
{
    TexturedGrid grid(64, 32);
    Sprite source;
    source.SetImage(&grid, true);
    source.SetDepth(4);
    source.SetBlend(0, 2);
    source.SetAlpha(1, 0.25f);
    source.SetPosition(5, 6, 7);
    source.SetFlipY(true);
    source.SelectInstance(2);
    source.Commit();

    Sprite copy(source);
    EXPECT_EQ(copy.GetDepth(), 4);
    EXPECT_EQ(copy.grid, &grid);
    EXPECT_EQ(copy.blend[0], 2);
    EXPECT_EQ(copy.GetAlpha(1), 0.25f);
    EXPECT_TRUE(copy.flipY);
    EXPECT_EQ(copy.x, 5);
    EXPECT_EQ(copy.instances.count, 3);
    EXPECT_EQ(copy.current, 2);
    EXPECT_EQ(copy.instances[2].firstVertex0, -1);
    EXPECT_EQ(copy.instances[2].textures.count, 0);
    EXPECT_EQ(copy.instances[2].blend0, 2) << "instances keep their blends";
    // The kept quad is copied along with the settings, so corners can be read from the copy before
    // it is committed.
    SpriteVertex copied, original;
    copy.GetVertex(0, 3, &copied);
    source.GetVertex(0, 3, &original);
    EXPECT_EQ(copied.x, original.x);

    copy.ResetDefaults();
    EXPECT_EQ(copy.instances.count, 1);
    EXPECT_EQ(copy.current, 0);
    EXPECT_EQ(copy.grid, nullptr);
    EXPECT_EQ(copy.blend[1], 0);
    EXPECT_EQ(copy.x, 0);
}

class SpriteOnDevice : public DeviceTest {};

// Each commit happens while the vertex buffers are locked. The 64 vertices hold 16 quads, and 96
// indices are six for each of them.
TEST_F(SpriteOnDevice, SameTextureAndPresetMergeIntoOneDrawRecord)
{
    OpenDevice(16, 16);
    GameProcess::CreateRenderStates();
    shaders->CreateVertexBuffers(1, D3DLOCK_DISCARD, spriteVertexFormat, 64, 1);
    shaders->CreateIndexBuffer(96);
    shaders->LockVertexBuffers();
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 4, 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        sprite.SelectInstance(i);
        sprite.SetPosition(static_cast<float>(4 * i), 0, 0);
        // The first three quads share preset 3 and merge into one record of 3 * 2 = 6 primitives.
        // The fourth uses preset 8 and starts a record of its own.
        sprite.SetBlend(0, i < 3 ? 3 : 8);
        sprite.Commit();
        sprite.Render();
    }
    ASSERT_EQ(shaders->records.count, 2) << "a new record only where the preset changes";
    EXPECT_EQ(shaders->records[0].primitiveCount, 6);
    EXPECT_EQ(shaders->records[0].stateId, 3);
    EXPECT_EQ(shaders->records[1].stateId, 8);
    shaders->UnlockVertexBuffers();
    shaders->Flush();
}

// A picture the size of the screen, drawn centred the way the scenes draw their
// backdrops, covers the screen exactly at the size the device loads it.
TEST_F(SpriteOnDevice, AScreenSizedPictureDrawnCentredCoversTheScreen)
{
    constexpr int width = 1280;
    constexpr int height = 768;
    port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription(); // caps as reported
    // The desktop is set to the picture's size before the canvas is made from this adapter. The
    // check of the back buffer's size then confirms that the screen was not opened smaller.
    adapter.desktop.Width = width;
    adapter.desktop.Height = height;
    MakeCanvas(&adapter);
    OpenDevice(width, height);
    ASSERT_EQ(ReadBackBuffer().size(), static_cast<std::size_t>(width) * height);
    GameProcess::CreateRenderStates();
    shaders->CreateVertexBuffers(1, D3DLOCK_DISCARD, spriteVertexFormat, 64, 1);
    shaders->CreateIndexBuffer(96);

    // Quarters of red, green, blue and yellow; a 32-bit TGA, rows from the top.
    const DWORD quarters[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFF00}};
    TgaFixture tga;
    tga.width = width;
    tga.height = height;
    tga.descriptor = 0x28;
    tga.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // A 32-bit TGA stores blue, green, red, alpha, which is the byte order of an ARGB DWORD in
    // little-endian memory, so each colour can be copied whole.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(&tga.pixels[(static_cast<std::size_t>(y) * width + x) * 4],
                        &quarters[y < height / 2 ? 0 : 1][x < width / 2 ? 0 : 1], 4);
    const Bytes file = MakeTga(tga);
    TextureGridDX picture("backdrop");
    ASSERT_TRUE(picture.CreateFromFileInMemory(file.data(), static_cast<std::int32_t>(file.size()), 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED));

    ViewScreenInPixels(*shaders, width, height);

    ASSERT_TRUE(canvas->BeginScene());
    // Magenta is none of the four quarter colours, so a pixel the picture fails to cover stands
    // out.
    canvas->Clear(255, 0, 255);
    shaders->LockVertexBuffers();
    Sprite sprite;
    sprite.SetImage(&picture, true);
    sprite.SetAnchor(0.5f, 0.5f);
    // The left edge is 640 - 0.5 * 1280 = 0 and the top 384 - 0.5 * 768 = 0, so one picture pixel
    // should fall on each screen pixel.
    sprite.SetPosition(width / 2.0f, height / 2.0f, 0);
    sprite.Commit();
    sprite.Render();
    shaders->UnlockVertexBuffers();
    shaders->Flush();
    canvas->EndScene();

    const std::vector<DWORD> pixels = ReadBackBuffer();
    // The four corners show that the picture reaches every edge. The pixels (639, 383) and (640,
    // 384) touch at the centre and must be red and yellow, so a shift of one pixel either way
    // along the diagonal would show.
    const struct {
        int x, y;
        DWORD colour;
    } points[] = {{0, 0, quarters[0][0]},
                  {width - 1, 0, quarters[0][1]},
                  {0, height - 1, quarters[1][0]},
                  {width - 1, height - 1, quarters[1][1]},
                  {width / 2 - 1, height / 2 - 1, quarters[0][0]},
                  {width / 2, height / 2, quarters[1][1]},
                  {1270, 300, quarters[0][1]}};
    for (const auto& [x, y, colour] : points)
        EXPECT_TRUE(ColoursNear(colour, pixels[static_cast<std::size_t>(y) * width + x]))
            << "at " << x << ", " << y << ": " << std::hex << pixels[static_cast<std::size_t>(y) * width + x];
}

} // namespace
