/*
 * Checks how a string table is split into string variables, and how start-up turns the settings
 * and string files into globals. The table cases call the parser directly; the others write files
 * into the fixture's temporary media folder and load them through the resource index. Variables
 * and the settings document are reached globally, so a test sets known values first where an old
 * one could mislead it.
 */
#include "Game/core/startupconfig.h"

#include "soundmedia.h"
#include "Strevan/Resources/rawresource.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

using Definitions = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

// Every key of a case is set to "unset" first: a key the table leaves undefined keeps it.
TEST(ParseStringTable, Entries)
{
    struct Case {
        const char* name;
        const char16_t* text;
        Definitions expected;
    };
    // A key opens only at the start of a line, and backslashes before brackets stay in keys and
    // values. A comment takes a lone LF with it, so the next key joins the line and becomes text:
    // "value [B]b". After CRLF a line break is left, and the key still counts.
    const Case cases[] = {
        {"value trimmed of white space", u"[Title]\r\n \t Hello there \u3000\v\f\r\n", {{u"Title", u"Hello there"}}},
        {"value over lines keeps its inner breaks", u"[A]\r\nline one\r\n  line two\r\n[B]b",
         {{u"A", u"line one\r\n  line two"}, {u"B", u"b"}}},
        {"comment at a line end with CRLF keeps the next key", u"[A]value // note\r\n[B]b",
         {{u"A", u"value"}, {u"B", u"b"}}},
        {"comment at a line end with LF joins the next key", u"[A]value // note\n[B]b",
         {{u"A", u"value [B]b"}, {u"B", u"unset"}}},
        {"comment on a line of its own", u"// header\r\n[A]a\r\n//[B]b\r\n[C]c",
         {{u"A", u"a"}, {u"B", u"unset"}, {u"C", u"c"}}},
        {"comment running to the end of the text", u"[A]a /// x", {{u"A", u"a"}}},
        {"// inside a value cuts it", u"[Link]see http://example.org here\r\n[B]b",
         {{u"Link", u"see http:"}, {u"B", u"b"}}},
        {"escaped brackets stay in the value", u"[A]one \\[two\\] three", {{u"A", u"one \\[two\\] three"}}},
        {"escaped bracket inside a key", u"[a\\]b]v", {{u"a\\]b", u"v"}}},
        {"bracket inside a line is text", u"[A]x [B]y", {{u"A", u"x [B]y"}, {u"B", u"unset"}}},
        {"keys are not trimmed", u"[ A ]v", {{u" A ", u"v"}, {u"A", u"unset"}}},
        {"unclosed key ends parsing", u"[A]a\r\n[B\r\nb", {{u"A", u"a"}, {u"B", u"unset"}}},
        {"repeated key replaces", u"[A]one\r\n[A]two", {{u"A", u"two"}}},
        {"empty value stays undefined", u"[A]  \r\n\t\r\n[B]b", {{u"A", u"unset"}, {u"B", u"b"}}},
        {"text before the first key is ignored", u"preface\r\n[A]a", {{u"A", u"a"}}},
    };
    // Holds the variables alive over the whole loop; without a handle the parsed values could be
    // gone before they are compared.
    StringVar keepTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, value] : c.expected)
            DefineStringVar(key, u"unset");
        ParseStringTable(WideString(c.text));
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(Expanded(key), value);
    }
}

using StartupConfiguration = SoundMedia;

constexpr const char* settings = "<Settings><GlobalVars>"
                                 "<GameTitle>Orvendel $(Place)</GameTitle><Place>Thornmere</Place>"
                                 "</GlobalVars></Settings>";

// "\xEF\xBB\xBF" marks UTF-8.
constexpr const char* utf8Strings = "\xEF\xBB\xBF[Greeting]\r\nGr\xC3\xBC\xC3\x9F" "e\r\n[Farewell] Bye ";

TEST_F(StartupConfiguration, DefinesGlobalsCharacterMapAndStrings)
{
    Configure(settings, {}, utf8Strings);

    // Stored as written, expanded when used.
    EXPECT_EQ(std::u16string(StringVarTable::instance->FindOrAdd(u"GameTitle")->value.data), u"Orvendel $(Place)");
    // Place is defined after GameTitle in the settings, so this works only because the reference
    // is resolved at use.
    EXPECT_EQ(Expanded(u"GameTitle"), u"Orvendel Thornmere");
    std::u16string ascii;
    // Codes 33 to 126 are the 94 printable characters without the space.
    for (char16_t unit = 33; unit <= 126; ++unit)
        ascii.push_back(unit);
    EXPECT_EQ(Expanded(u"ASCII_CharacterMap"), ascii);
    EXPECT_EQ(ascii.size(), 94u);
    // The bytes C3 BC and C3 9F decode to U+00FC and U+00DF. The e after them is a separate
    // literal, since the hex escape would otherwise take it as a further digit.
    EXPECT_EQ(Expanded(u"Greeting"), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(Expanded(u"Farewell"), u"Bye");
}

TEST_F(StartupConfiguration, DecodesUtf16StringTables)
{
    const std::u16string text = u"\uFEFF[Name]Orvendel\r\n";
    // Copies the units in the machine's own byte order, two bytes each, so the leading mark tells
    // the decoder which order that is.
    const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    Configure("<Settings/>", {}, bytes);
    EXPECT_EQ(Expanded(u"Name"), u"Orvendel");
}

TEST_F(StartupConfiguration, MissingSettingsAndStringsAreSkipped)
{
    // Empties what an earlier load may have left; otherwise the checks for an empty title and a
    // missing root could meet old values.
    GetSettingsXml().Parse(nullptr);
    DefineStringVar(u"GameTitle", u"");
    // The index lists both start-up files, but neither is written, so the load has to pass over
    // them.
    WriteIndex();
    ASSERT_NO_THROW(LoadStartupConfiguration());
    EXPECT_EQ(Expanded(u"GameTitle"), u"");
    EXPECT_EQ(Expanded(u"ASCII_CharacterMap").size(), 94u);
    EXPECT_EQ(GetSettingsXml().GetRoot(), nullptr);
}

TEST_F(StartupConfiguration, SecondLoadReadsEverythingAfresh)
{
    Configure(settings, {}, "[Greeting]Hello");
    WriteMedia("settings.xml", "<Settings><GlobalVars><Place>Elsewhere</Place></GlobalVars></Settings>");
    WriteMedia("strings.txt", "[Greeting]Welcome back");
    // The loader already holds both resources under the same names, and reusing them would bring
    // back the old texts. GameTitle is missing from the new settings yet keeps its definition, so
    // a load adds to the variables and does not clear them.
    LoadStartupConfiguration();
    EXPECT_EQ(Expanded(u"GameTitle"), u"Orvendel Elsewhere");
    EXPECT_EQ(Expanded(u"Greeting"), u"Welcome back");
}

TEST_F(StartupConfiguration, SettingsPathsStartAtTheRoot)
{
    Configure(settings);
    GetSettingsXml().SetBasePath(u"Settings");
    // Even with the base path set to the root's name, a path that names the root itself has to
    // resolve.
    const XmlNode* globals = GetSettingsXml().FindPath(u"Settings/GlobalVars");
    ASSERT_NE(globals, nullptr);
    EXPECT_EQ(globals->GetChildCount(), 2);
}

TEST_F(StartupConfiguration, IndexIsLoadedOnceFromResourcesXml)
{
    WriteIndex({{"vo_a", 1}});
    XmlDocument& index = GetResourceIndex();
    ASSERT_NE(index.FindPath(u"Resources/Dynamic"), nullptr);
    // Later calls keep the document read first.
    WriteMedia("resources.xml", "<Resources/>");
    // Comparing addresses shows that one shared document is handed out, not an equal copy.
    EXPECT_EQ(&GetResourceIndex(), &index);
    EXPECT_NE(GetResourceIndex().FindPath(u"Resources/Dynamic"), nullptr);
}

TEST_F(StartupConfiguration, XmlFromRawResourcesOnly)
{
    XmlDocument document;
    LoadXmlFromResource(nullptr, document);
    EXPECT_EQ(document.GetRoot(), nullptr);
    // Eleven is the length of the text without its closing zero, so the resource's size has to
    // mark the end.
    RawResource whole("doc", 11);
    std::memcpy(whole.Data(), "<a><b/></a>", 11);
    LoadXmlFromResource(&whole, document);
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_NE(document.FindPath(u"a/b"), nullptr);
}

} // namespace
