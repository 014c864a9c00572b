/*
 * Exercises named text variables whose values may refer to one another as $(Name). DefineStringVar
 * stores them in the shared table StringVarTable::instance; ExpandStringVar then starts from a
 * name and ExpandStringVars from a text. Each living StringVar handle counts as a user of that
 * table, and the table goes with the last of them. Tests that build up definitions therefore open
 * with a keeper handle, without which a definition would be gone before it could be expanded.
 */
#include "Strevan/Common/stringvar.h"

#include "Port/w32/debugoutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Expanded(const char16_t* name)
{
    // The stale text shows that an expansion replaces the target and does not append to it.
    WideString out(u"stale");
    ExpandStringVar(name, out);
    return {out.data, static_cast<std::size_t>(out.count)};
}

std::u16string ExpandedText(const char16_t* text)
{
    WideString out(u"stale");
    EXPECT_TRUE(ExpandStringVars(text, out));
    return {out.data, static_cast<std::size_t>(out.count)};
}

// Walks the entries directly, because expanding the name would itself add an unknown variable and
// make the answer true. With no table the answer is false.
bool Exists(const char16_t* name)
{
    const StringVarTable* table = StringVarTable::instance;
    for (std::int32_t i = 0; table && i < table->entries.count; ++i)
        if (table->entries[i]->name.Equals(name))
            return true;
    return false;
}

TEST(ExpandStringVars, ReplacesReferencesDepthFirst)
{
    const StringVar keeper; // keeps the table for the test
    DefineStringVar(u"A", u"x");
    DefineStringVar(u"B", u"($(A))");
    // Outer reaches A through B, twice: each $(B) becomes (x), which gives [(x)(x)].
    DefineStringVar(u"Outer", u"[$(B)$(B)]");
    EXPECT_EQ(Expanded(u"B"), u"(x)");
    EXPECT_EQ(Expanded(u"Outer"), u"[(x)(x)]");

    struct Case {
        const char16_t* text;
        const char16_t* result;
    };
    // An unclosed reference takes the rest of the text as its name, so the $( at the end of
    // "$(B)$(" has an empty name and adds nothing after (x). In "$$(A)$" the first '$' is followed
    // by another '$' and is copied.
    const Case cases[] = {
        {u"$x and $", u"$x and $"},       // a '$' without '(' is copied
        {u"a) b", u"a) b"},
        {u"<$(A)>", u"<x>"},
        {u"$(A", u"x"},                   // open to the end of the text
        {u"$(B)$(", u"(x)"},
        {u"$$(A)$", u"$x$"},
        {u"$( A)", u""},                  // names are not trimmed
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandedText(c.text), c.result) << testing::PrintToString(std::u16string(c.text));

    WideString out(u"stale");
    // A null text is refused, yet the target is emptied all the same.
    EXPECT_FALSE(ExpandStringVars(nullptr, out));
    EXPECT_EQ(out.count, 0);
}

TEST(ExpandStringVars, AddsUnknownVariablesEmpty)
{
    const StringVar keeper;
    EXPECT_FALSE(Exists(u"C"));
    EXPECT_EQ(Expanded(u"C"), u"");
    EXPECT_TRUE(Exists(u"C"));
    EXPECT_EQ(ExpandedText(u"<$(D)>"), u"<>");
    EXPECT_TRUE(Exists(u"D"));
    // The empty name is treated like other unknown names and gets an entry too.
    EXPECT_EQ(ExpandedText(u"$()"), u"");
    EXPECT_TRUE(Exists(u""));
}

// Names compare exactly: case, a shared prefix and length all tell two variables
// apart, however many the table holds, and a name defined again keeps one entry.
TEST(ExpandStringVars, FindsEachVariableByItsExactName)
{
    const StringVar keeper;
    const std::vector<std::pair<std::u16string, std::u16string>> variables = {
        {u"Name", u"1"}, {u"name", u"2"}, {u"Name2", u"3"}, {u"Nam", u"4"}, {u"N\u00E4me", u"5"}};
    // The fillers differ in their letter or in the number of x behind it: 1 gives FillerB, 27
    // gives FillerBx. That makes 500 distinct names for the lookup to tell apart.
    for (int filler = 0; filler < 500; ++filler)
        DefineStringVar(std::u16string(u"Filler" + std::u16string(1, static_cast<char16_t>(u'A' + filler % 26)) +
                                       std::u16string(static_cast<std::size_t>(filler / 26), u'x'))
                            .c_str(),
                        u"f");
    for (const auto& [name, value] : variables)
        DefineStringVar(name.c_str(), value.c_str());
    const std::int32_t count = StringVarTable::instance->entries.count;
    DefineStringVar(u"Name", u"1");
    EXPECT_EQ(StringVarTable::instance->entries.count, count);
    for (const auto& [name, value] : variables) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_EQ(Expanded(name.c_str()), value);
        // The same names are looked up again, this time cut out of a surrounding text.
        EXPECT_EQ(ExpandedText((u"<$(" + name + u")>").c_str()), u"<" + value + u">");
    }
}

TEST(ExpandStringVars, StopsAtCyclesAndDeepChains)
{
    const StringVar keeper;
    DefineStringVar(u"Self", u"s$(Self)!");
    // Expanding A opens B, whose $(A) meets A still being expanded and adds nothing, which leaves
    // "ab". Starting from B gives "ba".
    DefineStringVar(u"A", u"a$(B)");
    DefineStringVar(u"B", u"b$(A)");
    DefineStringVar(u"Twice", u"$(A)|$(A)");
    EXPECT_EQ(Expanded(u"Self"), u"s!");
    EXPECT_EQ(Expanded(u"A"), u"ab");
    EXPECT_EQ(Expanded(u"B"), u"ba");
    EXPECT_EQ(ExpandedText(u"$(Self)"), u"s!");
    EXPECT_EQ(ExpandedText(u"$(A)"), u"ab");
    EXPECT_EQ(Expanded(u"Twice"), u"ab|ab"); // only the chain counts, not earlier siblings

    // V1 refers to V2 ... V65: the 64 outermost are expanded, V65 is too deep.
    std::u16string full;
    for (int i = 1; i <= 65; ++i) {
        WideString name, value;
        name.Format(u"V%d", i);
        value.Format(u"%d,$(V%d)", i, i + 1);
        DefineStringVar(name.data, value.data);
        // Find gives the index of the reference, so only the number and comma are kept: "1," out
        // of "1,$(V2)".
        if (i <= 64)
            full += std::u16string(value.data, static_cast<std::size_t>(value.Find(0, u"$")));
    }
    EXPECT_EQ(Expanded(u"V1"), full);
    // The limit counts from where the expansion starts: from V2, "1," drops off the front and V65
    // becomes the 64th and last variable expanded.
    EXPECT_EQ(Expanded(u"V2"), full.substr(2) + u"65,");
}

// Kept outside the test because the listener is a plain function with no place for state of its
// own. It outlives the test, so it is cleared before use.
std::vector<std::string> debugTexts;

void KeepDebugText(const char* text) { debugTexts.emplace_back(text); }

TEST(ExpandStringVars, CutsLongExpansionsAndReportsOnce)
{
    const StringVar keeper;
    // D60 would be 2^61 units long: doubling references fill no memory and end.
    std::u16string sixtyFour;
    for (int i = 0; i < 32; ++i)
        sixtyFour += u"ab";
    DefineStringVar(u"D0", sixtyFour.c_str());
    // Each level doubles the one below: D1 has 128 units, D10 has 64 * 1024 = 65536. D60 down to
    // D0 are 61 variables, still within the 64 allowed in a chain, so the length ends the
    // expansion and not the depth.
    for (int i = 1; i <= 60; ++i) {
        WideString name, value;
        name.Format(u"D%d", i);
        value.Format(u"$(D%d)$(D%d)", i - 1, i - 1);
        DefineStringVar(name.data, value.data);
    }
    debugTexts.clear();
    port::SetDebugTextListener(KeepDebugText);
    const std::u16string cut = Expanded(u"D60");
    const std::u16string cutText = ExpandedText(u"x$(D60)");
    port::SetDebugTextListener(nullptr);

    ASSERT_EQ(cut.size(), 65536u);
    EXPECT_EQ(cut.find_first_not_of(u"ab"), std::u16string::npos);
    // Plain text counts towards the limit as well: the x leaves room for 65535 units of D60.
    EXPECT_EQ(cutText, u"x" + cut.substr(0, 65535));
    EXPECT_EQ(Expanded(u"D10").size(), 65536u); // exactly the longest: not cut

    // E40 follows 2^40 references to an empty text: cut after 4096 of them.
    DefineStringVar(u"E0", u"");
    for (int i = 1; i <= 40; ++i) {
        WideString name, value;
        name.Format(u"E%d", i);
        value.Format(u"$(E%d)$(E%d)", i - 1, i - 1);
        DefineStringVar(name.data, value.data);
    }
    port::SetDebugTextListener(KeepDebugText);
    EXPECT_EQ(Expanded(u"E40"), u"");
    port::SetDebugTextListener(nullptr);
    // One report for each of the three cut expansions: D60, the text around it, and E40. The list
    // is not cleared between them.
    EXPECT_EQ(debugTexts,
              std::vector<std::string>(3, "ExpandStringVars > expansion cut at 65536 characters or 4096 references\n"));
}

TEST(StringVar, BindsVariablesAndHoldsLiterals)
{
    const StringVar keeper;
    // With true and a reference as text, both handles bind to the one Title entry, which is added
    // with an empty value if it is not there yet.
    StringVar first(u"$(Title)", true);
    StringVar second(u"$(Title)", true);
    EXPECT_TRUE(Exists(u"Title"));
    EXPECT_EQ(std::u16string(first.GetExpanded()), u"");

    DefineStringVar(u"Title", u"one");
    DefineStringVar(u"Title", u"two");
    EXPECT_EQ(std::u16string(first.GetExpanded()), u"two");
    // Written through one handle and read through the other, since both use the same entry.
    second.SetValue(u"three");
    EXPECT_EQ(std::u16string(first.GetExpanded()), u"three");

    DefineStringVar(u"Name", u"Ann");
    // A literal keeps its text in the handle, but references inside it are still expanded.
    StringVar literal(u"Hello $(Name)", false);
    EXPECT_EQ(std::u16string(literal.GetExpanded()), u"Hello Ann");
    // A text that is no reference stays a literal even with true, and no variable is added for it.
    StringVar notAReference(u"plain", true);
    EXPECT_EQ(std::u16string(notAReference.GetExpanded()), u"plain");
    EXPECT_FALSE(Exists(u"plain"));

    // Assigning a literal copies it; assigning a bound handle shares the variable.
    StringVar copy;
    copy = literal;
    literal.SetValue(u"changed");
    EXPECT_EQ(std::u16string(copy.GetExpanded()), u"Hello Ann");
    copy = first;
    copy.SetValue(u"shared");
    EXPECT_EQ(std::u16string(second.GetExpanded()), u"shared");
    const StringVar constructed(literal);
    // The copy must point at its own entry: a pointer to the source's ownEntry would dangle once
    // the source is destroyed.
    EXPECT_EQ(constructed.entry, &constructed.ownEntry);
    EXPECT_EQ(std::u16string(constructed.ownEntry.value.data), u"changed");
}

TEST(StringVar, DefinitionsLiveWhileAHandleLives)
{
    // The counts below are absolute, so no handle may be left over from elsewhere when this test
    // begins.
    ASSERT_EQ(StringVarTable::userCount, 0);
    ASSERT_EQ(StringVarTable::instance, nullptr);
    // With no handle alive the table does not outlast the call, and the definition is lost with
    // it.
    DefineStringVar(u"Gone", u"with its temporary handle");
    EXPECT_EQ(StringVarTable::instance, nullptr);
    {
        const StringVar holder(u"$(Kept)", true);
        DefineStringVar(u"Kept", u"here");
        {
            const StringVar other;
            EXPECT_EQ(StringVarTable::userCount, 2);
        }
        EXPECT_EQ(Expanded(u"Kept"), u"here");
        // The table that holder brought up is a new one, so the earlier definition is not in it.
        EXPECT_EQ(Expanded(u"Gone"), u"");
    }
    EXPECT_EQ(StringVarTable::userCount, 0);
    EXPECT_EQ(StringVarTable::instance, nullptr);
    StringVarTable::ReleaseUser(); // an extra release leaves the count at 0
    EXPECT_EQ(StringVarTable::userCount, 0);
    const StringVar fresh;
    EXPECT_EQ(StringVarTable::userCount, 1);
    EXPECT_EQ(Expanded(u"Kept"), u"");
}

TEST(ParseStringVarName, TakesTheUnitsFromTheThirdUpToTheParenthesis)
{
    struct Case {
        const char16_t* text;
        bool accepted;
        const char16_t* name;
    };
    // The name ends at the first ')' or at the end of the text, so "$(a)b)" gives "a". An empty
    // name is refused here, although ExpandStringVars accepts $() in a text.
    const Case cases[] = {
        {u"$(Name)", true, u"Name"}, {u"$(Name", true, u"Name"}, {u"$(a)b)", true, u"a"},
        {u"$xName)", true, u"Name"}, // the second unit is not examined
        {u"$()", false, u""},        {u"$", false, u""},         {u"$(", false, u""},
        {u"Name", false, u""},       {u"", false, u""},          {nullptr, false, u""},
    };
    for (const Case& c : cases) {
        WideString name(u"stale");
        EXPECT_EQ(ParseStringVarName(c.text, name), c.accepted) << testing::PrintToString(std::u16string(c.text ? c.text : u"(null)"));
        // A refused text must also clear the stale name.
        EXPECT_TRUE(name.Equals(c.name));
    }
}

} // namespace
