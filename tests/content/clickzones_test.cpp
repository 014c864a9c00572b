// Every zone a player clicks in the demo, in the state in which the player meets it, lies
// on a drawn thing of its own that nothing drawn above hides: the ways out of each place and
// the close-ups, searches and puzzles it leads to, its actions' interactions, the
// interactions of its close-ups inside their windows, those of the puzzles on their boards,
// the objects of the searches and of the matching puzzles. Each state is the game's own,
// reached as a player reaches it: the interactions before a zone's own done, and what it
// waits for set; a drop zone is met with its item held over it, and so is every zone under
// the forest's fog, which the held flame clears. What shows a zone's thing is told by
// zoneties.h, how it is judged by zonesight.h. A picture a scene asks for and cannot find
// fails it too, and a table of faults planted in the definitions shows each kind found.
//
// With ZONESHOTS=<folder> in the environment every state's screen is written there as a
// BMP file with its zones outlined, for a reader to look at (a planted fault's named
// "planted_<case>_...").
#include "content/composedscreen.h"
#include "content/demoscenes.h"
#include "content/zonesight.h"
#include "content/zoneties.h"
#include "Game/core/gamerecords.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/director/actionzoom.h"
#include "Game/gameui/panelinventory.h"
#include "Game/puzzles/matchingpuzzle.h"
#include "Game/scenes/puzzlescene.h"
#include "Game/scenes/scenehob.h"
#include "Game/scenes/scenenav.h"
#include "Game/setpieces/forestfog.h"
#include "Port/w32/debugoutput.h"
#include "Strevan/Resources/rawresource.h"
#include "support/bitmapfile.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// What the game's debug text said of pictures and masks it looked for and did not find.
std::mutex notFoundLock;
std::vector<std::string> notFoundLines;

void KeepNotFound(const char* text)
{
    const std::string line = text;
    if (line.find("no picture") != std::string::npos || line.find("not a picture") != std::string::npos ||
        line.find("no mask") != std::string::npos || line.find("cannot be clicked") != std::string::npos) {
        const std::lock_guard hold(notFoundLock);
        notFoundLines.push_back(line);
    }
}

// The first name in quotes on a line; "" for none.
std::string QuotedName(const std::string& line)
{
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

// A zone a player clicks, where it lies on the screen, and what shows its thing: the
// pictures tied to it, or an instance of a sprite the scene draws it with (a search's or a
// matching puzzle's object, whose zone is where that instance lies unless given).
struct ClickZone {
    std::string what;
    PixelBox box;
    ZoneTie tie;
    const Sprite* sprite = nullptr;
    std::int32_t instance = 0;
    WideString held; // the item a drop zone takes, which the player holds over it
};

// Where the draws of the sprite's instance lie among the frame's draws.
std::vector<std::size_t> DrawsOfInstance(const RecordingShaderManager& shader, const Sprite& sprite,
                                         std::int32_t instance)
{
    const SpriteInstance& drawn = sprite.instances[instance];
    std::vector<std::size_t> found;
    for (std::size_t d = 0; d < shader.draws.size(); ++d) {
        const RecordingShaderManager::Draw& draw = shader.draws[d];
        if (draw.key == drawn.vertexKey && drawn.firstVertex0 >= 0 &&
            (draw.firstVertex == drawn.firstVertex0 || draw.firstVertex == drawn.firstVertex1))
            found.push_back(d);
    }
    return found;
}

// The zones a player meets drawn and uncovered.
class ClickZones : public DemoScenes {
protected:
    SceneNav nav;
    PuzzleScene puzzleScene;
    SceneHob hob;
    GameState* game = nullptr;
    std::string mode;
    std::string group; // of the scene on screen, as the content lists it
    std::int32_t statesSeen = 0;
    std::string shotPrefix; // before the shots' names, so a planted fault's never replace a place's
    std::set<std::string> looked; // the sights of the zones looked at
    // What the walk found wrong, one line each: where, which zone, what.
    struct Finding {
        std::string where, zone;
        ZoneFinding finding;
    };
    std::vector<Finding> found;

    // With the player's low-detail option on: the fairy dust, whose motes only add light
    // and can hide nothing, stops, and its air currents no longer take a fifth of the walk.
    void SetUp() override
    {
        DemoScenes::SetUp();
        DrawOnTheWholeScreen();
        Players::Instance()->SetLowDetail(true);
        notFoundLines.clear();
        port::SetDebugTextListener(KeepNotFound);
    }

    void TearDown() override
    {
        port::SetDebugTextListener(nullptr);
        Players::Instance()->SetLowDetail(false);
        nav.SceneExit();
        puzzleScene.SceneExit();
        GetCurrentSceneRef() = SceneRef();
        DemoScenes::TearDown();
    }

    void LoadMode(const char* name, std::int32_t modeIndex)
    {
        mode = name;
        GetCurrentProfile()->SetMode(modeIndex);
        game = &GetGameStateOfMode(modeIndex);
        ASSERT_NO_THROW(game->LoadDefinition(name));
        ASSERT_TRUE(game->IsLoaded()) << name;
    }

    // Each finding a failure of the test.
    void ExpectNothingFound()
    {
        for (const Finding& finding : found)
            ADD_FAILURE() << finding.where << ": " << finding.zone << " " << finding.finding.text;
        EXPECT_GT(statesSeen, 0);
    }

    // Each place of the mode as first entered, and with each of its actions' interactions
    // open in turn.
    void WalkPlaces()
    {
        for (std::int32_t i = 0; i < game->scenes.count; ++i)
            if (game->scenes[i].kind == sceneKindNavigation)
                WalkPlace(game->scenes[i]);
    }

    void WalkPlace(SceneInfo& place)
    {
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

    // Each puzzle of the mode with each of its interactions open in turn, and the objects
    // of a matching puzzle as it starts.
    void WalkPuzzles()
    {
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            SceneInfo& puzzle = game->scenes[i];
            if (puzzle.kind != sceneKindPuzzle || PuzzleScene::FindPuzzle(puzzle.path) < 0)
                continue;
            UseGroupOf(puzzle);
            VisitPuzzle(puzzle, -1);
            // The first interaction, waiting for nothing, is open as the puzzle starts.
            for (std::int32_t a = 0; a < puzzle.interactions.count; ++a)
                if (Clicked(puzzle.interactions[a]) && (a > 0 || puzzle.interactions[a].requirements.count > 0))
                    VisitPuzzle(puzzle, a);
        }
    }

    // Each search of the mode entered from the place it lies in, its objects to find.
    void WalkSearches()
    {
        for (std::int32_t i = 0; i < game->scenes.count; ++i) {
            const SceneInfo& place = game->scenes[i];
            if (place.kind != sceneKindNavigation)
                continue;
            for (std::int32_t k = 0; k < place.links.count; ++k)
                if (SceneInfo* search = game->FindScene(place.links[k].name);
                    search && search->kind == sceneKindHiddenObject)
                    VisitSearch(place, *search);
        }
    }

    // The place as first entered, its zones looked at.
    void LookAtPlace(const char16_t* name)
    {
        SceneInfo* place = game->FindScene(WideString(name));
        ASSERT_NE(place, nullptr) << Narrow(name);
        UseGroupOf(*place);
        VisitPlace(*place, nullptr, -1);
    }

    // The text of the mode's definitions, as the game loads them, with one part replaced.
    void EditDefinitions(const std::string& mode, const std::string& part, const std::string& replacement)
    {
        auto* file = dynamic_cast<RawResource*>(host.loader.Find(("xml_game_" + mode).c_str()));
        ASSERT_NE(file, nullptr) << mode;
        std::string text(reinterpret_cast<const char*>(file->Data()), static_cast<std::size_t>(file->size));
        const std::size_t at = text.find(part);
        ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in the " << mode << " definitions";
        ASSERT_EQ(text.find(part, at + 1), std::string::npos) << "\"" << part << "\" more than once";
        text.replace(at, part.size(), replacement);
        file->block.Reserve(static_cast<std::int32_t>(text.size()));
        std::memcpy(file->Data(), text.data(), text.size());
        file->block.count = file->size = static_cast<std::int32_t>(text.size());
    }

private:
    static bool Clicked(const InteractionInfo& act)
    {
        return (act.type == interactionClick || act.type == interactionDrop || act.type == interactionHover) &&
               act.zone.width > 0 && act.zone.height > 0;
    }

    // Open and given what it waits for: an interaction that waits for an event without
    // locking takes a click, but does nothing until then.
    bool Live(const InteractionInfo& act) const
    {
        if (!Clicked(act) || act.done || act.locked)
            return false;
        for (std::int32_t r = 0; r < act.requirements.count; ++r)
            if (act.requirements[r].kind == conditionEvent && !game->IsEventSet(act.requirements[r].name))
                return false;
        return true;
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
    void Reach(const MemObjPoolFixed<Condition>& requirements, int depth = 0, bool locksOnly = true)
    {
        for (std::int32_t i = 0; i < requirements.count; ++i) {
            const Condition& wanted = requirements[i];
            if ((locksOnly && !wanted.lock) || wanted.kind != conditionEvent || game->IsEventSet(wanted.name) ||
                depth >= longestChain)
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
            if (act >= 0)
                Reach(scene->interactions[act].requirements, 0, false);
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
        std::vector<ClickZone> zones = OpenZonesOf(place);
        if (const WideString flame = FlameInTheFog(); flame.count > 0)
            for (ClickZone& zone : zones)
                zone.held = flame;
        Expect(where, nav, zones, BackdropPictures(place));
    }

    // While a fog lies over the place, the item its braziers take, which the player holds to
    // clear the fog round the pointer; none without fog.
    WideString FlameInTheFog()
    {
        for (const auto& action : nav.actions)
            if (auto* fog = dynamic_cast<ForestFog*>(action.get());
                fog && fog->IsActive() && fog->state == ForestFog::stateFoggy)
                if (const SceneInfo* scene = game->FindScene(fog->GetSceneName()))
                    for (std::int32_t a = 0; a < scene->interactions.count; ++a)
                        if (scene->interactions[a].type == interactionDrop)
                            return scene->interactions[a].eventOrItem;
        return WideString();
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
        Expect(Narrow(zoomScene.name) + " opened in " + Narrow(place.name) + " with " +
                   Narrow(zoomScene.interactions[act].name) + " open",
               nav, InteractionZonesOf(zoomScene), BackdropPictures(zoomScene));
    }

    // The puzzle with the interaction given open, or as it starts (act -1), with the
    // objects of a matching puzzle.
    void VisitPuzzle(SceneInfo& puzzle, std::int32_t act)
    {
        ReachState(nullptr, &puzzle, act);
        game->NextLocation(puzzle.name);
        puzzleScene.SceneEnter();
        ASSERT_NE(puzzleScene.puzzle, nullptr) << Narrow(puzzle.name);
        for (int i = 0; i < settleFrames; ++i)
            PlayFrame(puzzleScene, settleFrameLength);
        std::vector<ClickZone> zones = InteractionZonesOf(puzzle);
        if (const auto* matching = dynamic_cast<const MatchingPuzzle*>(puzzleScene.puzzle.get()); matching && act < 0)
            for (std::int32_t i = 0; i < matching->items.count; ++i) {
                const MatchingPuzzleItem& item = matching->items[i];
                const Vector2 corner = matching->FrameCorner(i);
                const int left = static_cast<int>(std::lround(corner.x)), top = static_cast<int>(std::lround(corner.y));
                zones.push_back({Narrow(puzzle.name) + " object " + std::to_string(i),
                                 {left, top, left + item.sprite.image.frameWidth, top + item.sprite.image.frameHeight},
                                 {},
                                 &item.sprite,
                                 0,
                                 {}});
            }
        Expect(Narrow(puzzle.name) + (act < 0 ? " as it starts" : " with " + Narrow(puzzle.interactions[act].name) +
                                                                      " open"),
               puzzleScene, zones, BackdropPictures(puzzle));
    }

    // The search entered from its place in a new game, every object still to find.
    void VisitSearch(const SceneInfo& place, SceneInfo& search)
    {
        UseGroupOf(search);
        ReachState(&place, &search, -1);
        game->NextLocation(place.name);
        game->CommitNavigation();
        GetCurrentSceneRef() = SceneRef(sceneHiddenObject, GroupPathOf(search).data);
        game->NextLocation(search.name);
        hob.SceneEnter();
        ASSERT_EQ(hob.state, SceneHob::stateSearching) << Narrow(search.name);
        for (int i = 0; i < settleFrames; ++i)
            PlayFrame(hob, settleFrameLength);
        const HobSearch* listed = game->FindHobSearch(search.name);
        ASSERT_NE(listed, nullptr) << Narrow(search.name);
        std::vector<ClickZone> zones;
        for (std::int32_t i = 0; i < hob.builder.objects.count; ++i) {
            const SceneObject& object = hob.builder.objects[i];
            if ((object.flags & sceneObjectSearchable) && listed->Contains(object))
                zones.push_back({Narrow(search.name) + " object " + Narrow(hob.builder.images[object.imageId].name),
                                 {},
                                 {},
                                 &hob.view.sprite,
                                 i,
                                 {}});
        }
        ASSERT_FALSE(zones.empty()) << Narrow(search.name) << ": nothing to find";
        Expect(Narrow(search.name) + " entered from " + Narrow(place.name), hob, zones, BackdropPictures(search));
        GetCurrentSceneRef() = SceneRef();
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

    static ClickZone ZoneOf(const InteractionInfo& act)
    {
        ClickZone zone{Narrow(act.scene->name) + "." + Narrow(act.name), BoxOf(act), TieOfInteraction(act), nullptr, 0, {}};
        if (act.type == interactionDrop)
            zone.held = act.eventOrItem;
        return zone;
    }

    // The scene's live interactions.
    std::vector<ClickZone> InteractionZonesOf(const SceneInfo& scene) const
    {
        std::vector<ClickZone> zones;
        for (std::int32_t a = 0; a < scene.interactions.count; ++a)
            if (Live(scene.interactions[a]))
                zones.push_back(ZoneOf(scene.interactions[a]));
        return zones;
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
                if (!scene->complete && !scene->locked)
                    for (const ClickZone& zone : InteractionZonesOf(*scene))
                        zones.push_back(zone);
            } else if (link.zone.width > 0 && link.zone.height > 0 && !scene->locked &&
                       (scene->kind == sceneKindNavigation || !scene->complete)) {
                zones.push_back(
                    {"the way to " + Narrow(link.name), BoxOf(link.zone), TieOfWay(*game, place, *scene), nullptr, 0, {}});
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
    // before with the same draws round it (a way out of a place in most of its states); a
    // drop zone on frames of its own, as the player meets it: its item held over it. Then
    // what the scene asked for and did not find.
    void Expect(const std::string& state, IScene& scene, std::vector<ClickZone> zones,
                const std::vector<std::string>& backdrop)
    {
        const std::string where = mode + " " + state;
        ++statesSeen;
        Frame(scene, drawnScreenWidth - 1, 0);
        CountDownInputBlock();
        std::vector<ClickZone*> held;
        for (ClickZone& zone : zones) {
            OwnDraws own = OwnDrawsOf(zone, backdrop);
            if (zone.sprite && zone.box.right <= zone.box.left)
                zone.box = BoxRound(own.draws);
            if (!looked.insert(Sight(zone)).second)
                continue;
            if (zone.held.count > 0)
                held.push_back(&zone);
            else
                Look(where, zone, own);
        }
        WriteShot(where, zones);
        shader.Flush();
        for (ClickZone* zone : held)
            LookHolding(where, scene, *zone, backdrop);
        ReportNotFound(where);
    }

    void Look(const std::string& where, const ClickZone& zone, const OwnDraws& own)
    {
        for (const ZoneFinding& finding : LookAtZone(shader, group, zone.box, own))
            found.push_back({where, zone.what, finding});
    }

    // The drop zone looked at with its item held over its middle a while; the item, which
    // is the pointer, is no part of what it shows. Without a bar that holds the item, as
    // the scene stands.
    void LookHolding(const std::string& where, IScene& scene, const ClickZone& zone,
                     const std::vector<std::string>& backdrop)
    {
        const int x = (zone.box.left + zone.box.right) / 2, y = (zone.box.top + zone.box.bottom) / 2;
        PanelInventory* bar = BarOf(scene);
        const bool holding = bar && Hold(scene, *bar, zone.held);
        for (int i = 0; i < holdFrames; ++i) {
            Frame(scene, x, y, false, holdFrameLength);
            shader.Flush();
            CountDownInputBlock();
        }
        Frame(scene, x, y);
        CountDownInputBlock();
        OwnDraws own = OwnDrawsOf(zone, backdrop);
        if (holding)
            own.pointer = DrawsOfPicture(DrawsOfInstance(shader, bar->held, 0));
        Look(where + " holding " + Narrow(zone.held), zone, own);
        shader.Flush();
        if (holding)
            bar->heldEntry = -1;
    }

    // Every draw of the pictures those draws show (a held item and its outline).
    std::vector<std::size_t> DrawsOfPicture(const std::vector<std::size_t>& some) const
    {
        std::set<const ITexture*> pictures;
        for (const std::size_t d : some)
            pictures.insert(shader.draws[d].texture);
        std::vector<std::size_t> all;
        for (std::size_t d = 0; d < shader.draws.size(); ++d)
            if (pictures.contains(shader.draws[d].texture))
                all.push_back(d);
        return all;
    }

    static PanelInventory* BarOf(IScene& scene)
    {
        if (auto* place = dynamic_cast<SceneNav*>(&scene))
            return place->panel.GetInventoryPanel();
        if (auto* puzzle = dynamic_cast<PuzzleScene*>(&scene))
            return puzzle->panel.GetInventoryPanel();
        return nullptr;
    }

    // The item given and taken in hand from the bar; false when the bar lists no such item.
    bool Hold(IScene& scene, PanelInventory& bar, const WideString& name)
    {
        ItemInfo* item = game->FindItem(name);
        if (!item)
            return false;
        if (item->held == 0)
            game->AddItems(*item, 1);
        PlayFrame(scene, frameSeconds); // the bar takes the item in
        for (std::int32_t i = 0; i < bar.entries.count; ++i)
            if (bar.entries[i].name.Equals(name.data) && bar.entries[i].slot >= 0) {
                bar.heldEntry = i;
                return true;
            }
        return false;
    }

    // The draws that show the zone's thing on this frame: its sprite's, or those of the
    // pictures tied to it that reach it (all of them when none does, so that a zone moved
    // off its thing reads as such), or the backdrop's.
    OwnDraws OwnDrawsOf(const ClickZone& zone, const std::vector<std::string>& backdrop) const
    {
        OwnDraws own;
        if (zone.sprite) {
            own.draws = DrawsOfInstance(shader, *zone.sprite, zone.instance);
            own.maskZone = true;
            return own;
        }
        own.backdrop = zone.tie.backdrop;
        const std::vector<std::string>& pictures = own.backdrop ? backdrop : zone.tie.pictures;
        std::vector<std::size_t> reaching;
        for (std::size_t d = 0; d < shader.draws.size(); ++d) {
            const RecordingShaderManager::Draw& draw = shader.draws[d];
            if (std::find(pictures.begin(), pictures.end(), PictureOf(draw)) == pictures.end())
                continue;
            own.draws.push_back(d);
            if (Area(Overlap(DrawnBox(shader, draw), zone.box)) > 0)
                reaching.push_back(d);
        }
        if (!reaching.empty())
            own.draws = reaching;
        return own;
    }

    PixelBox BoxRound(const std::vector<std::size_t>& draws) const
    {
        PixelBox box{drawnScreenWidth, drawnScreenHeight, 0, 0};
        for (const std::size_t d : draws) {
            const PixelBox drawn = DrawnBox(shader, shader.draws[d]);
            box = {std::min(box.left, drawn.left), std::min(box.top, drawn.top), std::max(box.right, drawn.right),
                   std::max(box.bottom, drawn.bottom)};
        }
        return box;
    }

    // A failure for each picture or mask the scene asked for and did not find, but for
    // those the game can do without.
    void ReportNotFound(const std::string& where)
    {
        static const std::set<std::string> fallbacks = PicturesWithFallbacks();
        const std::lock_guard hold(notFoundLock);
        for (const std::string& line : notFoundLines)
            if (!fallbacks.contains(QuotedName(line)))
                ADD_FAILURE() << where << ": " << line;
        notFoundLines.clear();
    }

    // What the zone and the draws round it look like: the zone, and each draw that reaches
    // its surroundings with its picture, blend, corners, texture corners and colours.
    std::string Sight(const ClickZone& zone) const
    {
        const PixelBox round = Grown(zone.box, sightMargin);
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
        std::string name = shotPrefix + where;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::filesystem::create_directories(folder);
        std::ofstream(std::string(folder) + "/" + name + ".bmp", std::ios::binary) << bitmap.Encode();
        std::ofstream(std::string(folder) + "/" + name + ".txt") << list;
    }

    // Long frames while what a state starts plays out (a set piece's fade, a flight, the
    // fountain's angel restored in 4 s and its light fading 2 s after).
    static constexpr float settleFrameLength = 0.8f;
    static constexpr int settleFrames = 8;
    static constexpr int longestSettle = 75;
    // Frames with an item held over a drop zone, long enough for what the item does there
    // (a flame clears the fog round it within half a second).
    static constexpr float holdFrameLength = 0.6f;
    static constexpr int holdFrames = 1;
    // How many interactions deep a wanted event is brought about through those that award it.
    static constexpr int longestChain = 8;
    // How far round a zone the draws are that make it look the same again.
    static constexpr int sightMargin = 12;
};

// A fault planted in the standard definitions, each a change of one part of their text, and
// what the walk must find wrong with which zone of the place where it lies.
struct PlantedFault {
    const char* what;
    const char* part;
    const char* replacement;
    const char16_t* place;
    const char* zone;
    ZoneFault fault;
};

const PlantedFault plantedFaults[] = {
    {"an unrelated picture over a zone's own: the pouch drawn over the key",
     R"(<image name="village.key" x="252" y="596" z="10" act="TakeKey" fadeParams="1,0" fadeTime="0.5"/>)",
     R"(<image name="village.key" x="252" y="596" z="10" act="TakeKey" fadeParams="1,0" fadeTime="0.5"/>
        <image name="village.pouch" x="262" y="590" z="20" act="TakePouch" fadeParams="1,0" fadeTime="0.5"/>)",
     u"village", "village_yard.TakeKey", ZoneFault::covered},
    {"a large opaque picture over two zones: the well's inside laid over the key and the pouch",
     R"(<zoom name="village.well_inside" x="0" y="0" z="5" fadeParams="1,1"/>)",
     R"(<zoom name="village.well_inside" x="0" y="0" z="5" fadeParams="1,1"/>
          <image name="village.well_inside" x="200" y="500" z="20" fadeParams="1,1"/>)",
     u"village", "village_yard.TakeKey", ZoneFault::covered},
    {"a zone's own picture taken away: the key's",
     R"(<image name="village.key" x="252" y="596" z="10" act="TakeKey" fadeParams="1,0" fadeTime="0.5"/>)", "",
     u"village", "village_yard.TakeKey", ZoneFault::notDrawn},
    {"a zone moved off its thing: the cold pass's boots zone 100 pixels to the right",
     R"(<interaction name="TakeBoots" type="click">
                  <zone x="540" y="480" width="100" height="100"/>)",
     R"(<interaction name="TakeBoots" type="click">
                  <zone x="640" y="480" width="100" height="100"/>)",
     u"coldpass", "coldpass_bridge.TakeBoots", ZoneFault::offItsThing},
    {"a zone moved onto bare ground: the way to the well onto the grass",
     R"(<zone x="180" y="430" width="120" height="150"/>)", R"(<zone x="780" y="470" width="120" height="150"/>)",
     u"village", "the way to well", ZoneFault::showsNothing},
    {"a painting laid wholly over a way: the dining room's over its way to the foyer",
     R"(<foyer type="link" cursor="nav_w">
              <zone x="960" y="380" width="140" height="220"/>
            </foyer>)",
     R"(<foyer type="link" cursor="nav_w">
              <zone x="960" y="380" width="140" height="220"/>
            </foyer>
            <layers><MaskTexture texture="nav.painting" x="920" y="330"/></layers>)",
     u"diningroom", "the way to foyer", ZoneFault::covered},
    {"a place's picture moved over another zone: the village's banner over the key",
     R"(<MaskTexture texture="village.banner" x="380" y="240" enable="GateOpen"/>)",
     R"(<MaskTexture texture="village.banner" x="240" y="560"/>)", u"village", "village_yard.TakeKey",
     ZoneFault::covered},
};

void PrintTo(const PlantedFault& planted, std::ostream* out) { *out << planted.what; }

// The parameter comes first: the fixture is too large for the sanitizer to find a base placed after it.
class PlantedFaults : public testing::WithParamInterface<PlantedFault>, public ClickZones {};

// Each fault, planted alone, is found in the zone it lies in.
TEST_P(PlantedFaults, AreFoundInTheirZones)
{
    const PlantedFault& planted = GetParam();
    const std::string testName = testing::UnitTest::GetInstance()->current_test_info()->name();
    shotPrefix = "planted " + testName.substr(testName.find('/') + 1) + " ";
    ASSERT_NO_FATAL_FAILURE(EditDefinitions("standard", planted.part, planted.replacement));
    LoadMode("standard", 0);
    LookAtPlace(planted.place);
    const bool seen = std::any_of(found.begin(), found.end(), [&planted](const Finding& finding) {
        return finding.zone == planted.zone && finding.finding.fault == planted.fault;
    });
    std::string findings;
    for (const Finding& finding : found)
        findings += "\n  " + finding.zone + " " + finding.finding.text;
    EXPECT_TRUE(seen) << planted.what << ": " << planted.zone << " is not found " << NameOf(planted.fault)
                      << "; found:" << findings;
}

INSTANTIATE_TEST_SUITE_P(ClickZones, PlantedFaults, testing::ValuesIn(plantedFaults));

TEST_F(ClickZones, StandardPlacesShowEveryZoneDrawnAndUncovered)
{
    LoadMode("standard", 0);
    WalkPlaces();
    ExpectNothingFound();
}

TEST_F(ClickZones, BonusPlacesShowEveryZoneDrawnAndUncovered)
{
    LoadMode("bonus", 1);
    WalkPlaces();
    ExpectNothingFound();
}

TEST_F(ClickZones, CloseUpsShowEveryZoneDrawnAndUncovered)
{
    LoadMode("standard", 0);
    WalkCloseUps();
    LoadMode("bonus", 1);
    WalkCloseUps();
    ExpectNothingFound();
}

TEST_F(ClickZones, PuzzlesShowEveryZoneDrawnAndUncovered)
{
    LoadMode("standard", 0);
    WalkPuzzles();
    LoadMode("bonus", 1);
    WalkPuzzles();
    ExpectNothingFound();
}

TEST_F(ClickZones, SearchesShowEveryObjectDrawnAndUncovered)
{
    LoadMode("standard", 0);
    WalkSearches();
    LoadMode("bonus", 1);
    WalkSearches();
    ExpectNothingFound();
}

} // namespace
