/*
 * Loads game definitions from XML text into a GameState and checks what the parts become: items,
 * chapters, events, scenes, links and interactions, and which messages refused text gives. A host
 * registers the text as a resource under a mode name, and the state then loads it by that mode.
 * The tests of the records share one fixture, definition.xml, so an edit there touches several of
 * them, the digest included. The refusal tests build small texts with Definition and compare the
 * whole message.
 */
#include "definitionfixture.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Common/numbertext.h"
#include "Strevan/Common/stringconversion.h"
#include "support/narrowtext.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the list into a vector, so that one comparison checks count, order and text, and a
// failure prints them all.
std::vector<std::string> Names(const MemObjPoolFixed<WideString>& list)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < list.count; ++i)
        names.push_back(Narrow(list[i]));
    return names;
}

// Writes a condition as kind, name, count and, when set, "lock": kind 4, name 1 and count 1 with
// the lock give "4 1 1 lock".
std::string ConditionText(const Condition& condition)
{
    return std::to_string(condition.kind) + " " + Narrow(condition.name) + " " + std::to_string(condition.count)
        + (condition.lock ? " lock" : "");
}

std::vector<std::string> Conditions(const MemObjPoolFixed<Condition>& list)
{
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < list.count; ++i)
        texts.push_back(ConditionText(list[i]));
    return texts;
}

void ExpectRect(const Rect& rect, int x, int y, int width, int height)
{
    EXPECT_EQ(rect.x, x);
    EXPECT_EQ(rect.y, y);
    EXPECT_EQ(rect.width, width);
    EXPECT_EQ(rect.height, height);
}

// The host holds the string variables and the registered documents. Being declared first, it is
// made before the state and outlives it.
class LoadDefinition : public testing::Test {
protected:
    DefinitionHost host;
    GameState state;

    void LoadGolden() { host.Load(state, ReadFixture("definition.xml")); }

    // The reference is to the state's own record, so tests can compare its address. The name must
    // be that of a loaded scene.
    const SceneInfo& Scene(const char16_t* name)
    {
        const SceneInfo* scene = state.FindScene(WideString(name));
        EXPECT_NE(scene, nullptr) << "no scene";
        return *scene;
    }

    const InteractionInfo& Interaction(const char16_t* scene, const char16_t* name)
    {
        const InteractionInfo* interaction = state.FindInteraction(WideString(scene), WideString(name));
        EXPECT_NE(interaction, nullptr) << "no interaction";
        return *interaction;
    }
};

// A mode with no registered document raises nothing: the load returns and the lists stay empty.
TEST_F(LoadDefinition, MissingDocumentLeavesTheStateEmpty)
{
    state.LoadDefinition("absent");
    EXPECT_FALSE(state.IsLoaded());
    EXPECT_EQ(state.scenes.count, 0);
    EXPECT_EQ(state.items.count, 0);
}

// The item and the objective's event are kept, although without scenes the state does not count as
// loaded.
TEST_F(LoadDefinition, WithoutScenesReadsTheRestButIsNotLoaded)
{
    host.Load(state, "<game><items><rope/></items><objectives><Find event=\"Found\"/></objectives></game>");
    EXPECT_FALSE(state.IsLoaded());
    EXPECT_NE(state.FindItem(WideString(u"rope")), nullptr);
    EXPECT_EQ(state.events.count, 1);
}

// The digest covers the document's bytes, which ReadFixture takes in binary mode, so even a
// changed line ending in the fixture changes it. The text has two hex digits a byte and an end
// mark, hence 2 * digestSize + 1.
TEST_F(LoadDefinition, DigestIsTheDocumentsSha1)
{
    LoadGolden();
    ASSERT_TRUE(state.IsLoaded());
    char hex[2 * GameState::digestSize + 1];
    BytesToHex(state.digest, GameState::digestSize, hex);
    EXPECT_STREQ(hex, "09A07717402FCCAEC4EEEB9CB63D98D77AB6E5CB");
}

TEST_F(LoadDefinition, Items)
{
    LoadGolden();
    struct Expected {
        const char* name;
        const char* singular;
        const char* plural;
        std::int32_t uses;
        std::int32_t maxCount;
        std::int32_t type;
    };
    // The display names come from the string variables that the host defines. Rope has no plural
    // among them, so its singular serves for both; fire has neither and gets empty names.
    const Expected expected[] = {
        {"key", "Key", "Keys", 3, 2, itemInventory},  {"rope", "Rope", "Rope", 1, 1, itemInventory},
        {"lamp", "Lamp", "Lamp", 1, 1, itemInventory}, {"letter", "Letter", "Letter", 1, 1, itemEvidence},
        {"fire", "", "", 1, 1, itemElement},
    };
    ASSERT_EQ(state.items.count, static_cast<std::int32_t>(std::size(expected)));
    for (std::int32_t i = 0; i < state.items.count; ++i) {
        const ItemInfo& item = state.items[i];
        const Expected& e = expected[i];
        EXPECT_EQ(Narrow(item.name), e.name);
        EXPECT_EQ(Narrow(item.key), e.name);
        EXPECT_EQ(Narrow(item.maskName), std::string("mask.") + e.name);
        EXPECT_EQ(Narrow(item.singular), e.singular) << e.name;
        EXPECT_EQ(Narrow(item.plural), e.plural) << e.name;
        EXPECT_EQ(item.usesPerItem, e.uses) << e.name;
        EXPECT_EQ(item.maxCount, e.maxCount) << e.name;
        EXPECT_EQ(item.type, e.type) << e.name;
        EXPECT_EQ(item.held + item.remainingUses + item.acquired, 0);
        // The same address: FindItem returns the entry in the list, not a copy.
        EXPECT_EQ(state.FindItem(item.name), &item);
    }
    ASSERT_EQ(state.combinations.count, 1);
    EXPECT_EQ(Narrow(state.combinations[0].first), "oil");
    EXPECT_EQ(Narrow(state.combinations[0].second), "wick");
    // itemIndex is a position in the item list, where 2 is lamp. Oil and wick are kept as names
    // and are not items themselves here.
    EXPECT_EQ(state.combinations[0].itemIndex, 2);
}

TEST_F(LoadDefinition, ChaptersAndObjectives)
{
    LoadGolden();
    ASSERT_EQ(state.chapters.count, 2);
    EXPECT_EQ(Names(state.chapters[0].evidence), (std::vector<std::string>{"letter"}));
    EXPECT_EQ(Names(state.chapters[0].locations), (std::vector<std::string>{"Cliff", "Hall"}));
    EXPECT_EQ(Names(state.chapters[1].evidence), std::vector<std::string>{});
    EXPECT_EQ(Names(state.chapters[1].locations), (std::vector<std::string>{"Tower"}));
    // The map turns an objective's name into its number, the form in which scenes and interactions
    // hold it.
    EXPECT_EQ(state.objectiveMap.Entry(state.objectiveMap.Find(WideString(u"OpenGate"))).value, 1);
}

TEST_F(LoadDefinition, EventsRegisteredOnceInOrderOfFirstMention)
{
    LoadGolden();
    // CliffDone is awarded by Cliff and required by Hall, yet it is listed once.
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < state.events.count; ++i) {
        names.push_back(Narrow(state.events[i].name));
        EXPECT_FALSE(state.events[i].set);
    }
    // Objectives (event, disable), journal, then the scenes depth-first.
    EXPECT_EQ(names, (std::vector<std::string>{"KeyShown", "KeyDone", "GateOpen", "JournalOnly", "CliffDone", "ShedOpen",
                                               "KeyFocus"}));
}

TEST_F(LoadDefinition, ScenesInPreOrderWithLinks)
{
    LoadGolden();
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < state.scenes.count; ++i)
        names.push_back(Narrow(state.scenes[i].name));
    // A nested scene follows its parent; "link" elements and scenes under "layers" add none.
    EXPECT_EQ(names, (std::vector<std::string>{"Cliff", "Shed", "Box", "Hall", "Tower"}));

    const SceneInfo& cliff = Scene(u"Cliff");
    ASSERT_EQ(cliff.links.count, 3);
    struct ExpectedLink {
        const char* name;
        std::int32_t kind;
        std::int32_t directorScene;
        const char* mask;
        Rect zone;
        const char* travelSound;
        std::int32_t cursor;
    };
    // The director scene differs with the kind: 4 for the hidden object scene, 3 for navigation
    // and zoom. Hall's cursor 9 is the number that CursorNames expects for nav_e.
    const ExpectedLink expected[] = {
        {"Shed", sceneKindHiddenObject, 4, "mask.shed", {100, 50, 200, 100}, "sfx.door", cursorSearch},
        {"Box", sceneKindZoom, 3, "mask.box", {10, 20, 30, 40}, "", cursorArrow},
        {"Hall", sceneKindNavigation, 3, "", {0, 0, 0, 0}, "", 9},
    };
    for (std::int32_t i = 0; i < 3; ++i) {
        const SceneLink& link = cliff.links[i];
        const ExpectedLink& e = expected[i];
        EXPECT_EQ(Narrow(link.name), e.name);
        EXPECT_EQ(link.kind, e.kind) << e.name;
        EXPECT_EQ(link.directorScene, e.directorScene) << e.name;
        EXPECT_EQ(Narrow(link.mask), e.mask) << e.name;
        ExpectRect(link.zone, e.zone.x, e.zone.y, e.zone.width, e.zone.height);
        EXPECT_STREQ(link.travelSound.data, e.travelSound) << e.name;
        EXPECT_EQ(link.cursor, e.cursor) << e.name;
    }
}

TEST_F(LoadDefinition, SceneRecords)
{
    LoadGolden();
    const SceneInfo& cliff = Scene(u"Cliff");
    EXPECT_EQ(cliff.kind, sceneKindNavigation);
    EXPECT_EQ(cliff.directorScene, 3);
    ExpectRect(cliff.zone, 0, 0, 0, 0);
    EXPECT_EQ(Narrow(cliff.mask), "");
    EXPECT_EQ(cliff.depth, 0.5f);
    EXPECT_EQ(cliff.chapter, 0);
    EXPECT_EQ(cliff.objective, 0);
    EXPECT_EQ(cliff.glintLevel, 1);
    EXPECT_TRUE(cliff.locked);
    EXPECT_FALSE(cliff.hiddenObject);
    EXPECT_EQ(Narrow(cliff.path), "Game/Nav/Cliff");
    EXPECT_EQ(Narrow(cliff.ambience), "wind");
    EXPECT_EQ(Narrow(WideString(cliff.element->GetName())), "Cliff");
    // A requirement's chapter keeps its number; an award of 0 items adds nothing.
    EXPECT_EQ(Conditions(cliff.requirements), (std::vector<std::string>{"4 1 1 lock"}));
    // Kind 0 is an event and kind 5 a scene to go to. As an award the event has count 0, while
    // Hall's requirement of the same event has count 1.
    EXPECT_EQ(Conditions(cliff.awards), (std::vector<std::string>{"0 CliffDone 0", "5 Hall 0"}));

    const SceneInfo& shed = Scene(u"Shed");
    EXPECT_EQ(shed.directorScene, 4);
    EXPECT_TRUE(shed.hiddenObject);
    EXPECT_TRUE(shed.locked);
    EXPECT_EQ(shed.glintLevel, 4);
    // The first zone child counts: x 100 with right 300 gives width 200.
    ExpectRect(shed.zone, 100, 50, 200, 100);
    EXPECT_EQ(Narrow(shed.mask), "mask.shed");
    // The hidden object scene gets a search record of its own; the navigation scene gets none.
    EXPECT_NE(state.FindHobSearch(WideString(u"Shed")), nullptr);
    EXPECT_EQ(state.FindHobSearch(WideString(u"Cliff")), nullptr);

    ExpectRect(Scene(u"Box").zone, 10, 20, 30, 40);
    EXPECT_EQ(Conditions(Scene(u"Hall").requirements), (std::vector<std::string>{"0 CliffDone 1 lock", "1 key 1 lock"}));
    EXPECT_EQ(Scene(u"Tower").chapter, 1);
    EXPECT_EQ(Scene(u"Tower").directorScene, 5);
}

TEST_F(LoadDefinition, Interactions)
{
    LoadGolden();
    struct Expected {
        const char16_t* scene;
        const char16_t* name;
        std::int32_t type;
        std::int32_t cursor;
        std::int32_t glintLevel;
        std::int32_t count;
        std::int32_t level;
        bool release;
        bool locked;
        const char* eventOrItem;
    };
    const Expected expected[] = {
        {u"Cliff", u"TakeKey", interactionClick, cursorPickup, 1, 1, -1, true, false, ""}, // awards an item
        {u"Cliff", u"Look", interactionClick, cursorInteract, 1, 1, -1, false, false, ""},
        {u"Cliff", u"UseKey", interactionDrop, cursorInteract, 1, 2, 1, false, true, "key"},
        {u"Cliff", u"Wait", interactionEvent, cursorQuest, 0, 1, -1, true, false, "GateOpen"}, // help text
        {u"Cliff", u"Idle", interactionNone, cursorDefault, 0, 1, -1, true, false, ""},        // "default" named
        {u"Cliff", u"Plain", interactionCustom, cursorDefault, 0, 1, -1, true, false, ""},
        {u"Shed", u"Search", interactionHover, cursorDefault, 4, 1, -1, true, false, ""},
        {u"Box", u"Lid", interactionShow, cursorDefault, 7, 1, -1, true, false, ""},
    };
    for (const Expected& e : expected) {
        const InteractionInfo& interaction = Interaction(e.scene, e.name);
        const std::string name = Narrow(WideString(e.name));
        // The interaction points back to the scene's own record, so the addresses are equal.
        EXPECT_EQ(interaction.scene, &Scene(e.scene)) << name;
        EXPECT_EQ(interaction.type, e.type) << name;
        EXPECT_EQ(interaction.cursor, e.cursor) << name;
        EXPECT_EQ(interaction.glintLevel, e.glintLevel) << name;
        EXPECT_EQ(interaction.count, e.count) << name;
        EXPECT_EQ(interaction.level, e.level) << name;
        EXPECT_EQ(interaction.release, e.release) << name;
        EXPECT_EQ(interaction.locked, e.locked) << name;
        EXPECT_FALSE(interaction.done);
        EXPECT_EQ(Narrow(interaction.eventOrItem), e.eventOrItem) << name;
    }
    const InteractionInfo& take = Interaction(u"Cliff", u"TakeKey");
    EXPECT_EQ(take.objective, 1);
    EXPECT_EQ(Narrow(take.focusEvent), "KeyFocus");
    EXPECT_EQ(Narrow(take.sound), "sfx.key");
    EXPECT_EQ(Narrow(take.mask), "mask.key");
    ExpectRect(take.zone, 1, 2, 3, 4);
    EXPECT_EQ(Conditions(take.awards), (std::vector<std::string>{"1 key 2"}));
    ExpectRect(Interaction(u"Cliff", u"Look").zone, -1, -1, 1, 1);
    // -1 stands for no objective, since 0 is a real one, as Cliff's record shows.
    EXPECT_EQ(Interaction(u"Cliff", u"Look").objective, -1);
}

TEST_F(LoadDefinition, LastZoneChildOfAnInteractionCounts)
{
    // A scene takes its first zone child, an interaction its last, so mask and rectangle both come
    // from m2. The width is right minus x, here 0 - 7 = -7, and the missing y and height are 0.
    host.Load(state, Definition("<A type=\"nav\"><interaction name=\"I\"><zone mask=\"m1\" x=\"5\"/>"
                                "<zone mask=\"m2\" x=\"7\" right=\"\"/></interaction></A>"));
    const InteractionInfo* interaction = state.FindInteraction(WideString(u"A"), WideString(u"I"));
    ASSERT_NE(interaction, nullptr);
    EXPECT_EQ(Narrow(interaction->mask), "m2");
    // The rectangle goes by presence: an empty right is read as 0.
    ExpectRect(interaction->zone, 7, 0, -7, 0);
}

TEST_F(LoadDefinition, CursorNames)
{
    // An unknown name gives 17, one past the last cursor. Case counts, so "Arrow" is unknown, and
    // digits are not read as a number, so "1" is too. An empty name means the default.
    const struct {
        const char16_t* name;
        std::int32_t cursor;
    } cases[] = {{u"", 0},       {u"default", 0}, {u"arrow", 2},   {u"interact", 3}, {u"hover", 4},
                 {u"search", 5}, {u"pickup", 6},  {u"nav_n", 7},   {u"nav_ne", 8},   {u"nav_e", 9},
                 {u"nav_se", 10}, {u"nav_s", 11}, {u"nav_sw", 12}, {u"nav_w", 13},   {u"nav_nw", 14},
                 {u"quest", 15},  {u"attack", 16}, {u"Arrow", 17}, {u"1", 17}};
    for (const auto& c : cases)
        EXPECT_EQ(GameState::CursorFromName(WideString(c.name)), c.cursor) << Narrow(WideString(c.name));
}

TEST_F(LoadDefinition, MalformedDefinitionsThrowTheirMessage)
{
    // Type values compare exactly, so "Nav" and "Click" fail for their capitals. A nested element
    // such as <B/> is read as a scene and needs a type as well. An interaction of type event wants
    // an event, and an item in its place is refused.
    const struct {
        std::string scenes;
        const char* message;
    } cases[] = {
        {"<A type=\"Nav\"/>", "Parse Error > Invalid scene type for <A>"},
        {"<A/>", "Parse Error > Invalid scene type for <A>"},
        {"<A type=\"nav\"><B/></A>", "Parse Error > Invalid scene type for <B>"},
        {"<A type=\"nav\"/><A type=\"hob\"/>", "Parse Error > Duplicate scene name <A>"},
        {"<A type=\"nav\" obj=\"Nope\"/>", "Parse Error > Invalid objective for <A>"},
        {"<A type=\"nav\"><interaction name=\"I\" type=\"Click\"/></A>",
         "Parse Error > Invalid interaction type in <A> <interaction name=\"I\">"},
        {"<A type=\"nav\"><interaction name=\"I\" obj=\"Nope\"/></A>",
         "Parse Error > Invalid objective in <A> <interaction name=\"I\">"},
        {"<A type=\"nav\"><interaction name=\"I\" cursor=\"hand\"/></A>",
         "Parse Error > Invalid cursor type in <A> <interaction name=\"I\">"},
        {"<A type=\"nav\"><interaction name=\"I\" type=\"drop\"/></A>",
         "Parse Error > Missing paramter (event/item) in <A> <interaction name=\"I\">"},
        {"<A type=\"nav\"><interaction name=\"I\" type=\"event\" item=\"x\"/></A>",
         "Parse Error > Missing paramter (event/item) in <A> <interaction name=\"I\">"},
        {"<A type=\"nav\"><award inventory=\"nothing\" count=\"2\"/></A>", "Parse Error > Invalid inventory item <nothing>"},
    };
    int mode = 0;
    for (const auto& c : cases) {
        // Each case has a fresh state, so that nothing read before an exception reaches the next
        // one.
        GameState fresh;
        // Each case needs a mode of its own, bad0, bad1 and so on, since AddDocument keeps the
        // first text of a mode.
        const std::string modeName = "bad" + std::to_string(mode++);
        host.AddDocument(modeName.c_str(), Definition(c.scenes));
        try {
            fresh.LoadDefinition(modeName.c_str());
            // Reached when nothing was thrown; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "no exception for " << c.scenes;
        } catch (const Exception& error) {
            EXPECT_STREQ(error.message, c.message) << c.scenes;
        }
    }
}

// Numbers and awards that play could not carry out are refused while loading, naming
// the element and the document.
TEST_F(LoadDefinition, UnplayableDefinitionsNameTheDocumentAndElement)
{
    // 1000 uses are the most accepted, so the key itself loads and the cases below can fail on
    // something else.
    const std::string items = "<key uses=\"1000\"/><coin/>";
    // The limit is 1000 for uses, drop counts and the awards of an item in all. Awards add up over
    // the document: 600 in A and 401 in B make 1001, and the message names the element that passes
    // the limit. The cases with 2147483647, the largest signed 32-bit number, would show a sum
    // that wraps round. A scene or interaction may have one navigate award, and an interaction
    // none if its scene has one, even when the scene's comes later in the text.
    const struct {
        std::string scenes;
        std::string items;
        const char* message; // %s: the document's name
    } cases[] = {
        {"<A type=\"nav\"><interaction name=\"I\" type=\"drop\" item=\"ghost\"/></A>", items,
         "Parse Error > Drop of an unknown item <ghost> in <A> <interaction name=\"I\">, in <%s>"},
        {"<A type=\"nav\"><interaction name=\"I\" type=\"drop\" item=\"key\" count=\"1001\"/></A>", items,
         "Parse Error > Count <1001> out of range in <A> <interaction name=\"I\">, in <%s>"},
        {"<A type=\"nav\"><interaction name=\"I\" type=\"drop\" item=\"key\" count=\"2147483647\"/></A>", items,
         "Parse Error > Count <2147483647> out of range in <A> <interaction name=\"I\">, in <%s>"},
        {"<A type=\"nav\"/>", "<key uses=\"1001\"/>", "Parse Error > Uses <1001> out of range for item <key> in <%s>"},
        {"<A type=\"nav\"/>", "<key uses=\"-1\"/>", "Parse Error > Uses <-1> out of range for item <key> in <%s>"},
        {"<A type=\"nav\"><award inventory=\"coin\" count=\"1001\"/></A>", items,
         "Parse Error > Award of <coin> in <A> passes 1000 in all, in <%s>"},
        {"<A type=\"nav\"><award inventory=\"coin\" count=\"2147483647\"/></A>", items,
         "Parse Error > Award of <coin> in <A> passes 1000 in all, in <%s>"},
        {"<A type=\"nav\"><award inventory=\"coin\" count=\"600\"/><B type=\"nav\"><interaction name=\"I\">"
         "<award inventory=\"coin\" count=\"401\"/></interaction></B></A>",
         items, "Parse Error > Award of <coin> in <B> <interaction name=\"I\"> passes 1000 in all, in <%s>"},
        {"<A type=\"nav\"/><B type=\"nav\"><interaction name=\"I\"><award navigate=\"A\"/><award navigate=\"B\"/>"
         "</interaction></B>",
         items, "Parse Error > Second navigate award in <B> <interaction name=\"I\">, in <%s>"},
        {"<A type=\"nav\"><award navigate=\"A\"/><award event=\"E\" navigate=\"A\"/></A>", items,
         "Parse Error > Second navigate award in <A>, in <%s>"},
        {"<A type=\"nav\"><interaction name=\"I\"><award navigate=\"B\"/></interaction><award navigate=\"B\"/></A>"
         "<B type=\"nav\"/>",
         items, "Parse Error > Navigate award in <A> <interaction name=\"I\"> and in its scene, in <%s>"},
    };
    int mode = 0;
    for (const auto& c : cases) {
        GameState fresh;
        const std::string modeName = "unplayable" + std::to_string(mode++);
        host.AddDocument(modeName.c_str(), Definition(c.scenes, c.items));
        const std::string document = "xml_game_" + modeName;
        std::string expected = c.message;
        // The document's name is known once the mode is made, so it goes in here in place of the
        // two characters "%s". Each message must hold them: replace throws when find comes back
        // empty-handed.
        expected.replace(expected.find("%s"), 2, document);
        try {
            fresh.LoadDefinition(modeName.c_str());
            ADD_FAILURE() << "no exception for " << c.scenes;
        } catch (const Exception& error) {
            EXPECT_EQ(std::string(error.message), expected) << c.scenes;
        }
    }

    // The most that play can carry out loads.
    GameState most;
    // The scene awards 999 coins and the interaction one more, as an award without a count gives
    // 1, which makes exactly 1000. The drop count is at the limit too, and the single navigate
    // award stands in the interaction alone.
    host.Load(most,
              Definition("<A type=\"nav\"><award inventory=\"coin\" count=\"999\"/><interaction name=\"I\" type=\"drop\" "
                         "item=\"key\" count=\"1000\"><award inventory=\"coin\"/><award navigate=\"A\"/></interaction></A>",
                         items),
              "most");
    EXPECT_TRUE(most.IsLoaded());
    EXPECT_EQ(most.FindItem(WideString(u"coin"))->awardable, 1000);
}

TEST_F(LoadDefinition, NullSceneElementRaises)
{
    // The statement runs in a child process, so the filter and the exit do not touch the other
    // tests. The filter prints the raised record and ends the child with raisedExitCode. The
    // printed text is matched as a regular expression, hence the escaped parentheses.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            state.ParseScene(nullptr, nullptr);
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 GameState::ParseScene\\(\\) > null parameter @ Source/Game/gamedata:1847");
}

} // namespace
