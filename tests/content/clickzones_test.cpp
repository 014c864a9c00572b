// Every zone a player clicks in the demo, in the state in which the player meets it, shows
// a drawn thing that stands out from what lies round it, and no picture that is not its own
// covers it: the ways out of each place and the close-ups, searches and puzzles it leads
// to, its actions' interactions, the interactions of its close-ups inside their windows and
// those of the puzzles on their boards. Each state is the game's own, reached as a player
// reaches it: the interactions before a zone's own done, and what it waits for set.
//
// With ZONESHOTS=<folder> in the environment every state's screen is written there as a
// BMP file with its zones outlined, for a reader to look at.
#include "content/composedscreen.h"
#include "content/demoscenes.h"
#include "Game/core/gamerecords.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/director/actionzoom.h"
#include "Game/scenes/puzzlescene.h"
#include "Game/scenes/scenenav.h"
#include "support/bitmapfile.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// How far round a zone its surroundings are taken.
constexpr int ringWidth = 12;
// A colour that covers this share of the surroundings is what lies round the zone.
constexpr double surroundingShare = 0.2;
// A pixel stands out when each of those colours lies this far from it in some channel.
constexpr int standingOut = 24;
// A zone shows a thing when this share of it stands out.
constexpr double shownShare = 0.1;
// A picture not the zone's own covers it when it lies on top over this share of it.
constexpr double coveredShare = 0.2;
// A picture is a zone's own when this share of its box lies in the zone (with a margin).
constexpr double ownShare = 0.5;
constexpr int ownMargin = 16;

// Zones the game shows otherwise by design, by their scene and interaction (a name ending
// in '*' stands for every one that begins so), and why.
struct ShownOtherwise {
    const char* zone;
    bool drawnAlone; // whether the zone must still show a thing of its own that stands out
    const char* why;
};
const ShownOtherwise shownOtherwise[] = {
    {"forest_fog.Brazier*", false,
     "the forest's fog hides its braziers until the flame the player holds clears it round the pointer"},
    {"guardian_stone.SetStone", true, "the guardian demon's eye, a part of the whole demon its battle draws"},
};

const ShownOtherwise* ShownOtherwiseBy(const std::string& zone)
{
    for (const ShownOtherwise& by : shownOtherwise) {
        const std::string name = by.zone;
        if (name.ends_with('*') ? zone.rfind(name.substr(0, name.size() - 1), 0) == 0 : zone == name)
            return &by;
    }
    return nullptr;
}

// A zone a player clicks, where it lies on the screen.
struct ClickZone {
    std::string what;
    PixelBox box;
};

PixelBox Grown(const PixelBox& box, int by)
{
    return {std::max(box.left - by, 0), std::max(box.top - by, 0), std::min(box.right + by, drawnScreenWidth),
            std::min(box.bottom + by, drawnScreenHeight)};
}

int Area(const PixelBox& box) { return std::max(box.right - box.left, 0) * std::max(box.bottom - box.top, 0); }

PixelBox Overlap(const PixelBox& a, const PixelBox& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Inside(const PixelBox& box, int x, int y) { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; }

int ChannelGap(std::uint32_t a, std::uint32_t b)
{
    int gap = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        gap = std::max(gap, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return gap;
}

// The zones a player meets drawn and uncovered, but for those shown otherwise by design.
class ClickZones : public DemoScenes {
protected:
    SceneNav nav;
    PuzzleScene puzzleScene;
    GameState* game = nullptr;
    std::string group; // of the scene on screen, as the content lists it
    std::int32_t statesSeen = 0;
    std::set<std::string> looked; // the sights of the zones looked at

    void SetUp() override
    {
        DemoScenes::SetUp();
        DrawOnTheWholeScreen();
    }

    void TearDown() override
    {
        nav.SceneExit();
        puzzleScene.SceneExit();
        DemoScenes::TearDown();
    }

    void LoadMode(const char* mode, std::int32_t modeIndex)
    {
        GetCurrentProfile()->SetMode(modeIndex);
        game = &GetGameStateOfMode(modeIndex);
        ASSERT_NO_THROW(game->LoadDefinition(mode));
    }

    // Each place of the mode as first entered, and with each of its actions' interactions
    // open in turn.
    void WalkPlaces()
    {
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            SceneInfo& place = game->scenes[i];
            if (place.kind != sceneKindNavigation)
                continue;
            UseGroupOf(place);
            VisitPlace(place, nullptr, -1);
            for (std::int32_t k = 0; k < place.links.count; ++k) {
                SceneInfo* inner = game->FindScene(place.links[k].name);
                if (inner && inner->kind == sceneKindAction)
                    for (std::int32_t a = 0; a < inner->interactions.count; ++a)
                        if (Clicked(inner->interactions[a]))
                            VisitPlace(place, inner, a);
            }
        }
    }

    // Each close-up of the mode's places opened from its place, with each of its
    // interactions open in turn.
    void WalkCloseUps()
    {
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            SceneInfo& place = game->scenes[i];
            if (place.kind != sceneKindNavigation)
                continue;
            for (std::int32_t k = 0; k < place.links.count; ++k) {
                SceneInfo* zoom = game->FindScene(place.links[k].name);
                if (!zoom || zoom->kind != sceneKindZoom)
                    continue;
                UseGroupOf(place);
                for (std::int32_t a = 0; a < zoom->interactions.count; ++a)
                    if (Clicked(zoom->interactions[a]))
                        VisitCloseUp(place, *zoom, a);
            }
        }
    }

    // Each puzzle of the mode with each of its interactions open in turn.
    void WalkPuzzles()
    {
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            SceneInfo& puzzle = game->scenes[i];
            if (puzzle.kind != sceneKindPuzzle || PuzzleScene::FindPuzzle(puzzle.path) < 0)
                continue;
            UseGroupOf(puzzle);
            for (std::int32_t a = 0; a < puzzle.interactions.count; ++a)
                if (Clicked(puzzle.interactions[a]))
                    VisitPuzzle(puzzle, a);
        }
    }

private:
    static bool Clicked(const InteractionInfo& act)
    {
        return (act.type == interactionClick || act.type == interactionDrop || act.type == interactionHover) &&
               act.zone.width > 0 && act.zone.height > 0;
    }

    void UseGroupOf(const SceneInfo& scene)
    {
        nav.SceneExit();
        puzzleScene.SceneExit();
        LoadGroupOf(scene);
        group = ListedGroupOf(scene);
    }

    // What the requirements wait for brought about as play brings it: each event through
    // the first interaction that awards it (what that one waits for first), or, for the
    // event an event interaction waits for (a battle won, set by the game itself), through
    // the interactions of its scene before it; then set outright if still unset.
    void Reach(const MemObjPoolFixed<Condition>& requirements, int depth = 0)
    {
        for (std::int32_t i = 0; i < requirements.count; ++i) {
            const Condition& wanted = requirements[i];
            if (!wanted.lock || wanted.kind != conditionEvent || game->IsEventSet(wanted.name) || depth >= longestChain)
                continue;
            if (InteractionInfo* award = AwardOf(wanted.name))
                Complete(*award, depth + 1);
            else if (const InteractionInfo* waiting = EventInteractionOf(wanted.name))
                for (std::int32_t a = 0; &waiting->scene->interactions[a] != waiting; ++a)
                    Complete(waiting->scene->interactions[a], depth + 1);
            if (!game->IsEventSet(wanted.name))
                game->SetEvent(wanted.name, true);
        }
        game->Refresh();
    }

    // The interaction done as a player does it, once what it and its scene wait for is there.
    void Complete(InteractionInfo& act, int depth = 0)
    {
        Reach(act.scene->requirements, depth);
        Reach(act.requirements, depth);
        if (act.type != interactionEvent && !act.done)
            game->InteractionComplete(act.scene->name, act.name);
        game->CommitNavigation(); // a travel an award asked for is dropped
    }

    const InteractionInfo* EventInteractionOf(const WideString& event) const
    {
        for (std::int32_t s = 0; s < game->scenes.count; ++s)
            for (std::int32_t a = 0; a < game->scenes[s].interactions.count; ++a) {
                const InteractionInfo& act = game->scenes[s].interactions[a];
                if (act.type == interactionEvent && act.eventOrItem.Equals(event.data))
                    return &act;
            }
        return nullptr;
    }

    InteractionInfo* AwardOf(const WideString& event) const
    {
        for (std::int32_t s = 0; s < game->scenes.count; ++s)
            for (std::int32_t a = 0; a < game->scenes[s].interactions.count; ++a) {
                InteractionInfo& act = game->scenes[s].interactions[a];
                for (std::int32_t w = 0; w < act.awards.count; ++w)
                    if (act.awards[w].kind == conditionEvent && act.awards[w].name.Equals(event.data))
                        return &act;
            }
        return nullptr;
    }

    // A new game in which the scene's interactions before the one given are done and what
    // that one waits for is there, each as play brings it about. Its random draws start
    // from the test's seed, so that a state looks the same after any other.
    void ReachState(const SceneInfo* within, SceneInfo* scene, std::int32_t act)
    {
        nav.SceneExit();
        puzzleScene.SceneExit();
        PostSceneRequest(SceneRef());
        game->Reset();
        globalRng.Seed(rngSeed);
        if (within)
            Reach(within->requirements);
        if (scene) {
            Reach(scene->requirements);
            for (std::int32_t j = 0; j < act; ++j)
                Complete(scene->interactions[j]);
            Reach(scene->interactions[act].requirements);
        }
        game->CommitNavigation();
        PostSceneRequest(SceneRef());
    }

    // The place entered and played until what its state starts has settled and an
    // encounter with the prince's ghost, which holds the screen a while, has ended.
    void EnterPlace(const SceneInfo& place)
    {
        game->NextLocation(place.name);
        nav.SceneEnter();
        ASSERT_EQ(nav.location, &place);
        for (int i = 0; i < settleFrames || (nav.varrokZoom.IsActive() && i < longestSettle); ++i)
            PlayFrame(nav, settleFrameLength);
        ASSERT_FALSE(nav.varrokZoom.IsActive()) << Narrow(place.name) << ": the encounter does not end";
    }

    void VisitPlace(SceneInfo& place, SceneInfo* inner, std::int32_t act)
    {
        ReachState(&place, inner, act);
        ASSERT_NO_FATAL_FAILURE(EnterPlace(place));
        const std::string where = Narrow(place.name) + (inner ? " with " + Narrow(inner->interactions[act].name) +
                                                                    " open" : " as first entered");
        Expect(where, nav, OpenZonesOf(place));
    }

    void VisitCloseUp(SceneInfo& place, SceneInfo& zoomScene, std::int32_t act)
    {
        ReachState(&place, &zoomScene, act);
        ASSERT_NO_FATAL_FAILURE(EnterPlace(place));
        Action_Zoom* zoom = nullptr;
        for (const auto& action : nav.actions)
            if (auto* candidate = dynamic_cast<Action_Zoom*>(action.get());
                candidate && candidate->IsActive() && candidate->GetSceneName().Equals(zoomScene.name.data))
                zoom = candidate;
        ASSERT_NE(zoom, nullptr) << Narrow(zoomScene.name) << ": no action opens it";
        zoom->ToggleZoom(0);
        for (int i = 0; i < settleFrames; ++i)
            PlayFrame(nav, settleFrameLength);
        ASSERT_EQ(zoom->windowAlpha, 1) << Narrow(zoomScene.name) << ": the window is open";
        std::vector<ClickZone> zones;
        for (std::int32_t a = 0; a < zoomScene.interactions.count; ++a) {
            const InteractionInfo& interaction = zoomScene.interactions[a];
            if (Clicked(interaction) && !interaction.done && !interaction.locked)
                zones.push_back({Narrow(zoomScene.name) + "." + Narrow(interaction.name), BoxOf(interaction)});
        }
        Expect(Narrow(zoomScene.name) + " opened in " + Narrow(place.name) + " with " +
                   Narrow(zoomScene.interactions[act].name) + " open",
               nav, zones);
    }

    void VisitPuzzle(SceneInfo& puzzle, std::int32_t act)
    {
        ReachState(nullptr, &puzzle, act);
        game->NextLocation(puzzle.name);
        puzzleScene.SceneEnter();
        ASSERT_NE(puzzleScene.puzzle, nullptr) << Narrow(puzzle.name);
        for (int i = 0; i < settleFrames; ++i)
            PlayFrame(puzzleScene, settleFrameLength);
        std::vector<ClickZone> zones;
        for (std::int32_t a = 0; a < puzzle.interactions.count; ++a) {
            const InteractionInfo& interaction = puzzle.interactions[a];
            if (Clicked(interaction) && !interaction.done && !interaction.locked)
                zones.push_back({Narrow(puzzle.name) + "." + Narrow(interaction.name), BoxOf(interaction)});
        }
        Expect(Narrow(puzzle.name) + " with " + Narrow(puzzle.interactions[act].name) + " open", puzzleScene, zones);
    }

    static PixelBox BoxOf(const Rect& zone, int dx = 0, int dy = 0)
    {
        return {zone.x + dx, zone.y + dy, zone.x + dx + zone.width, zone.y + dy + zone.height};
    }
    // Where the interaction's zone lies on the screen: moved by its origin (a close-up's
    // window, a puzzle's moving piece).
    static PixelBox BoxOf(const InteractionInfo& act)
    {
        return BoxOf(act.zone, static_cast<int>(act.origin[0]), static_cast<int>(act.origin[1]));
    }

    // The place's zones a click answers now: its ways to open scenes and the open
    // interactions of its actions.
    std::vector<ClickZone> OpenZonesOf(const SceneInfo& place) const
    {
        std::vector<ClickZone> zones;
        for (std::int32_t k = 0; k < place.links.count; ++k) {
            const SceneLink& link = place.links[k];
            const SceneInfo* scene = game->FindScene(link.name);
            if (!scene)
                continue;
            if (scene->kind == sceneKindAction) {
                if (scene->complete || scene->locked)
                    continue;
                for (std::int32_t a = 0; a < scene->interactions.count; ++a) {
                    const InteractionInfo& act = scene->interactions[a];
                    if (Clicked(act) && !act.done && !act.locked)
                        zones.push_back({Narrow(scene->name) + "." + Narrow(act.name), BoxOf(act)});
                }
            } else if (link.zone.width > 0 && link.zone.height > 0 &&
                       (scene->kind == sceneKindNavigation || (!scene->complete && !scene->locked))) {
                zones.push_back({"the way to " + Narrow(link.name), BoxOf(link.zone)});
            }
        }
        return zones;
    }

    // One frame of the scene, the pointer resting in the top right corner, clear of the
    // zones and of the panel.
    void PlayFrame(IScene& scene, float seconds)
    {
        Frame(scene, drawnScreenWidth - 1, 0, false, seconds);
        shader.Flush();
        CountDownInputBlock();
    }

    // The scene's next frame drawn, and each zone looked at on it, unless it was looked at
    // before with the same draws round it (a way out of a place in most of its states).
    void Expect(const std::string& where, IScene& scene, const std::vector<ClickZone>& zones)
    {
        ++statesSeen;
        Frame(scene, drawnScreenWidth - 1, 0);
        CountDownInputBlock();
        SCOPED_TRACE(where);
        for (const ClickZone& zone : zones)
            if (looked.insert(Sight(zone)).second)
                ExpectDrawnAndUncovered(zone);
        WriteShot(where, zones);
        shader.Flush();
    }

    // What the zone and the draws round it look like: the zone, and each draw that reaches
    // its surroundings with its picture, blend, corners, texture corners and colours.
    std::string Sight(const ClickZone& zone) const
    {
        const PixelBox round = Grown(zone.box, ringWidth);
        std::string sight = zone.what + std::to_string(zone.box.left) + "," + std::to_string(zone.box.top);
        for (const RecordingShaderManager::Draw& draw : shader.draws) {
            if (Area(Overlap(DrawnBox(shader, draw), round)) == 0)
                continue;
            sight += "|" + PictureOf(draw) + " " + std::to_string(draw.state);
            for (std::int32_t i = 0; i < draw.primitiveCount + 2; ++i) {
                const SpriteVertex v = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + i);
                sight += " " + std::to_string(std::lround(v.x)) + "," + std::to_string(std::lround(v.y)) + "," +
                         std::to_string(std::lround(v.u * 4096)) + "," + std::to_string(std::lround(v.v * 4096)) + "," +
                         std::to_string(v.colour);
            }
        }
        return sight;
    }

    void ExpectDrawnAndUncovered(const ClickZone& zone)
    {
        const PixelBox box = Overlap(zone.box, ComposedScreen::wholeScreen);
        ASSERT_GT(Area(box), 0) << zone.what << " lies off the screen";
        const ComposedScreen screen(shader, shader.draws, group, Grown(box, ringWidth));

        // What lies round the zone: the colours that cover much of its surroundings.
        std::map<std::uint32_t, int> around;
        int aroundPixels = 0;
        const PixelBox ring = screen.Area();
        for (int y = ring.top; y < ring.bottom; ++y)
            for (int x = ring.left; x < ring.right; ++x)
                if (!Inside(box, x, y)) {
                    ++around[screen.ColourAt(x, y)];
                    ++aroundPixels;
                }
        std::vector<std::uint32_t> ground;
        for (const auto& [colour, count] : around)
            if (count >= surroundingShare * aroundPixels)
                ground.push_back(colour);

        // What stands out in it, and which pictures lie on top where.
        int standing = 0;
        std::map<std::int32_t, int> onTop;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::uint32_t colour = screen.ColourAt(x, y);
                if (std::all_of(ground.begin(), ground.end(),
                                [colour](std::uint32_t g) { return ChannelGap(colour, g) > standingOut; }))
                    ++standing;
                if (const std::int32_t top = screen.TopDrawAt(x, y); top != ComposedScreen::nothing)
                    ++onTop[top];
            }
        const int area = Area(box);
        const ShownOtherwise* otherwise = ShownOtherwiseBy(zone.what);
        if (otherwise && !otherwise->drawnAlone)
            return;
        EXPECT_GE(standing, shownShare * area)
            << zone.what << " (" << box.left << "," << box.top << " " << box.right - box.left << "x"
            << box.bottom - box.top << ") shows nothing that stands out from what lies round it: " << standing
            << " of its " << area << " pixels";

        if (otherwise)
            return;
        std::map<std::string, int> covering;
        for (const auto& [draw, pixels] : onTop) {
            const RecordingShaderManager::Draw& drawn = screen.DrawAt(draw);
            if (!Ground(drawn, box) && !Own(drawn, box))
                covering[PictureOf(drawn)] += pixels;
        }
        for (const auto& [picture, pixels] : covering)
            EXPECT_LT(pixels, coveredShare * area)
                << zone.what << " (" << box.left << "," << box.top << " " << box.right - box.left << "x"
                << box.bottom - box.top << ") lies under \"" << picture << "\", not its own, over " << pixels
                << " of its " << area << " pixels";
    }

    // What lies behind the zone's thing: a backdrop, a wash over the whole screen, or a
    // close-up's wall, which fill all round the zone.
    bool Ground(const RecordingShaderManager::Draw& draw, const PixelBox& zone) const
    {
        if (draw.state == 5 || draw.state == 10)
            return true;
        const PixelBox drawn = DrawnBox(shader, draw);
        if (Area(Overlap(drawn, ComposedScreen::wholeScreen)) == Area(ComposedScreen::wholeScreen))
            return true; // a wash: what it dims is judged by what still stands out
        const PixelBox round = Grown(zone, ringWidth);
        if (Area(Overlap(drawn, round)) < Area(round))
            return false;
        bool opaque = true;
        ForEachDrawnTexel(
            shader, draw, DrawnPictureInGroup(draw, group),
            [&opaque](const DrawnTexel& texel) { opaque = opaque && (!texel.texel || texel.texel[3] == 255); },
            [&round](const PixelBox& box) { return Overlap(box, round); });
        return opaque;
    }

    // The zone's own thing: most of what the draw shows lies in or near the zone.
    bool Own(const RecordingShaderManager::Draw& draw, const PixelBox& zone) const
    {
        const PixelBox near = Grown(zone, ownMargin);
        int shown = 0, nearby = 0;
        ForEachDrawnTexel(shader, draw, DrawnPictureInGroup(draw, group), [&](const DrawnTexel& texel) {
            if (texel.alpha <= 0 || (texel.texel && texel.texel[3] == 0))
                return;
            ++shown;
            nearby += Inside(near, texel.x, texel.y) ? 1 : 0;
        });
        return nearby >= ownShare * shown;
    }

    void WriteShot(const std::string& where, const std::vector<ClickZone>& zones) const
    {
        const char* folder = std::getenv("ZONESHOTS");
        if (!folder)
            return;
        const ComposedScreen screen(shader, shader.draws, group);
        Bitmap bitmap;
        bitmap.width = drawnScreenWidth;
        bitmap.height = drawnScreenHeight;
        for (int y = 0; y < drawnScreenHeight; ++y)
            for (int x = 0; x < drawnScreenWidth; ++x)
                bitmap.pixels.push_back(screen.ColourAt(x, y));
        std::string list;
        for (const ClickZone& zone : zones) {
            const PixelBox box = Overlap(zone.box, ComposedScreen::wholeScreen);
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x)
                    if ((x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1) && (x + y) / 4 % 2)
                        bitmap.pixels[static_cast<std::size_t>(y * drawnScreenWidth + x)] = 0xFF00FF;
            list += zone.what + " " + std::to_string(zone.box.left) + "," + std::to_string(zone.box.top) + " " +
                    std::to_string(zone.box.right - zone.box.left) + "x" +
                    std::to_string(zone.box.bottom - zone.box.top) + "\n";
        }
        std::string name = where;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::filesystem::create_directories(folder);
        std::ofstream(std::string(folder) + "/" + name + ".bmp", std::ios::binary) << bitmap.Encode();
        std::ofstream(std::string(folder) + "/" + name + ".txt") << list;
    }

    // Long frames while what a state starts plays out (a set piece's fade, a flight).
    static constexpr float settleFrameLength = 0.5f;
    static constexpr int settleFrames = 8;
    static constexpr int longestSettle = 75;
    // How many interactions deep a wanted event is brought about through those that award it.
    static constexpr int longestChain = 8;
};

TEST_F(ClickZones, StandardPlacesShowEveryZoneDrawnAndUncovered)
{
    LoadMode("standard", 0);
    WalkPlaces();
    EXPECT_GT(statesSeen, 0);
}

TEST_F(ClickZones, BonusPlacesShowEveryZoneDrawnAndUncovered)
{
    LoadMode("bonus", 1);
    WalkPlaces();
    EXPECT_GT(statesSeen, 0);
}

TEST_F(ClickZones, CloseUpsShowEveryZoneDrawnAndUncovered)
{
    LoadMode("standard", 0);
    WalkCloseUps();
    LoadMode("bonus", 1);
    WalkCloseUps();
    EXPECT_GT(statesSeen, 0);
}

TEST_F(ClickZones, PuzzlesShowEveryZoneDrawnAndUncovered)
{
    LoadMode("standard", 0);
    WalkPuzzles();
    LoadMode("bonus", 1);
    WalkPuzzles();
    EXPECT_GT(statesSeen, 0);
}

} // namespace
