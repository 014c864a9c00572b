// Every close-up of the demo opened as the game opens it, from its place in the navigation
// scene: what its pictures and moving parts draw lies inside the window, clear of the
// window's frame and of its close button (pointed at, its glow lit). A window's back wall
// may run under the frame in its plain ground colour, and nothing else may.
#include "content/demoscenes.h"
#include "content/drawntexels.h"
#include "content/inks.h"
#include "Game/core/gamerecords.h"
#include "Game/core/inputblock.h"
#include "Game/director/actionzoom.h"
#include "Game/scenes/scenenav.h"
#include "support/drawnpictures.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// A pixel of a picture where a draw put it: whether it shows, and whether it is the
// picture's plain ground (the opaque colour of its top-left pixel).
struct PlacedTexel {
    int x, y;
    bool opaque, ground;
};

// Calls visit with every screen pixel one of the draw's quads covers, unless drawn clear.
template <typename Visit>
void ForEachPlacedTexel(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw, Visit visit)
{
    const ReferencePicture* picture = DrawnPictureOf(draw);
    ASSERT_TRUE(picture) << "a close-up's piece without a picture";
    const std::uint8_t* corner = picture->rgba.data();
    ForEachDrawnTexel(shader, draw, [&](const DrawnTexel& drawn) {
        if (drawn.alpha <= 0)
            return;
        const std::uint8_t* pixel = drawn.texel;
        const bool ground = corner[3] == 255 && pixel[3] == 255 && std::equal(pixel, pixel + 3, corner);
        visit(PlacedTexel{drawn.x, drawn.y, pixel[3] > 0, ground});
    });
}

class DemoZooms : public DemoScenes {
protected:
    SceneNav nav;
    GameState* game = nullptr;
    std::int32_t zoomsOpened = 0;  // looked at, as first opened
    std::int32_t zoomsDefined = 0; // close-ups the definitions hold

    void SetUp() override
    {
        DemoScenes::SetUp();
        DrawOnTheWholeScreen();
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
        for (std::int32_t i = 0; i < game->scenes.count; ++i)
            zoomsDefined += game->scenes[i].kind == sceneKindZoom ? 1 : 0;
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            const SceneInfo& place = game->scenes[i];
            if (place.kind != sceneKindNavigation)
                continue;
            for (std::int32_t k = 0; k < place.links.count; ++k) {
                const SceneInfo* zoom = game->FindScene(place.links[k].name);
                if (!zoom || zoom->kind != sceneKindZoom)
                    continue;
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
        if (done == 0)
            ++zoomsOpened;

        // The frame and the close button, as drawn.
        std::vector<bool> framed(drawnScreenWidth * drawnScreenHeight, false);
        shader.draws.clear();
        zoom->border.Render();
        ASSERT_FALSE(shader.draws.empty()) << "the frame draws";
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            ForEachPlacedTexel(shader, draw, [&framed](const PlacedTexel& p) {
                if (p.opaque)
                    framed[static_cast<std::size_t>(p.y * drawnScreenWidth + p.x)] = true;
            });

        // The window's own layers, each picture's pixels under the frame or out of the window.
        std::map<std::string, Strays> astray;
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
                    if (!p.opaque || p.ground || !(outside || framed[static_cast<std::size_t>(p.y * drawnScreenWidth + p.x)]))
                        return;
                    astray[PictureOf(draw)].Take(p.x, p.y);
                });
        }
        shader.Flush();
        for (const auto& [picture, lost] : astray)
            ADD_FAILURE() << where << ": \"" << picture << "\" puts " << lost
                          << " under the frame or out of the window (window " << window.x << "," << window.y << " "
                          << window.width << "x" << window.height << ")";
    }
};

TEST_F(DemoZooms, EveryCloseUpKeepsItsPiecesInsideItsWindow)
{
    ExpectEveryZoomInsideItsWindow("standard", 0);
    ExpectEveryZoomInsideItsWindow("bonus", 1);
    EXPECT_GT(zoomsDefined, 0);
    EXPECT_EQ(zoomsOpened, zoomsDefined) << "a close-up no place opens";
}

} // namespace
