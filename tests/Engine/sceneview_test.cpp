// A scene description shown through one shared sprite, and objects picked by their masks.
#include "Engine/sceneview.h"

#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"
#include "screensize.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/faketexture.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A scene of plain records; its object pointers are the records' addresses.
class FakeScene : public ISceneDescription {
public:
    std::vector<SceneObjectPlacement> objects;
    std::vector<SceneImageArt> images;

    std::int32_t GetObjectCount() override { return static_cast<std::int32_t>(objects.size()); }
    SceneObject* GetSceneObject(std::int32_t i) override { return reinterpret_cast<SceneObject*>(&objects[i]); }
    void GetPlacement(std::int32_t i, SceneObjectPlacement& out) override { out = objects[i]; }
    void GetImageArt(std::int32_t i, SceneImageArt& out) override { out = images[i]; }
};

// A 20 x 20 mask whose left half holds leftAlpha and right half rightAlpha.
std::unique_ptr<MaskResource> HalvesMask(std::uint8_t leftAlpha, std::uint8_t rightAlpha)
{
    auto mask = std::make_unique<MaskResource>("halves");
    for (std::int32_t row = 0; row < 20; ++row)
        for (std::int32_t column = 0; column < 20; ++column)
            mask->alpha.PushBack(column < 10 ? leftAlpha : rightAlpha);
    mask->rowWidth = 20;
    mask->width = mask->height = 20;
    mask->halfWidth = mask->halfHeight = 10;
    mask->count = 400;
    return mask;
}

class SceneViewTest : public testing::Test {
protected:
    ScreenSize screen{1280, 768};
    RecordingShaderManager shaders;
    FakeTexture square{20, 20};
    FakeScene scene;
    SceneView view;
    std::vector<std::unique_ptr<MaskResource>> masks;

    SceneViewTest() { shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 4096, 1); }

    // A 20 x 20 object with its top-left at (100, 100), so its centre is (110, 110),
    // whose mask is uniform unless given halves.
    std::int32_t AddObject(float z, std::uint8_t alpha, std::int32_t flags = 0, std::uint8_t rightAlpha = 0,
                           bool halves = false)
    {
        masks.push_back(HalvesMask(alpha, halves ? rightAlpha : alpha));
        scene.images.push_back({&square, &square, masks.back().get(), nullptr});
        SceneObjectPlacement object;
        object.flags = flags;
        object.imageIndex = static_cast<std::int32_t>(scene.images.size()) - 1;
        object.x = object.y = 100;
        object.z = z;
        scene.objects.push_back(object);
        return object.imageIndex;
    }

    std::vector<std::int32_t> Picked(float x, float y)
    {
        MemPodPool<SceneObject*> out;
        out.PushBack(nullptr); // replaced, not appended to
        view.Pick(x, y, out);
        std::vector<std::int32_t> indices;
        for (std::int32_t i = 0; i < out.count; ++i)
            indices.push_back(static_cast<std::int32_t>(reinterpret_cast<SceneObjectPlacement*>(out[i]) -
                                                        scene.objects.data()));
        return indices;
    }

    // The drawn quads: each draw's first vertex, its centre and its preset.
    struct DrawnQuad {
        std::int32_t state;
        float centreX, centreY;
        float width, height;
        std::uint32_t colour;
        bool flipped; // the left corners lie on the right
    };
    std::vector<DrawnQuad> Drawn()
    {
        std::vector<DrawnQuad> quads;
        for (const RecordingShaderManager::Draw& draw : shaders.draws) {
            const auto corner = [&](std::int32_t i) {
                return shaders.VertexAt<SpriteVertex>(sharedVertexKey, draw.firstVertex + i);
            };
            const SpriteVertex topLeft = corner(0), topRight = corner(1), bottomRight = corner(3);
            quads.push_back({draw.state, (topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2,
                             std::abs(topRight.x - topLeft.x), bottomRight.y - topLeft.y, topLeft.colour,
                             topLeft.x > topRight.x});
        }
        return quads;
    }

    void Show()
    {
        view.SetScene(&scene);
        view.Update(0.5f);
        view.Render();
    }
};

TEST_F(SceneViewTest, PickListsHitsNearestFirstAndCutsBehindTheOpaque)
{
    struct Object {
        float z;
        std::uint8_t alpha;
        std::int32_t flags = 0;
    };
    struct Case {
        const char* what;
        std::vector<Object> objects;
        std::vector<std::int32_t> picked;
    } cases[] = {
        {"an opaque nearer object hides the farther", {{2, 255}, {1, 255}}, {1}},
        {"a nearer object at 200 shows both, nearer first", {{2, 255}, {1, 200}}, {1, 0}},
        {"a nearer object at 235 cuts two farther hits", {{3, 255}, {1, 235}, {2, 100}}, {1}},
        {"an opaque object last cuts nothing", {{1, 200}, {2, 255}}, {0, 1}},
        {"an alpha of 234 cuts nothing", {{1, 234}, {2, 255}}, {0, 1}},
        {"equal depths keep the object order", {{1, 100}, {1, 90}}, {0, 1}},
        {"an alpha below 64 is no hit", {{1, 63}, {2, 64}}, {1}},
        {"a hidden object is no hit", {{1, 255, sceneViewHidden}, {2, 255}}, {1}},
    };
    for (const Case& c : cases) {
        scene = FakeScene{};
        masks.clear();
        for (const Object& object : c.objects)
            AddObject(object.z, object.alpha, object.flags);
        view.SetScene(&scene);
        EXPECT_EQ(Picked(110, 110), c.picked) << c.what;
    }
}

TEST_F(SceneViewTest, PickSamplesABlockAroundThePoint)
{
    AddObject(1, 255);
    view.SetScene(&scene);
    // The mask covers x 100 to 119; samples reach 3 left and 2 right of the point.
    EXPECT_EQ(Picked(97, 110), (std::vector<std::int32_t>{}));
    EXPECT_EQ(Picked(98, 110), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Picked(122, 110), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Picked(123, 110), (std::vector<std::int32_t>{}));
    view.SetOffset(50, 0);
    EXPECT_EQ(Picked(160, 110), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Picked(110, 110), (std::vector<std::int32_t>{}));
    view.SetScene(nullptr);
    EXPECT_EQ(Picked(110, 110), (std::vector<std::int32_t>{}));
}

TEST_F(SceneViewTest, PickFlipsTheMaskAsTheSpriteIsDrawn)
{
    // Only the left half is solid: the samples around x 104 reach it, those around 116 do not.
    AddObject(1, 255, 0, 0, true);
    view.SetScene(&scene);
    EXPECT_EQ(Picked(104, 110), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Picked(116, 110), (std::vector<std::int32_t>{}));

    scene.objects[0].flags = sceneViewFlipped;
    EXPECT_EQ(Picked(104, 110), (std::vector<std::int32_t>{}));
    EXPECT_EQ(Picked(116, 110), (std::vector<std::int32_t>{0}));

    // Mirrored, the centre lies at 1280 - 110 and a flipped object is drawn unflipped.
    view.mirror = true;
    EXPECT_EQ(Picked(1170 - 6, 110), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Picked(1170 + 6, 110), (std::vector<std::int32_t>{}));

    // The alternate image has its own mask.
    view.mirror = false;
    scene.objects[0].flags = sceneViewAlternateImage;
    EXPECT_EQ(Picked(104, 110), (std::vector<std::int32_t>{}));
    scene.images[0].alternateMask = masks[0].get();
    EXPECT_EQ(Picked(104, 110), (std::vector<std::int32_t>{0}));
    scene.images[0].alternateTexture = nullptr;
    EXPECT_EQ(Picked(104, 110), (std::vector<std::int32_t>{}));
}

TEST_F(SceneViewTest, PickThroughTheCameraSkipsWhatLiesAtOrBehindTheEye)
{
    AddObject(0, 255);
    AddObject(-5, 255);
    AddObject(640, 255); // one unit is one pixel: the centre moves by half the screen
    AddObject(1280, 255); // half the size
    view.SetScene(&scene);
    view.project = true;
    EXPECT_EQ(Picked(110, 110), (std::vector<std::int32_t>{}));
    EXPECT_EQ(Picked(110 + 640, 110 + 384), (std::vector<std::int32_t>{2}));
    // The far object's mask is halved too: it covers x 690 to 699 around 695.
    EXPECT_EQ(Picked(702, 55 + 384), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(Picked(703, 55 + 384), (std::vector<std::int32_t>{}));
}

TEST_F(SceneViewTest, UpdatePlacesEachObjectAndDrawsFarthestFirst)
{
    AddObject(5, 255);
    AddObject(1, 255);
    AddObject(3, 255);
    scene.objects[0].x = 0;
    scene.objects[2].scaleX = 2; // centre x 100 + 20 x 2 / 2
    scene.objects[2].rotation = 0.25f;
    Show();

    const std::vector<DrawnQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].centreX, 10.0f); // z 5
    EXPECT_EQ(quads[1].centreX, 120.0f); // z 3
    EXPECT_EQ(quads[2].centreX, 110.0f); // z 1
    EXPECT_EQ(quads[2].centreY, 110.0f);
    EXPECT_EQ(quads[2].width, 20.0f);
    for (const DrawnQuad& quad : quads) {
        EXPECT_EQ(quad.state, 3);
        EXPECT_EQ(quad.colour, 0xFFFF0000u);
    }
    EXPECT_EQ(view.clock, 0.5f);
    EXPECT_EQ(view.spriteLayers[2].GetDepth(), -3.0f);
}

TEST_F(SceneViewTest, UpdateMirrorsProjectsAndFades)
{
    AddObject(640, 255);  // scale 1: no fade
    AddObject(320, 255);  // scale 2: alpha x (1 - 1 / 25)
    AddObject(1280, 255, sceneViewFlipped); // scale 0.5
    view.SetScene(&scene);
    view.project = true;
    view.Update(0);
    view.Render();
    std::vector<DrawnQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].centreX, 640 + 110 * 0.5f); // farthest first
    EXPECT_EQ(quads[0].width, 10.0f);
    EXPECT_EQ(quads[0].colour >> 24, 255u);
    EXPECT_TRUE(quads[0].flipped);
    EXPECT_EQ(quads[1].centreX, 640 + 110.0f);
    EXPECT_EQ(quads[1].colour >> 24, 255u);
    EXPECT_EQ(quads[2].centreX, 640 + 220.0f);
    EXPECT_EQ(quads[2].centreY, 384 + 220.0f);
    EXPECT_EQ(quads[2].width, 40.0f);
    EXPECT_EQ(quads[2].colour >> 24, static_cast<std::uint32_t>(0.96f * 255));

    // Mirrored: x from the right edge, and the flip of each object turns over.
    shaders.Flush();
    view.project = false;
    view.mirror = true;
    view.Update(0);
    view.Render();
    quads = Drawn();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].centreX, 1280 - 110.0f);
    EXPECT_FALSE(quads[0].flipped);
    EXPECT_TRUE(quads[2].flipped);
}

TEST_F(SceneViewTest, UpdateBlendsMarksHighlightsAndSilhouettes)
{
    AddObject(4, 255);                       // plain
    AddObject(3, 255, sceneViewMarked);      // mark pass at 0.5
    AddObject(2, 255, sceneViewSilhouette);  // blend 6, colour kept red under a highlight
    AddObject(1, 255, sceneViewHidden);      // drawn with alpha 0: nothing
    scene.images.push_back({nullptr, nullptr, nullptr, nullptr});
    scene.objects.push_back(scene.objects[0]);
    scene.objects.back().imageIndex = 4; // no texture: skipped
    view.SetScene(&scene);
    view.alphaScale = 0.5f;
    view.Update(0);
    view.Render();

    std::vector<DrawnQuad> quads = Drawn();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].state, 3);
    EXPECT_EQ(quads[0].colour, 0x7FFF0000u);
    EXPECT_EQ(quads[1].state, 3); // the marked object: pass 0, then its mark
    EXPECT_EQ(quads[2].state, 6);
    EXPECT_EQ(quads[2].colour, 0x3FFF0000u); // 0.5 x 0.5
    EXPECT_EQ(quads[3].state, 6);
    EXPECT_EQ(quads[3].colour, 0x7FFF0000u);
    EXPECT_FALSE(view.spriteLayers[4].IsVisible());

    // A highlight whose centre lies on the first object: a full mark there, grey colour,
    // for one Update only.
    shaders.Flush();
    view.alphaScale = 1;
    view.highlight = true;
    view.highlightCentreX = view.highlightCentreY = 110;
    view.highlightRadius = 100;
    view.Update(0);
    view.Render();
    quads = Drawn();
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[0].colour, 0xFFEDEDEDu);
    EXPECT_EQ(quads[1].state, 6);
    EXPECT_EQ(quads[1].colour >> 24, static_cast<std::uint32_t>(0.75f * 255));
    EXPECT_EQ(quads[4].colour, 0xFFFF0000u); // the silhouette
    EXPECT_FALSE(view.highlight);

    // Not enabled: the layers stay hidden.
    shaders.Flush();
    view.enabled = false;
    view.Update(0);
    view.Render();
    EXPECT_TRUE(shaders.draws.empty());
}

// Three objects, each a sprite layer of the shared sprite, drawn farthest first: a rock, a
// marked bush (its mark a second pass at half alpha) and a tree. The tree is hidden, the
// view highlights around the rock, moves, projects through the camera, mirrors the scene
// and fades.
TEST_F(SceneViewTest, DrawsItsCourse)
{
    ResourceLoader loader;
    const struct {
        const char* picture;
        float x, y, z;
        std::int32_t flags;
    } objects[] = {{"test.rock", 200, 300, 1280, 0},
                   {"test.bush", 260, 330, 960, sceneViewMarked},
                   {"test.tree", 320, 280, 640, 0}};
    for (const auto& object : objects) {
        scene.images.push_back({AddFakeGrid(loader, object.picture, 100, 80), nullptr, nullptr, nullptr});
        SceneObjectPlacement placement;
        placement.flags = object.flags;
        placement.imageIndex = static_cast<std::int32_t>(scene.images.size()) - 1;
        placement.x = object.x;
        placement.y = object.y;
        placement.z = object.z;
        scene.objects.push_back(placement);
    }
    view.SetScene(&scene);
    DrawCourse course(shaders, "Engine/records/sceneview.draws", "SceneView SpriteLayer");
    constexpr float frame = 1.0f / 60;
    for (int i = 0; i < 84; ++i) {
        if (i == 12) {
            course.Note("tree hidden");
            scene.objects[2].flags |= sceneViewHidden;
        } else if (i == 36) {
            course.Note("offset (30, -20)");
            view.SetOffset(30, -20);
        } else if (i == 48) {
            course.Note("through the camera");
            view.project = true;
        } else if (i == 60) {
            course.Note("mirrored");
            view.mirror = true;
        } else if (i == 72) {
            course.Note("alpha scale 0.5");
            view.alphaScale = 0.5f;
        }
        if (i == 24)
            course.Note("highlight of radius 100 around the rock");
        if (i >= 24 && i < 36) {
            view.highlight = true;
            view.highlightCentreX = 250;
            view.highlightCentreY = 340;
            view.highlightRadius = 100;
        }
        view.Update(frame);
        view.Render();
        course.Frame(shaders.draws, frame);
        shaders.Flush();
    }
    course.Check();
}

} // namespace
