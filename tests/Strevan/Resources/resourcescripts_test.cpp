/*
 * Checks the way from a resource index in XML to loaded groups. A group's elements are collected
 * into entries, parallel lists of attribute names and values; entries are compared by value to
 * find what a swap may drop, and written out again as a script for the loader. The first tests
 * take these steps one by one, and the fixture at the end runs them together through loading,
 * swapping and unloading. Most group cases share one index, so a change to it shifts several
 * expected lists.
 */
#include "Strevan/Resources/resourcescriptentry.h"

#include "Strevan/Common/xmldocument.h"
#include "loaderfixture.h"
#include "support/smallstack.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// One resource index for every group case.
const char16_t* const indexText =
    u"<Resources>\n"
    u" <Resource type=\"raw\" name=\"root.a\" path=\"a.bin\"/>\n"
    u" <Game>\n"
    u"  <Resource type=\"raw\" name=\"game.b\" path=\"b.bin\"/>\n"
    u"  <Nav>\n"
    u"   <Cliff>\n"
    u"    <Resource type=\"raw\" name=\"cliff.c\" path=\"c.bin\"/>\n"
    u"    <Resource type=\"Group\" path=\"Resources/Shared\"/>\n"
    u"   </Cliff>\n"
    u"   <Castle>\n"
    u"    <Resource type=\"raw\" name=\"castle.d\" path=\"d.bin\"/>\n"
    u"    <Resource type=\"raw\" name=\"game.b\" path=\"b.bin\"/>\n"
    u"    <resource type=\"raw\" name=\"lower\" path=\"b.bin\"/>\n"
    u"   </Castle>\n"
    u"   <Quiet><Sub/></Quiet>\n"
    u"  </Nav>\n"
    u" </Game>\n"
    u" <Shared>\n"
    u"  <Resource type=\"raw\" name=\"shared.e\" path=\"e.bin\"/>\n"
    u"  <Resource type=\"group\" path=\"Resources/Shared\"/>\n"
    u" </Shared>\n"
    u" <Loop1><Resource type=\"group\" path=\"Resources/Loop2\"/><Resource type=\"raw\" name=\"l1\"/></Loop1>\n"
    u" <Loop2><Resource type=\"group\" path=\"Resources\\Loop1\"/><Resource type=\"raw\" name=\"l2\"/></Loop2>\n"
    u" <Renamed><Resource kind=\"raw\" id=\"castle.d\" file=\"d.bin\"/></Renamed>\n"
    u" <Odd><Resource type=\"raw\" name=\"q&quot;&lt;&gt;&amp;\" path=\"a.bin\"/></Odd>\n"
    u"</Resources>\n";

// Looks for an attribute called exactly "name" and takes the value at the same position; "-"
// stands for an entry without one.
std::string NameOf(const ResourceScriptEntry& entry)
{
    for (std::size_t i = 0; i < entry.names.size(); ++i)
        if (entry.names[i].Equals(u"name")) {
            NarrowString name;
            WideToNarrow(entry.values[i], name);
            return name.data;
        }
    return "-";
}

Lines NamesOf(const std::vector<ResourceScriptEntry>& entries)
{
    Lines names;
    for (const ResourceScriptEntry& entry : entries)
        names.push_back(NameOf(entry));
    return names;
}

// Both lists must have the same length, since a value belongs to the name at its index.
ResourceScriptEntry Entry(std::vector<const char16_t*> names, std::vector<const char16_t*> values)
{
    ResourceScriptEntry entry;
    for (const char16_t* name : names)
        entry.names.emplace_back(name);
    for (const char16_t* value : values)
        entry.values.emplace_back(value);
    return entry;
}

TEST(CollectGroupEntries, ClimbsIncludesAndStopsCycles)
{
    XmlDocument index(indexText);
    ResourceLoader loader;
    struct Case {
        const char16_t* group;
        Lines names;
    };
    // The order is the group's own entries with includes expanded in place, then those of its
    // parents up to the root. For Cliff: cliff.c, shared.e through the include, nothing from Nav,
    // game.b, root.a. An included group does not bring its own parents, so root.a appears once.
    // Loop1 enters Loop2 first, whose way back is cut, hence l2 before l1. The lower-case resource
    // element in Castle is not counted.
    const Case cases[] = {
        {u"Resources/Game/Nav/Cliff", {"cliff.c", "shared.e", "game.b", "root.a"}},
        {u"Resources/Game/Nav/Castle", {"castle.d", "game.b", "game.b", "root.a"}}, // duplicates kept
        {u"Resources/Game/Nav/Quiet", {"game.b", "root.a"}}, // no resources of its own
        {u"Resources/Shared", {"shared.e", "root.a"}},     // includes itself
        {u"Resources/Loop1", {"l2", "l1", "root.a"}},      // through another group
    };
    for (const Case& c : cases) {
        std::vector<ResourceScriptEntry> entries;
        loader.CollectGroupEntries(index.FindPath(c.group), entries);
        EXPECT_EQ(NamesOf(entries), c.names);
    }

    // An element without children stands for itself.
    std::vector<ResourceScriptEntry> single;
    // The path leads to the first Resource element. Having no children it gives its own entry and
    // does not climb, although its parent holds more.
    loader.CollectGroupEntries(index.FindPath(u"Resources/Resource"), single);
    EXPECT_EQ(NamesOf(single), Lines({"root.a"}));
    // Stops the test before the third name and value are read from a shorter list.
    ASSERT_EQ(single[0].names.size(), 3u);
    EXPECT_TRUE(single[0].names[2].Equals(u"path"));
    EXPECT_TRUE(single[0].values[2].Equals(u"a.bin"));

    std::vector<ResourceScriptEntry> none;
    // A null group, which is what a failed path lookup would pass on, adds nothing.
    loader.CollectGroupEntries(nullptr, none);
    EXPECT_TRUE(none.empty());
}

TEST(CollectGroupEntries, WalksLongChainsOfGroupsBehindLongLists)
{
    // G0 includes G1, which includes G2, ...: a chain that a walk by recursion could not
    // follow on a small stack. The groups stand behind a long list of other elements,
    // which a search along the list for every include would pass thousands of times.
    constexpr int chain = 4000;
    constexpr int others = 100000;
    std::u16string text = u"<Resources>";
    for (int i = 0; i < others; ++i)
        text += u"<Other/>";
    // The last group, G3999, includes a G4000 that does not exist; the chain ends there and the
    // include is dropped without an entry.
    for (int i = 0; i < chain; ++i) {
        WideString group;
        group.Format(u"<G%d><Resource type=\"group\" path=\"Resources/G%d\"/><Resource type=\"raw\" name=\"g%d\"/></G%d>",
                     i, i + 1, i, i);
        text.append(group.data, static_cast<std::size_t>(group.count));
    }
    text += u"</Resources>";
    XmlDocument index(text.c_str());
    ResourceLoader loader;
    std::vector<ResourceScriptEntry> entries;
    const auto start = std::chrono::steady_clock::now();
    // The index was parsed outside, on the normal stack, so the small one of 256 KB carries just
    // the path lookup and the walk.
    RunOnSmallStack(256 * 1024, [&] { loader.CollectGroupEntries(index.FindPath(u"Resources/G0"), entries); });
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(entries.size(), std::size_t{chain});
    // A group's include stands before its own resource, so the deepest group comes out first:
    // g3999 at the front, g0 at the back.
    EXPECT_EQ(NameOf(entries.front()), "g" + std::to_string(chain - 1));
    EXPECT_EQ(NameOf(entries.back()), "g0");
    // A generous limit: passing 100000 elements for each of 4000 includes would take 400 million
    // steps, while a direct lookup stays far below it.
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(EntriesLacking, ComparesValuesInOrderNotNames)
{
    const ResourceScriptEntry kept = Entry({u"type", u"name"}, {u"raw", u"a"});
    struct Case {
        const char* what;
        ResourceScriptEntry other;
        bool equal;
    };
    // Values are compared one by one. "raw", "a" and "ra", "wa" both join to "rawa" yet differ,
    // and an additional empty value counts too.
    const Case cases[] = {
        {"same", Entry({u"type", u"name"}, {u"raw", u"a"}), true},
        {"other names", Entry({u"kind", u"id"}, {u"raw", u"a"}), true},
        {"other order", Entry({u"name", u"type"}, {u"a", u"raw"}), false},
        {"more values", Entry({u"type", u"name", u"path"}, {u"raw", u"a", u""}), false},
        {"other case", Entry({u"type", u"name"}, {u"RAW", u"a"}), false},
        {"joined values", Entry({u"type", u"name"}, {u"ra", u"wa"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result holds the entries of the first list that the second lacks, so empty means the
        // two are equal.
        EXPECT_EQ(EntriesLacking({kept}, {c.other}).empty(), c.equal);
    }
}

TEST(WriteResourceScript, WritesEntriesAndEscapesValues)
{
    WideString script;
    WriteResourceScript({Entry({u"type", u"name"}, {u"raw", u"a"})}, script);
    EXPECT_TRUE(script.Equals(u"<Resources>\n<Resource type=\"raw\" name=\"a\"/>\n</Resources>\n"));

    // The third value already looks escaped. Its ampersand has to be escaped again, or reading
    // would shorten it to a bare one.
    const char16_t* awkward[] = {u"say \"hi\"", u"a<b>c", u"&amp; stays &", u"it's / fine", u""};
    std::vector<ResourceScriptEntry> entries;
    for (const char16_t* value : awkward)
        entries.push_back(Entry({u"name", u"path"}, {value, u"x"}));
    // The same string is used again, and the text of the first call has to be replaced, not
    // extended.
    WriteResourceScript(entries, script);
    XmlDocument reread(script.data);
    ASSERT_NE(reread.GetRoot(), nullptr);
    ASSERT_EQ(reread.GetRoot()->GetChildCount(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const XmlNode& element = *reread.GetRoot()->GetChild(i);
        EXPECT_TRUE(WideString(element.GetAttribute(u"name")).Equals(awkward[i]));
        EXPECT_TRUE(WideString(element.GetAttribute(u"path")).Equals(u"x"));
    }
}

TEST(WriteResourceScript, LeavesOutNamesTheReaderWouldNotGiveBack)
{
    // The reader takes a'b as a name; written back, its quote would open a run that
    // swallows the rest of the element.
    XmlDocument forged(u"<Resources><Resource a'b=\"x' type=\"raw\"/></Resources>");
    ASSERT_NE(forged.GetRoot(), nullptr);
    std::vector<ResourceScriptEntry> entries = {ScriptEntryOf(*forged.GetRoot()->GetChild(0))};
    // A blank, an equals sign, an empty name, a quote and an angle bracket: such names are dropped
    // together with their values, and the usable ones around them stay in order.
    entries.push_back(Entry({u"type", u"a b", u"x=y", u"", u"q'", u"<", u"name", u"path"},
                            {u"raw", u"1", u"2", u"3", u"4", u"5", u"n", u"p"}));
    WideString script;
    WriteResourceScript(entries, script);
    EXPECT_TRUE(script.Equals(u"<Resources>\n<Resource type=\"raw\"/>\n"
                              u"<Resource type=\"raw\" name=\"n\" path=\"p\"/>\n</Resources>\n"));

    // What was written reads back as it was written.
    XmlDocument reread(script.data);
    ASSERT_NE(reread.GetRoot(), nullptr);
    std::vector<ResourceScriptEntry> again;
    for (std::int32_t i = 0; i < reread.GetRoot()->GetChildCount(); ++i)
        again.push_back(ScriptEntryOf(*reread.GetRoot()->GetChild(i)));
    WideString rewritten;
    // Writing what was read must give the identical text, so a script can pass through reader and
    // writer repeatedly without changing.
    WriteResourceScript(again, rewritten);
    EXPECT_TRUE(rewritten.Equals(script));
}

class GroupLoadTest : public LoaderTest {
protected:
    XmlDocument index{indexText};

    GroupLoadTest()
    {
        // A file contains its own name, so a resource's bytes tell which file it was loaded from.
        for (const char* file : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"})
            WriteMedia(file, file);
    }

    XmlNode* Group(const char16_t* path) { return index.FindPath(path); }
};

TEST_F(GroupLoadTest, SwapUnloadsOnlyWhatTheNewGroupLacks)
{
    loader.LoadGroup(Group(u"Resources/Game/Nav/Cliff"), false, nullptr);
    EXPECT_EQ(MadeNames(), Lines({"cliff.c", "shared.e", "game.b", "root.a"}));
    // Kept to show by its address that later swaps leave this resource alone instead of loading it
    // anew.
    IResource* shared = loader.Find("game.b");

    loader.SwapGroups(Group(u"Resources/Game/Nav/Cliff"), Group(u"Resources/Game/Nav/Cliff"), false, nullptr);
    // Swapping a group for itself deletes nothing and makes nothing.
    EXPECT_EQ(maker.deletions, 0);
    EXPECT_EQ(MadeNames().size(), 4u);

    loader.SwapGroups(Group(u"Resources/Game/Nav/Cliff"), Group(u"Resources/Game/Nav/Castle"), false, nullptr);
    // Castle lacks cliff.c and shared.e, which makes two deletions; game.b and root.a are in both
    // groups. Only castle.d is made, even though Castle leads to game.b twice.
    EXPECT_EQ(maker.deletions, 2);
    EXPECT_EQ(loader.Find("cliff.c"), nullptr);
    EXPECT_EQ(loader.Find("shared.e"), nullptr);
    EXPECT_EQ(loader.Find("game.b"), shared);
    EXPECT_EQ(MadeNames(), Lines({"cliff.c", "shared.e", "game.b", "root.a", "castle.d"}));

    // Equal values under other attribute names count as the same entry.
    loader.SwapGroups(Group(u"Resources/Game/Nav/Castle"), Group(u"Resources/Renamed"), false, &callback);
    EXPECT_NE(loader.Find("castle.d"), nullptr);
    // Renamed reaches its own entry and root.a, so game.b is the one that has to go.
    EXPECT_EQ(loader.Find("game.b"), nullptr);
    EXPECT_NE(loader.Find("root.a"), nullptr);

    loader.UnloadGroup(Group(u"Resources/Renamed")); // names no resource under "name"
    // The call above took root.a but left castle.d, whose entry there has no "name". This one
    // removes it, and the names that are already gone do no harm.
    loader.UnloadGroup(Group(u"Resources/Game/Nav/Castle"));
    loader.UnloadGroup(nullptr);
    EXPECT_EQ(loader.resources.Count(), 0);
}

TEST_F(GroupLoadTest, AwkwardValuesSurviveTheWrittenScript)
{
    loader.LoadGroup(Group(u"Resources/Odd"), false, nullptr);
    // Quotes, angle brackets and the ampersand pass from the index through the written script into
    // the registered name unchanged.
    ASSERT_NE(loader.Find("q\"<>&"), nullptr);
    EXPECT_EQ(static_cast<FakeResource*>(loader.Find("q\"<>&"))->bytes, "a.bin");
    // A null group is accepted and loads nothing.
    loader.LoadGroup(nullptr, false, nullptr);
}

} // namespace
