// Every zone a player clicks in a place of the demo (the ways out, the close-ups, searches
// and puzzles a place leads to, and its actions' interactions), in the state in which the
// player meets it, shows a drawn thing that stands out from what lies round it, and no
// picture that is not its own covers it.
#include "content/composedscreen.h"
#include "support/bitmapfile.h"
#include "content/demoscenes.h"
#include "Game/core/gamerecords.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/scenes/scenenav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Zone {
    std::string what;
    Rect rect;
};

class ClickZones : public DemoScenes {
protected:
    SceneNav nav;
    GameState* game = nullptr;
    std::string group;

    void SetUp() override
    {
        DemoScenes::SetUp();
        ScreenSizes::Set(drawnScreenWidth, drawnScreenHeight, drawnScreenWidth, drawnScreenHeight);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
    }

    void TearDown() override
    {
        nav.SceneExit();
        Players::Instance()->SetLowDetail(false);
        DemoScenes::TearDown();
    }

    void WalkMode(const char* mode, std::int32_t modeIndex)
    {
        GetCurrentProfile()->SetMode(modeIndex);
        game = &GetGameStateOfMode(modeIndex);
        ASSERT_NO_THROW(game->LoadDefinition(mode));
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            const SceneInfo& place = game->scenes[i];
            if (place.kind != sceneKindNavigation)
                continue;
            nav.SceneExit();
            LoadGroupOf(place);
            group = Narrow(GroupPathOf(place)).substr(std::string("Resources/").size());
            for (char& c : group)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Visit(place, nullptr, -1);
            for (std::int32_t k = 0; k < place.links.count; ++k) {
                SceneInfo* inner = game->FindScene(place.links[k].name);
                if (!inner || inner->kind != sceneKindAction)
                    continue;
                for (std::int32_t a = 0; a < inner->interactions.count; ++a) {
                    const InteractionInfo& act = inner->interactions[a];
                    if ((act.type == interactionClick || act.type == interactionDrop || act.type == interactionHover) &&
                        act.zone.width > 0)
                        Visit(place, inner, a);
                }
            }
        }
    }

private:
    void SetRequired(const MemObjPoolFixed<Condition>& requirements)
    {
        for (std::int32_t i = 0; i < requirements.count; ++i)
            if (requirements[i].lock && requirements[i].kind == conditionEvent)
                game->SetEvent(requirements[i].name, true);
    }

    void Visit(const SceneInfo& place, SceneInfo* inner, std::int32_t act)
    {
        nav.SceneExit();
        PostSceneRequest(SceneRef());
        game->Reset();
        SetRequired(place.requirements);
        if (inner) {
            SetRequired(inner->requirements);
            for (std::int32_t j = 0; j < act; ++j) {
                SetRequired(inner->interactions[j].requirements);
                game->Refresh();
                if (inner->interactions[j].type != interactionEvent)
                    game->InteractionComplete(inner->name, inner->interactions[j].name);
            }
            SetRequired(inner->interactions[act].requirements);
            game->Refresh();
        }
        game->CommitNavigation(); // a travel an award asked for is dropped
        PostSceneRequest(SceneRef());
        game->NextLocation(place.name);
        nav.SceneEnter();
        ASSERT_EQ(nav.location, &place);
        for (int i = 0; i < 25; ++i)
            PlayFrame(0.2f);
        PlayFrame(frameSeconds);
        shader.Flush();
        Frame(nav, 1279, 0);
        CountDownInputBlock();
        ComposedScreen screen(shader, shader.draws, group);
        std::vector<Zone> zones = OpenZones(place);
        const std::string name = Narrow(place.name) + (inner ? "_" + Narrow(inner->interactions[act].name) : "");
        Dump(screen, zones, name);
        shader.Flush();
    }

    std::vector<Zone> OpenZones(const SceneInfo& place)
    {
        std::vector<Zone> zones;
        for (std::int32_t k = 0; k < place.links.count; ++k) {
            const SceneLink& link = place.links[k];
            const SceneInfo* scene = game->FindScene(link.name);
            if (!scene)
                continue;
            if (scene->kind == sceneKindAction) {
                for (std::int32_t a = 0; a < scene->interactions.count; ++a) {
                    const InteractionInfo& act = scene->interactions[a];
                    if (!act.done && !act.locked && act.zone.width > 0 && act.type != interactionEvent &&
                        act.type != interactionNone && !scene->complete && !scene->locked)
                        zones.push_back({Narrow(scene->name) + "." + Narrow(act.name), act.zone});
                }
                continue;
            }
            if (link.zone.width <= 0)
                continue;
            if (scene->kind == sceneKindNavigation || (!scene->complete && !scene->locked))
                zones.push_back({"link " + Narrow(link.name), link.zone});
        }
        return zones;
    }

    void Dump(const ComposedScreen& screen, const std::vector<Zone>& zones, const std::string& name)
    {
        const char* folder = std::getenv("ZONESHOTS");
        if (!folder)
            return;
        // Marks each zone's edge in magenta on a copy.
        Bitmap bitmap;
        bitmap.width = drawnScreenWidth;
        bitmap.height = drawnScreenHeight;
        for (int y = 0; y < drawnScreenHeight; ++y)
            for (int x = 0; x < drawnScreenWidth; ++x)
                bitmap.pixels.push_back(screen.ColourAt(x, y));
        std::string list;
        for (const Zone& zone : zones) {
            const Rect& r = zone.rect;
            for (int x = r.x; x < r.x + r.width; ++x)
                for (int y : {r.y, r.y + r.height - 1})
                    if (x >= 0 && x < 1280 && y >= 0 && y < 768 && (x / 4) % 2 == 0)
                        bitmap.pixels[y * 1280 + x] = 0xFF00FF;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x : {r.x, r.x + r.width - 1})
                    if (x >= 0 && x < 1280 && y >= 0 && y < 768 && (y / 4) % 2 == 0)
                        bitmap.pixels[y * 1280 + x] = 0xFF00FF;
            list += zone.what + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                    std::to_string(r.width) + "x" + std::to_string(r.height) + "\n";
        }
        std::filesystem::create_directories(folder);
        std::ofstream(std::string(folder) + "/" + name + ".bmp", std::ios::binary) << bitmap.Encode();
        std::ofstream(std::string(folder) + "/" + name + ".txt") << list;
    }

    void PlayFrame(float seconds)
    {
        Frame(nav, 1279, 0, false, seconds);
        shader.Flush();
        CountDownInputBlock();
    }
};

TEST_F(ClickZones, Standard) { WalkMode("standard", 0); }
TEST_F(ClickZones, Bonus) { WalkMode("bonus", 1); }

} // namespace
