// The demo adventure's media through the game's own loaders.
#include "democontent.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/scenebuilder.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"
#include "Game/gameui/mapoutline.h"
#include "Game/scenes/puzzlescene.h"
#include "Engine/path.h"
#include "Strevan/Common/filepath.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Makers/MaskMakerDX.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/filepackstream.h"
#include "Strevan/Resources/filestream.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/rawresourcemaker.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Resources/resourcescriptentry.h"
#include "support/fakecanvas.h"
#include "support/image/imagefixtures.h"
#include "content/inks.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The media folder's list of resource groups.
class ResourceIndex : public testing::Test {
protected:
    void SetUp() override
    {
        FileStream files;
        IIOStream* file = files.Open(FilePath((mediaDir + "/resources.xml").c_str()), openForReading);
        ASSERT_NE(file, nullptr) << mediaDir;
        document = std::make_unique<XmlDocument>(file);
        files.Close(file);
        ASSERT_NE(document->GetRoot(), nullptr);
    }

    std::unique_ptr<XmlDocument> document;
};

// Every file the index lists is in the archive; every group it takes in is in the index.
TEST_F(ResourceIndex, EveryPathIsInMediaPack)
{
    XmlDocument& index = *document;

    const ArchiveKey key = DeriveArchiveKey();
    FilePackStream pack;
    ASSERT_TRUE(pack.OpenArchive(packPath.c_str(), key.data(), archiveKeyLength)) << packPath;

    std::int32_t listed = 0;
    for (std::int32_t i = 0; i < index.nodes.count; ++i) {
        const XmlNode& node = *index.nodes[i];
        const char16_t* path = node.GetAttribute(u"path");
        if (!node.name.Equals(u"Resource") || !path || !path[0])
            continue;
        if (const char16_t* type = node.GetAttribute(u"type"); type && WideString(type).Equals(u"group")) {
            // A group element takes in the group its path names, not a file.
            EXPECT_NE(index.FindPath(path), nullptr) << Narrow(path) << " names no group of the index";
            continue;
        }
        ++listed;
        const std::string name = Narrow(path);
        IIOStream* entry = pack.Open(FilePath(name.c_str()), openForReading);
        if (!entry) {
            ADD_FAILURE() << name << " is not in the archive";
            continue;
        }
        EXPECT_GT(entry->GetSize(), 0) << name;
        pack.Close(entry);
    }
    EXPECT_GT(listed, 0);
    pack.CloseArchive();
}

// A group is found by its path: two groups of one name under one parent would leave only
// one of them reachable.
TEST_F(ResourceIndex, NoTwoGroupsShareAPath)
{
    XmlDocument& index = *document;
    for (std::int32_t i = 0; i < index.nodes.count; ++i) {
        const XmlNode& parent = *index.nodes[i];
        std::set<std::string> groups;
        for (std::int32_t j = 0; j < parent.GetChildCount(); ++j) {
            const XmlNode& child = *parent.GetChild(j);
            if (child.name.Equals(u"Resource"))
                continue;
            EXPECT_TRUE(groups.insert(Narrow(child.name.data)).second)
                << Narrow(child.name.data) << " twice under " << Narrow(parent.name.data);
        }
    }
}

TEST_F(DemoContent, StartupConfigurationReadsSettingsAndStrings)
{
    XmlDocument& settings = GetSettingsXml();
    EXPECT_NE(settings.FindPath(u"Settings/GlobalVars"), nullptr);
    EXPECT_NE(settings.FindPath(u"Settings/sound/village/music"), nullptr);
    EXPECT_NE(settings.FindPath(u"Settings/sound/village/ambient"), nullptr);
    const XmlNode* voiceEvents = settings.FindPath(u"Settings/Voice/VO_Event");
    ASSERT_NE(voiceEvents, nullptr);
    ASSERT_EQ(voiceEvents->GetChildCount(), 1);
    EXPECT_EQ(std::u16string(voiceEvents->GetChild(0)->GetAttribute(u"name")), u"VO_GateOpen");

    EXPECT_EQ(Expanded(u"GameTitle"), u"Orvendel Thornmere");
    // Comments end at the CR, so each key after one keeps a line of its own.
    EXPECT_EQ(Expanded(u"String_Item_Key"), u"Iron Key");
    EXPECT_FALSE(Expanded(u"String_DefaultReject1").empty());
    EXPECT_FALSE(Expanded(u"VO_GateOpen").empty());
    EXPECT_EQ(Expanded(u"String_Hob_Apple"), u"Apple");
    EXPECT_EQ(Expanded(u"String_Hob_Feather"), u"Feather");
}

TEST_F(DemoContent, GameDefinitionLoadsWithAGroupForEveryScene)
{
    GameState state;
    ASSERT_NO_THROW(state.LoadDefinition("standard"));
    ASSERT_TRUE(state.IsLoaded());
    ASSERT_NE(state.FindItem(WideString(u"Key")), nullptr);
    EXPECT_TRUE(state.FindItem(WideString(u"Key"))->maskName.Equals(u"mask.Key"));

    SceneInfo* village = state.FindScene(WideString(u"village"));
    SceneInfo* throne = state.FindScene(WideString(u"throne"));
    SceneInfo* hob = state.FindScene(WideString(u"demo_hob"));
    ASSERT_NE(village, nullptr);
    ASSERT_NE(throne, nullptr);
    ASSERT_NE(hob, nullptr);
    EXPECT_TRUE(throne->locked) << "the throne room opens with the gate";
    EXPECT_FALSE(village->locked);
    EXPECT_NE(state.FindHobSearch(WideString(u"demo_hob")), nullptr);
    std::set<std::string> fromThrone;
    for (std::int32_t i = 0; i < throne->links.count; ++i)
        fromThrone.insert(Narrow(throne->links[i].name.data));
    EXPECT_EQ(fromThrone,
              (std::set<std::string>{"village", "puzzle_demo", "throne_hall", "foyer", "throne_spider", "throne_shard"}));
    SceneInfo* puzzle = state.FindScene(WideString(u"puzzle_demo"));
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->kind, sceneKindPuzzle);
    EXPECT_EQ(puzzle->directorScene, scenePuzzle);
    EXPECT_FALSE(puzzle->locked);
    // The demo puzzle reports its solution through this interaction.
    const InteractionInfo* solved = state.FindInteraction(WideString(u"puzzle_demo"), WideString(u"Puzzle"));
    ASSERT_NE(solved, nullptr);
    EXPECT_EQ(solved->type, interactionNone);
    ASSERT_EQ(solved->awards.count, 1);
    EXPECT_EQ(solved->awards[0].kind, conditionEvent);
    EXPECT_EQ(Narrow(solved->awards[0].name.data), "DemoPuzzleSolved");

    std::set<std::string> linked;
    for (std::int32_t i = 0; i < village->links.count; ++i)
        linked.insert(Narrow(village->links[i].name.data));
    EXPECT_EQ(linked,
              (std::set<std::string>{"village_yard", "well", "demo_hob", "throne", "wolfcreek", "workshop", "canopy"}));
    // The workshop's cabinets: each puzzle of the room, with the way back.
    SceneInfo* workshop = state.FindScene(WideString(u"workshop"));
    ASSERT_NE(workshop, nullptr);
    std::set<std::string> fromWorkshop;
    for (std::int32_t i = 0; i < workshop->links.count; ++i)
        fromWorkshop.insert(Narrow(workshop->links[i].name.data));
    for (const char* link : {"village", "puzzle_blacksmith", "puzzle_birds", "puzzle_chest"})
        EXPECT_EQ(fromWorkshop.count(link), 1u) << link;
    ASSERT_NE(state.FindInteraction(WideString(u"puzzle_blacksmith"), WideString(u"Puzzle")), nullptr);
    // The puzzles that read their interactions by position find them in that order.
    const std::pair<const char16_t*, std::vector<std::string>> ordered[] = {
        {u"puzzle_birds", {"Puzzle", "TakeKey"}}, {u"puzzle_chest", {"OpenLid", "Puzzle"}}};
    for (const auto& [scene, names] : ordered) {
        const SceneInfo* puzzle = state.FindScene(WideString(scene));
        ASSERT_NE(puzzle, nullptr);
        std::vector<std::string> found;
        for (std::int32_t i = 0; i < puzzle->interactions.count; ++i)
            found.push_back(Narrow(puzzle->interactions[i].name.data));
        EXPECT_EQ(found, names);
    }

    // Every place entered by path, the chain beyond the village included.
    for (std::int32_t i = 0; i < state.scenes.count; ++i) {
        const SceneInfo& scene = state.scenes[i];
        if (scene.path.count == 0)
            continue;
        SCOPED_TRACE(Narrow(scene.name.data));
        XmlNode* group = GroupOf(scene);
        ASSERT_NE(group, nullptr);
        if (scene.kind != sceneKindCutscene) { // the opening story has nothing of its own yet
            EXPECT_GT(group->GetChildCount(), 0);
        }
    }
    for (const char16_t* event : {u"GateOpen", u"HobDone"})
        EXPECT_FALSE(state.IsEventSet(WideString(event))) << Narrow(event);
}

// The bonus chapter's places: each entered with a group holding its backdrop, and a
// way back to the place it opens from; its items are drawn and masked.
TEST_F(DemoContent, BonusPlacesHaveBackdropsAndWaysBack)
{
    GameState state;
    ASSERT_NO_THROW(state.LoadDefinition("bonus"));
    const std::pair<const char16_t*, const char16_t*> places[] = {
        {u"guardian", u"bonusgate"}, {u"forestentrance", u"guardian"}};
    for (const auto& [place, from] : places) {
        SCOPED_TRACE(Narrow(place));
        const SceneInfo* scene = state.FindScene(WideString(place));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->kind, sceneKindNavigation);
        EXPECT_EQ(NamesHeldBy(GroupPathOf(*scene).data).count("nav.background"), 1u);
        std::set<std::string> links;
        for (std::int32_t i = 0; i < scene->links.count; ++i)
            links.insert(Narrow(scene->links[i].name.data));
        EXPECT_EQ(links.count(Narrow(from)), 1u);
    }
    const std::set<std::string> indexed = IndexedNames();
    for (const char16_t* item : {u"inv_moonstone", u"inv_icecrystal", u"inv_feather"}) {
        EXPECT_NE(state.FindItem(WideString(item)), nullptr) << Narrow(item);
        EXPECT_EQ(indexed.count(Narrow(item)), 1u) << Narrow(item);
        EXPECT_EQ(indexed.count("mask." + Narrow(item)), 1u) << Narrow(item);
    }
}

// The puzzle host's table is reached whole: the workshop holds one cabinet for each game
// row and the throne room the test bed's row, and neither links a puzzle the host lacks.
TEST_F(DemoContent, EveryPuzzleRowIsLinkedOnce)
{
    GameState state;
    ASSERT_NO_THROW(state.LoadDefinition("standard"));
    const auto puzzlesLinkedFrom = [&state](const char16_t* location) {
        std::multiset<std::string> paths;
        const SceneInfo* from = state.FindScene(WideString(location));
        EXPECT_NE(from, nullptr) << Narrow(location);
        for (std::int32_t i = 0; from && i < from->links.count; ++i) {
            const SceneInfo* to = state.FindScene(from->links[i].name);
            if (to && to->kind == sceneKindPuzzle)
                paths.insert(Narrow(to->path.data));
        }
        return paths;
    };
    const std::multiset<std::string> throne = puzzlesLinkedFrom(u"throne");
    std::multiset<std::string> reached = puzzlesLinkedFrom(u"workshop");
    reached.insert(throne.begin(), throne.end());

    std::multiset<std::string> rows;
    for (const PuzzleScene::PuzzleRow& row : PuzzleScene::puzzles)
        rows.insert(Narrow(row.path));
    EXPECT_EQ(reached, rows);
    EXPECT_EQ(throne, std::multiset<std::string>{"Game/Puzzle/Demo"});
}

// The zeppelin's frame finds every picture and sound it asks for.
TEST_F(DemoContent, ZeppelinGroupHoldsWhatThePuzzleUses)
{
    const std::set<std::string> held = NamesHeldBy(u"Resources/Game/Puzzle/Zeppelin");
    for (const char* name :
         {"puzzle.background", "puzzle.cover0", "puzzle.cover1", "puzzle.dog", "puzzle.head", "puzzle.tail",
          "puzzle.tailmask", "puzzle.parts", "puzzle.partglows", "lightbeam", "sfx.drop", "sfx.pickup",
          "sfx.tinbotbark", "sfx.engine"})
        EXPECT_EQ(held.count(name), 1u) << name;
}

// Both puzzles that open the storybook on their search (the phoenix eggs and the rabbit
// hole) load what it draws and plays, through the groups they take in.
TEST_F(DemoContent, PuzzlesThatOpenTheStoryBookLoadIt)
{
    for (const char16_t* path : {u"Resources/Game/Puzzle/Phoenix", u"Resources/Game/Puzzle/RabbitHole"}) {
        SCOPED_TRACE(Narrow(path));
        std::vector<ResourceScriptEntry> entries;
        loader.CollectGroupEntries(GetResourceIndex().FindPath(path), entries);
        std::multiset<std::string> loaded;
        for (const ResourceScriptEntry& entry : entries)
            for (std::size_t i = 0; i < entry.names.size(); ++i)
                if (entry.names[i].Equals(u"name"))
                    loaded.insert(Narrow(entry.values[i]));
        for (const char* name : {"shardbook", "shardbookpages", "shardbookglow", "fire7", "hint_slash", "sfx.book_enter"})
            EXPECT_EQ(loaded.count(name), 1u) << name;
    }
}

// Help and reject attributes name a variable of the string table.
TEST_F(DemoContent, EveryHelpAndRejectTextNamesAString)
{
    GameState state;
    ASSERT_NO_THROW(state.LoadDefinition("standard"));
    std::int32_t named = 0;
    for (std::int32_t s = 0; s < state.scenes.count; ++s) {
        const SceneInfo& scene = state.scenes[s];
        for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
            const InteractionInfo& interaction = scene.interactions[i];
            if (!interaction.element)
                continue;
            MemPodPool<XmlNode*> strings;
            interaction.element->FindChildren(u"string", strings);
            for (std::int32_t k = 0; k < strings.count; ++k)
                for (const char16_t* attribute : {u"help", u"reject"})
                    if (const char16_t* name = strings[k]->GetAttribute(attribute)) {
                        ++named;
                        EXPECT_FALSE(Expanded(name).empty())
                            << Narrow(interaction.name.data) << ": " << Narrow(attribute) << "=\"" << Narrow(name) << "\"";
                    }
        }
    }
    EXPECT_GT(named, 0);
}

TEST_F(DemoContent, EveryHiddenObjectIsHitAtItsCentre)
{
    GameState state;
    state.LoadDefinition("standard");
    SceneInfo* hob = state.FindScene(WideString(u"demo_hob"));
    ASSERT_NE(hob, nullptr);
    ASSERT_NO_THROW(loader.LoadGroup(GroupOf(*hob), false, nullptr));

    SceneBuilder builder;
    builder.Load(hob);
    MemPodPool<SceneObject*> objects;
    builder.GetObjects(objects);
    std::set<std::string> names;
    for (std::int32_t i = 0; i < objects.count; ++i) {
        const SceneObject& object = *objects[i];
        if (!(object.flags & sceneObjectSearchable))
            continue;
        const SceneImage& image = *builder.GetImage(object.imageId);
        const std::string name = Narrow(image.name.data);
        SCOPED_TRACE(name);
        names.insert(name);
        EXPECT_FALSE(image.singular.count == 0) << "display name";
        ASSERT_NE(image.backgroundMask, nullptr);
        const MaskResource& mask = *image.backgroundMask;
        const float centreX = object.x + mask.halfWidth;
        const float centreY = object.y + mask.halfHeight;
        EXPECT_TRUE(mask.HitTest(centreX, centreY, centreX, centreY, 1, 0));
    }
    EXPECT_EQ(names.size(), 12u);
}

// Each bird of the perch puzzle is hit where it sits, on its start perch and at home: its
// mask is its frame's size, centred on the frame, and opaque around the bird's point.
TEST_F(DemoContent, EveryBirdIsHitOnItsPerches)
{
    GameState state;
    state.LoadDefinition("standard");
    SceneInfo* birds = state.FindScene(WideString(u"puzzle_birds"));
    ASSERT_NE(birds, nullptr);
    ASSERT_NO_THROW(loader.LoadGroup(GroupOf(*birds), false, nullptr));
    struct Bird {
        float frameWidth, anchorX, anchorY;
        float perches[2][2]; // start, home
    };
    const Bird table[] = {{256, 186, 120, {{530, 505}, {275, 455}}}, {180, 64, 120, {{710, 530}, {812, 608}}},
                          {180, 60, 110, {{820, 465}, {984, 546}}},  {180, 84, 84, {{740, 220}, {1090, 180}}},
                          {180, 128, 140, {{650, 395}, {605, 289}}}, {180, 86, 110, {{840, 380}, {803, 245}}}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "puzzle.mask" + std::to_string(i);
        auto* mask = dynamic_cast<MaskResource*>(loader.Find(name.c_str()));
        ASSERT_NE(mask, nullptr);
        EXPECT_FLOAT_EQ(mask->halfWidth, table[i].frameWidth / 2);
        EXPECT_FLOAT_EQ(mask->halfHeight, 85);
        for (const auto& perch : table[i].perches) {
            const float centreX = perch[0] - table[i].anchorX + table[i].frameWidth / 2;
            const float centreY = perch[1] - table[i].anchorY + 85;
            EXPECT_TRUE(mask->HitTestEx(perch[0], perch[1], centreX, centreY, 1, 1, 0, false, 64));
            EXPECT_FALSE(mask->HitTestEx(centreX - table[i].frameWidth / 2 + 1, centreY - 84, centreX, centreY, 1, 1,
                                         0, false, 64))
                << "the frame's corner is clear";
        }
    }
}

// The tavern's heads are picked at their slots' points, each mask laid as the piece lays
// it (centred on the picture, the pivot on the slot): in any slot a head is hit at its
// own point and never at another slot's, so a click on one head never picks its neighbour.
TEST_F(DemoContent, EveryTavernHeadIsHitAtItsSlotOnly)
{
    GameState state;
    state.LoadDefinition("standard");
    SceneInfo* tavern = state.FindScene(WideString(u"tavern"));
    ASSERT_NE(tavern, nullptr);
    ASSERT_NO_THROW(loader.LoadGroup(GroupOf(*tavern), false, nullptr));
    const float slots[5][2] = {{395, 322}, {485, 306}, {575, 284}, {665, 306}, {755, 322}};
    const struct {
        const char* name;
        float pivotX, pivotY;
    } heads[] = {{"wolf", 34, 80}, {"bear", 50, 111}, {"moose", 78, 116}, {"lion", 52, 104}, {"fox", 31, 75}};
    for (const auto& head : heads) {
        SCOPED_TRACE(head.name);
        auto* mask = dynamic_cast<MaskResource*>(loader.Find(("nav.mask." + std::string(head.name)).c_str()));
        ASSERT_NE(mask, nullptr);
        for (int resting = 0; resting < 5; ++resting) {
            const float centreX = slots[resting][0] - head.pivotX + mask->halfWidth;
            const float centreY = slots[resting][1] - head.pivotY + mask->halfHeight;
            for (int clicked = 0; clicked < 5; ++clicked)
                EXPECT_EQ(mask->HitTestEx(slots[clicked][0], slots[clicked][1], centreX, centreY, 1, 1, 0, false, 64),
                          clicked == resting)
                    << "resting in slot " << resting << ", clicked at slot " << clicked;
        }
    }
}

// The journal's entries and the guide's objectives name fonts of the resource index and
// strings of the table; the journal's pictures are in the archive.
TEST_F(DemoContent, JournalAndObjectivesNameWhatTheGameHas)
{
    GameState state;
    ASSERT_NO_THROW(state.LoadDefinition("standard"));
    XmlNode* entries = state.GetDefinition().FindPath(u"game/journal");
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->GetChildCount(), 6);
    state.Reset();
    EXPECT_EQ(state.GetJournalEntryCount(), 3) << "three entries are open from the start";

    const std::set<std::string> indexed = IndexedNames();
    FilePackStream pack;
    ASSERT_TRUE(pack.OpenArchive(packPath.c_str(), key.data(), archiveKeyLength));
    std::int32_t texts = 0;
    std::int32_t pictures = 0;
    for (std::int32_t i = 0; i < entries->GetChildCount(); ++i) {
        const XmlNode& entry = *entries->GetChild(i);
        SCOPED_TRACE(Narrow(entry.GetName()));
        for (std::int32_t j = 0; j < entry.GetChildCount(); ++j) {
            const XmlNode& element = *entry.GetChild(j);
            if (element.name.Equals(u"text")) {
                ++texts;
                EXPECT_TRUE(indexed.contains(Narrow(element.GetAttribute(u"font"))));
                EXPECT_FALSE(Expanded(element.GetAttribute(u"string")).empty());
            } else if (element.name.Equals(u"image")) {
                ++pictures;
                const std::string path = Narrow(element.GetAttribute(u"texture"));
                IIOStream* file = pack.Open(FilePath(path.c_str()), openForReading);
                EXPECT_NE(file, nullptr) << path;
                if (file)
                    pack.Close(file);
            }
        }
    }
    pack.CloseArchive();
    EXPECT_GE(texts, 5);
    EXPECT_EQ(pictures, 2);

    XmlNode* objectives = state.GetDefinition().FindPath(u"game/objectives");
    ASSERT_NE(objectives, nullptr);
    ASSERT_EQ(objectives->GetChildCount(), 2);
    for (std::int32_t i = 0; i < objectives->GetChildCount(); ++i) {
        const XmlNode& objective = *objectives->GetChild(i);
        EXPECT_FALSE(Expanded(objective.GetAttribute(u"text")).empty()) << Narrow(objective.GetName());
        for (std::int32_t j = 0; j < objective.GetChildCount(); ++j)
            for (const char16_t* attribute : {u"title", u"text"})
                EXPECT_FALSE(Expanded(objective.GetChild(j)->GetAttribute(attribute)).empty())
                    << Narrow(objective.GetChild(j)->GetName());
    }
    for (const char16_t* name : {u"Panel_Guide", u"Panel_Map", u"TimeFormat1", u"TimeFormat2", u"GameGuide_Title_CE",
                                 u"GameGuide_Header_CE", u"GameGuide_NoObjectives", u"Guide_Help", u"Guide_Strategy"})
        EXPECT_FALSE(Expanded(name).empty()) << Narrow(name);
}

// The in-game panel's art, fonts, sounds and texts, the hint streaks', the journal note's,
// the skip meter's and the puzzles' sounds are loaded with every group; the puzzle's
// background and lever with its own.
TEST_F(DemoContent, PanelNamesWhatTheGameHas)
{
    const std::set<std::string> indexed = IndexedNames();
    for (const char* name :
         {"ui_inventory", "ui_map", "puzzle.skipchain", "ash", "fire7", "flare7", "hint_ribbon", "flare4", "star9",
          "journalpen", "font_panelui", "font_paneluiover", "font_titlebutton", "sfx.hintclick", "sfx.hintshard",
          "sfx.hintrestored", "sfx.skipmetercharged", "sfx.mouseover", "sfx.mouseclick", "sfx.hintused",
          "sfx.journalnote", "sfx.puzzle_solved", "sfx.select"})
        EXPECT_TRUE(indexed.contains(name)) << name;
    for (const char16_t* name : {u"Panel_Guide", u"Panel_Menu", u"Hint_Panel_HintLocked", u"Hint_Panel_HintHob",
                                 u"Hint_Panel_HintAvailable", u"Hint_Panel_HintCooldown", u"Hint_Panel_JournalButton",
                                 u"Button_Skip", u"SkipPuzzleWarning"})
        EXPECT_FALSE(Expanded(name).empty()) << Narrow(name);

    const XmlNode* puzzle = GetResourceIndex().FindPath(u"Resources/Game/Puzzle/Demo");
    ASSERT_NE(puzzle, nullptr);
    ASSERT_EQ(puzzle->GetChildCount(), 2);
    EXPECT_EQ(std::u16string(puzzle->GetChild(0)->GetAttribute(u"name")), u"puzzle.background");
    EXPECT_EQ(std::u16string(puzzle->GetChild(1)->GetAttribute(u"name")), u"puzzle.lever");
}

// Every location of the map is a scene of the definition with a name in the table and an
// outline that makes a region round its own middle.
TEST_F(DemoContent, MapLocationsHaveNamesAndRegions)
{
    GameState state;
    ASSERT_NO_THROW(state.LoadDefinition("standard"));
    ASSERT_NO_THROW(loader.LoadGroup(GetResourceIndex().FindPath(u"Resources"), false, nullptr));
    const XmlNode* locations = GetSettingsXml().FindPath(u"Settings/Map");
    ASSERT_NE(locations, nullptr);
    ASSERT_EQ(locations->GetChildCount(), 2);
    for (std::int32_t i = 0; i < locations->GetChildCount(); ++i) {
        const char16_t* name = locations->GetChild(i)->GetName();
        SCOPED_TRACE(Narrow(name));
        EXPECT_NE(state.FindScene(WideString(name)), nullptr);
        WideString key;
        key.Format(u"Loc_%ls", name);
        EXPECT_FALSE(Expanded(key.data).empty());
        key.Format(u"hl_%ls", name);
        auto* outline = dynamic_cast<RawResource*>(loader.FindByWideName(key.data));
        ASSERT_NE(outline, nullptr);
        Path region;
        Vector3 centre;
        ASSERT_TRUE(BuildMapOutline(outline->Data(), outline->size, region, centre));
        EXPECT_TRUE(OutlineContains(region, centre.x, centre.y));
        EXPECT_FALSE(OutlineContains(region, centre.x + 300, centre.y));
    }
}

// Every place, search and puzzle, in either mode, has its display name: a link's name
// box and the map read it. (Every link leads to one of these.)
TEST_F(DemoContent, EveryPlaceSearchAndPuzzleHasADisplayName)
{
    for (const char* mode : {"standard", "bonus"}) {
        GameState state;
        ASSERT_NO_THROW(state.LoadDefinition(mode));
        ASSERT_GT(state.scenes.count, 0) << mode;
        for (std::int32_t i = 0; i < state.scenes.count; ++i) {
            const SceneInfo& scene = state.scenes[i];
            if (scene.kind != sceneKindNavigation && scene.kind != sceneKindHiddenObject
                && scene.kind != sceneKindPuzzle)
                continue;
            WideString key;
            key.Format(u"Loc_%ls", scene.name.data);
            EXPECT_FALSE(Expanded(key.data).empty()) << mode << ": " << Narrow(key.data);
        }
    }
}

// The tutorial's pages name scenes of the definition and strings of the table, at most
// one per profile flag; the first lives in the creek. Its own texts are in the table, its
// window, fonts and sounds in the resource index.
TEST_F(DemoContent, TutorialPagesNameWhatTheGameHas)
{
    GameState state;
    ASSERT_NO_THROW(state.LoadDefinition("standard"));
    const XmlNode* pages = GetSettingsXml().FindPath(u"Settings/Tutorial");
    ASSERT_NE(pages, nullptr);
    ASSERT_GT(pages->GetChildCount(), 0);
    EXPECT_LE(pages->GetChildCount(), ProfileStats::tutorialFlagCount);
    for (std::int32_t i = 0; i < pages->GetChildCount(); ++i) {
        const XmlNode* page = pages->GetChild(i);
        SCOPED_TRACE(Narrow(page->GetName()));
        const XmlNode* start = page->FindChild(u"start");
        const XmlNode* text = page->FindChild(u"text");
        ASSERT_NE(start, nullptr);
        ASSERT_NE(text, nullptr);
        const char16_t* scene = start->GetAttribute(u"scene");
        if (scene) {
            EXPECT_NE(state.FindScene(WideString(scene)), nullptr);
        }
        EXPECT_FALSE(Expanded(text->GetAttribute(u"string")).empty());
    }
    const SceneInfo* creek = state.FindScene(WideString(pages->GetChild(0)->FindChild(u"start")->GetAttribute(u"scene")));
    ASSERT_NE(creek, nullptr);
    EXPECT_TRUE(creek->path.Equals(u"Game/Nav/WolfCreek"));
    for (const char16_t* name : {u"Tutorial_SkipButton", u"InteractiveHelp", u"Yes", u"No"})
        EXPECT_FALSE(Expanded(name).empty()) << Narrow(name);
    std::set<std::string> resources;
    const XmlDocument& index = GetResourceIndex();
    for (std::int32_t i = 0; i < index.nodes.count; ++i) {
        if (const char16_t* name = index.nodes[i]->GetAttribute(u"name"))
            resources.insert(Narrow(name));
    }
    for (const char* name : {"viewport_tutorial", "hint_slash", "font_tutorial", "font_objectivehead", "font_subtitle",
                             "sfx.tutorial", "sfx.mouseover", "sfx.mouseclick"})
        EXPECT_EQ(resources.count(name), 1u) << name;
}

// The story panels find every picture and sound they ask for in their group or among
// the resources loaded with every group.
TEST_F(DemoContent, CutsceneGroupsHoldWhatTheStoryPanelsUse)
{
    struct Story {
        const char16_t* group;
        std::set<std::string> names;
    };
    const Story stories[] = {
        {u"Resources/Cutscenes/Story1",
         {"cs.intro.panel1", "cs.intro.panel2", "cs.intro.panel3", "cs.intro.castle", "cs.intro.sorel",
          "cs.intro.enchantress0", "cs.intro.enchantress1", "cs.intro.ripples", "clouds", "leaves", "lightning3",
          "flare7"}},
        {u"Resources/Cutscenes/Story2",
         {"cs.canopy.panel1", "cs.canopy.panel6", "cs.canopy.enchantress1", "cs.canopy.enchantress2",
          "cs.canopy.enchantress3", "cs.canopy.enchantress4", "cs.canopy.enchantress5", "cs.canopy.enchantress7",
          "cs.canopy.enchantress8", "cs.canopy.prince1", "cs.canopy.prince4", "cs.canopy.prince5",
          "cs.canopy.sorel3", "cs.canopy.soulshard", "fire6", "fire7", "g", "splatter", "lava", "lightningorb",
          "glow", "hint_ribbon", "snow", "star5", "lightbeam", "lightbeam2", "sfx.ambience", "lightning3",
          "flare7"}},
        {u"Resources/Cutscenes/Story3", {"cs.intro.panel1"}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(Narrow(story.group));
        const std::set<std::string> held = NamesHeldBy(story.group);
        for (const std::string& name : story.names)
            EXPECT_EQ(held.count(name), 1u) << name;
    }
}

// The story panels that the frames draw at their own size, from the screen's top left or
// about its centre, cover the whole 1280 x 768 screen.
TEST_F(DemoContent, StoryPanelsCoverTheScreen)
{
    for (const char* panel : {"cutscenes/intro_panel1.png", "cutscenes/intro_panel2.png", "cutscenes/intro_panel3.png",
                              "cutscenes/canopy_panel1.png", "cutscenes/canopy_panel6.png",
                              "cutscenes/story3_panel1.png"}) {
        const std::string file = ReadMedia(panel);
        const std::optional<ReferencePicture> picture = DecodeWithReference(Bytes(file.begin(), file.end()));
        ASSERT_TRUE(picture) << panel;
        EXPECT_GE(picture->width, 1280) << panel;
        EXPECT_GE(picture->height, 768) << panel;
    }
}

// Every story has words: a voice set whose every line has its text, and subtitles that
// play lines of it.
TEST_F(DemoContent, EveryStoryHasSubtitlesWithTheirVoiceLines)
{
    XmlDocument& settings = GetSettingsXml();
    for (const char16_t* path :
         {u"Settings/Cutscenes/Story1", u"Settings/Cutscenes/Story2", u"Settings/Cutscenes/Story3"}) {
        SCOPED_TRACE(Narrow(path));
        const XmlNode* story = settings.FindPath(path);
        ASSERT_NE(story, nullptr);
        const XmlNode* voice = story->FindChild(u"voice");
        ASSERT_NE(voice, nullptr);
        const std::u16string set = std::u16string(u"Settings/Voice/") + voice->GetAttribute(u"name");
        const XmlNode* lines = settings.FindPath(set.c_str());
        ASSERT_NE(lines, nullptr);
        std::int32_t subtitles = 0;
        for (std::int32_t i = 0; i < story->GetChildCount(); ++i) {
            const XmlNode* subtitle = story->GetChild(i);
            if (std::u16string(subtitle->GetName()) != u"subtitle")
                continue;
            ++subtitles;
            const int line = std::stoi(Narrow(subtitle->GetAttribute(u"voIndex")));
            ASSERT_LT(line, lines->GetChildCount());
            EXPECT_FALSE(Expanded(lines->GetChild(line)->GetAttribute(u"name")).empty());
            EXPECT_FALSE(Expanded(subtitle->GetAttribute(u"name")).empty());
        }
        EXPECT_GT(subtitles, 0);
    }
}

} // namespace
