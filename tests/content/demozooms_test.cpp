// Every close-up of the demo opened as the game opens it, from its place in the navigation
// scene: what its pictures and moving parts draw lies inside the window, clear of the
// window's frame and of its close button (pointed at, its glow lit). A window's back wall
// may run under the frame in its plain ground colour, and nothing else may.
#include "content/demoscenes.h"
#include "content/demotestbed.h"
#include "content/inks.h"
#include "Engine/spritevertex.h"
#include "Game/core/gamerecords.h"
#include "Game/core/inputblock.h"
#include "Game/director/actionzoom.h"
#include "Game/scenes/scenenav.h"
#include "Strevan/Common/xmlnode.h"
#include "support/drawnpictures.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int zoomScreenWidth = 1280;
constexpr int zoomScreenHeight = 768;

// The file the resource index names for the resource; "" when none lists it.
std::string ZoomPicturePath(const XmlNode& group, const std::string& name)
{
    for (std::int32_t i = 0; i < group.GetChildCount(); ++i) {
        const XmlNode& child = *group.GetChild(i);
        const char16_t* listed = child.GetAttribute(u"name");
        if (listed && Narrow(listed) == name) {
            const char16_t* path = child.GetAttribute(u"path");
            return path ? Narrow(path) : "";
        }
        if (std::string found = ZoomPicturePath(child, name); !found.empty())
            return found;
    }
    return "";
}

// A pixel of a picture where a draw put it: the texel's opacity and whether it is the
// picture's plain ground (the opaque colour of its top-left pixel).
struct PlacedTexel {
    int x, y;
    bool opaque, ground;
};

// Calls visit with every screen pixel whose centre one of the draws' quads covers, and
// the texel of the draw's picture the quad puts there. A quad drawn fully clear is skipped.
template <typename Visit>
void ForEachPlacedTexel(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw, Visit visit)
{
    const std::string path = ZoomPicturePath(*GetResourceIndex().FindPath(u"Resources"), PictureOf(draw));
    const ReferencePicture& picture = MediaPicture(path);
    ASSERT_FALSE(picture.rgba.empty()) << "no picture for \"" << PictureOf(draw) << "\"";
    const auto texel = [&picture](int x, int y) {
        return &picture.rgba[static_cast<std::size_t>((y * picture.width + x) * 4)];
    };
    const std::uint8_t* corner = texel(0, 0);
    for (std::int32_t first = 0; first + 4 <= draw.primitiveCount + 2; first += 4) {
        std::array<SpriteVertex, 4> v;
        for (std::int32_t i = 0; i < 4; ++i)
            v[i] = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + first + i);
        if (std::all_of(v.begin(), v.end(), [](const SpriteVertex& c) { return (c.colour >> 24) == 0; }))
            continue;
        // The quad is a parallelogram: v[0] and the two corners next to it span it.
        std::array<int, 3> others{1, 2, 3};
        const auto distance = [&v](int i) { return std::hypot(v[i].x - v[0].x, v[i].y - v[0].y); };
        std::sort(others.begin(), others.end(), [&](int a, int b) { return distance(a) < distance(b); });
        const SpriteVertex &a = v[others[0]], &b = v[others[1]];
        const float ax = a.x - v[0].x, ay = a.y - v[0].y, bx = b.x - v[0].x, by = b.y - v[0].y;
        const float det = ax * by - ay * bx;
        if (std::fabs(det) < 1e-6f)
            continue;
        float left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
        for (const SpriteVertex& c : v) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            top = std::min(top, c.y);
            bottom = std::max(bottom, c.y);
        }
        for (int y = std::max(0, static_cast<int>(top)); y < std::min(zoomScreenHeight, static_cast<int>(bottom) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(left)); x < std::min(zoomScreenWidth, static_cast<int>(right) + 1); ++x) {
                const float px = x + 0.5f - v[0].x, py = y + 0.5f - v[0].y;
                const float s = (px * by - py * bx) / det, t = (ax * py - ay * px) / det;
                if (s < 0 || s >= 1 || t < 0 || t >= 1)
                    continue;
                const float u = v[0].u + s * (a.u - v[0].u) + t * (b.u - v[0].u);
                const float w = v[0].v + s * (a.v - v[0].v) + t * (b.v - v[0].v);
                const int tx = std::clamp(static_cast<int>(u * picture.width), 0, picture.width - 1);
                const int ty = std::clamp(static_cast<int>(w * picture.height), 0, picture.height - 1);
                const std::uint8_t* pixel = texel(tx, ty);
                const bool ground = corner[3] == 255 && pixel[3] == 255 && std::equal(pixel, pixel + 3, corner);
                visit(PlacedTexel{x, y, pixel[3] > 0, ground});
            }
    }
}

// Where a picture of a close-up went astray: how many of its pixels, and round which box.
struct Astray {
    int pixels = 0;
    Extent box{};
};

class DemoZooms : public DemoScenes {
protected:
    SceneNav nav;
    GameState* game = nullptr;
    std::int32_t zoomsOpened = 0;

    void SetUp() override
    {
        DemoScenes::SetUp();
        ScreenSizes::Set(zoomScreenWidth, zoomScreenHeight, zoomScreenWidth, zoomScreenHeight);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
    }

    void TearDown() override
    {
        nav.SceneExit();
        DemoScenes::TearDown();
    }

    // Every close-up of the mode's places, as first opened and with all but its last
    // interaction done (the gauge's needle shows then, the pedestal's eye wakes).
    void ExpectEveryZoomInsideItsWindow(const char* mode, std::int32_t modeIndex)
    {
        GetCurrentProfile()->SetMode(modeIndex);
        game = &GetGameStateOfMode(modeIndex);
        ASSERT_NO_THROW(game->LoadDefinition(mode));
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            const SceneInfo& place = game->scenes[i];
            if (place.kind != sceneKindNavigation)
                continue;
            for (std::int32_t k = 0; k < place.links.count; ++k) {
                const SceneInfo* zoom = game->FindScene(place.links[k].name);
                if (!zoom || zoom->kind != sceneKindZoom)
                    continue;
                ++zoomsOpened;
                ExpectInsideItsWindow(place, *zoom, 0);
                if (zoom->interactions.count > 1)
                    ExpectInsideItsWindow(place, *zoom, zoom->interactions.count - 1);
            }
        }
    }

private:
    void ExpectInsideItsWindow(const SceneInfo& place, const SceneInfo& zoomScene, std::int32_t done)
    {
        const std::string where = Narrow(zoomScene.name) + " with " + std::to_string(done) + " done";
        SCOPED_TRACE(where);
        nav.SceneExit();
        LoadGroupOf(place);
        PostSceneRequest(SceneRef());
        game->Reset();
        for (std::int32_t i = 0; i < done; ++i)
            game->InteractionComplete(zoomScene.name, zoomScene.interactions[i].name);
        game->NextLocation(place.name);
        nav.SceneEnter();
        ASSERT_EQ(nav.location, &place);
        Action_Zoom* zoom = nullptr;
        for (const auto& action : nav.actions)
            if (auto* candidate = dynamic_cast<Action_Zoom*>(action.get());
                candidate && candidate->IsActive() && candidate->GetSceneName().Equals(zoomScene.name.data))
                zoom = candidate;
        ASSERT_NE(zoom, nullptr) << "no action opens it";
        shader.Flush();
        zoom->ToggleZoom(0);
        // The pointer on the close button, which sits centred on the window's foot.
        const FRect window = zoom->GetWindowRect();
        const int buttonX = static_cast<int>(window.x + window.width / 2);
        const int buttonY = static_cast<int>(window.y + window.height + 3);
        constexpr int openingFrames = 30;
        for (int i = 0; i < openingFrames; ++i) {
            if (i > 0)
                shader.Flush();
            Frame(nav, buttonX, buttonY);
            CountDownInputBlock();
        }
        ASSERT_EQ(zoom->windowAlpha, 1) << "the window is open";

        // The frame and the close button, as drawn.
        std::vector<bool> framed(zoomScreenWidth * zoomScreenHeight, false);
        shader.draws.clear();
        zoom->border.Render();
        ASSERT_FALSE(shader.draws.empty()) << "the frame draws";
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            ForEachPlacedTexel(shader, draw, [&framed](const PlacedTexel& p) {
                if (p.opaque)
                    framed[static_cast<std::size_t>(p.y * zoomScreenWidth + p.x)] = true;
            });

        // The window's own layers, each picture's pixels under the frame or out of the window.
        std::map<std::string, Astray> astray;
        const LayerManager& layers = zoom->zoomLayer;
        for (std::int32_t i = layers.layers.head; i != -1; i = layers.layers.node(i).next) {
            RenderLayer* layer = layers.layers[i];
            if (layer == &zoom->border || !layer->IsVisible())
                continue;
            shader.draws.clear();
            layer->Render();
            for (const RecordingShaderManager::Draw& draw : shader.draws)
                ForEachPlacedTexel(shader, draw, [&](const PlacedTexel& p) {
                    const bool outside = p.x < window.x || p.x >= window.x + window.width || p.y < window.y ||
                                         p.y >= window.y + window.height;
                    if (!p.opaque || p.ground || !(outside || framed[static_cast<std::size_t>(p.y * zoomScreenWidth + p.x)]))
                        return;
                    Astray& picture = astray[PictureOf(draw)];
                    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
                    picture.box = picture.pixels++ == 0 ? Extent{x, y, x + 1, y + 1}
                                                        : Extent{std::min(picture.box.left, x), std::min(picture.box.top, y),
                                                                 std::max(picture.box.right, x + 1),
                                                                 std::max(picture.box.bottom, y + 1)};
                });
        }
        shader.Flush();
        for (const auto& [picture, lost] : astray)
            ADD_FAILURE() << where << ": \"" << picture << "\" puts " << lost.pixels
                          << " pixels under the frame or out of the window, within " << lost.box << " (window "
                          << window.x << "," << window.y << " " << window.width << "x" << window.height << ")";
    }
};

TEST_F(DemoZooms, EveryCloseUpKeepsItsPiecesInsideItsWindow)
{
    ExpectEveryZoomInsideItsWindow("standard", 0);
    ExpectEveryZoomInsideItsWindow("bonus", 1);
    EXPECT_GT(zoomsOpened, 0);
}

} // namespace
