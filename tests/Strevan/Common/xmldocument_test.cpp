/*
 * Reads small documents, from UTF-16 text and from byte streams, and checks the tree, the lookups
 * and the storage behind them. Several tests share one constant document from Fixture, while those
 * that parse again own theirs. Two ways of finding elements are set against each other: FindPath
 * goes through pathIndex from the root's name on, FindChild and FindChildren start below a node.
 * The later tests turn to lifetime, failing streams, nesting depth and random damage, with
 * ExpectConsistent as the check where no exact tree is known.
 */
#include "Strevan/Common/xmldocument.h"

#include "Strevan/Common/memorystream.h"
#include "support/allocationhook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Keeps a missing text apart from an empty one: a null pointer becomes (null), so an absent
// attribute and an attribute with an empty value compare unequal.
std::u16string TextOrNull(const char16_t* text) { return text ? std::u16string(text) : u"(null)"; }

std::vector<std::u16string> Names(const MemPodPool<XmlNode*>& list)
{
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; i < list.count; ++i)
        names.emplace_back(list[i]->GetName());
    return names;
}

std::vector<std::u16string> ChildNames(const XmlNode* node)
{
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; i < node->GetChildCount(); ++i)
        names.emplace_back(node->GetChild(i)->GetName());
    return names;
}

// One document that shows the reading rules.
const XmlDocument& Fixture()
{
    // Built once at the first call and shared, so it is const: a test that wants to parse again or
    // set a base path needs a document of its own. Comments nest, which is why the words after the
    // inner end mark do not reach the root's text.
    static const XmlDocument document(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                      u"<Root>\n"
                                      u"  <!-- a comment <!-- holding one --> ends here -->\n"
                                      u"  <tag x=\"1\" y='2' z=3 w=\"\"/>\n"
                                      u"  <a>x<b>y</b>z</a>\n"
                                      u"  <m><b></m><c/></m>\n"
                                      u"  <twin n=\"first\"><leaf/></twin>\n"
                                      u"  <twin n=\"second\"><leaf id=\"2\"/><leaf id=\"3\"/></twin>\n"
                                      u"  <spaced>  one  two\t</spaced>\n"
                                      u"  <quoted d=\"a b\" s='say \"hi\"' e=\"&amp;lt;\" Case=\"upper\"/>\n"
                                      u"  <empty/><empty />\n"
                                      u"</Root>\n"
                                      u"<after/>");
    return document;
}

TEST(XmlDocument, ReadsTheRootBehindTheDeclaration)
{
    const XmlNode* root = Fixture().GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(TextOrNull(root->GetName()), u"Root");
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::u16string>{u"tag", u"a", u"m", u"twin", u"twin", u"spaced", u"quoted", u"empty", u"empty"}));
    EXPECT_EQ(Fixture().FindPath(u"after"), nullptr); // behind the root's closing tag

    struct Case {
        const char16_t* text;
        const char16_t* root;
    };
    const Case cases[] = {
        {u"<?xml version=\"1.0\"?>\n<Root/>", u"Root"},
        {u"<?xml version=\"1.0\"?><Root/>", u"Root"},       // nothing between: the tag is not skipped
        {u"<?xml version=\"1.0\"?> text <Root/>", u"Root"},
        {u"<?xml version=\"1.0\"?>", nullptr},
        {u"<?xml version=\"1.0\"?>\n", nullptr},
        {u"  \r\n<Root/>  ", u"Root"},
        {u"hello<a/>", u"hello"},                           // any token where the root is expected
        {u"<!DOCTYPE r><r/>", u"!DOCTYPE"},
        {u"<!-- only a comment -->", nullptr},
        {u"", nullptr},
        {u"< >", nullptr},
    };
    for (const Case& c : cases) {
        const XmlDocument document(c.text);
        EXPECT_EQ(TextOrNull(document.GetRoot() ? document.GetRoot()->GetName() : nullptr), TextOrNull(c.root)) << testing::PrintToString(std::u16string(c.text));
    }
    // The declaration reads as an element that is not closed, so the real root becomes its child.
    const XmlDocument doctype(u"<!DOCTYPE r><r/>");
    EXPECT_NE(doctype.FindPath(u"!DOCTYPE/r"), nullptr);
}

TEST(XmlDocument, KeepsOnlyQuotedAttributes)
{
    const XmlNode* tag = Fixture().FindPath(u"Root/tag");
    ASSERT_NE(tag, nullptr);
    // The tag has four words, but z=3 lacks quotes and is dropped, while w counts with its empty
    // value.
    ASSERT_EQ(tag->GetAttributeCount(), 3);
    const std::u16string expected[][2] = {{u"x", u"1"}, {u"y", u"2"}, {u"w", u""}};
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(TextOrNull(tag->GetAttributeName(i)), expected[i][0]);
        EXPECT_EQ(TextOrNull(tag->GetAttributeValue(i)), expected[i][1]);
    }
    EXPECT_EQ(tag->GetAttribute(u"z"), nullptr);
    EXPECT_EQ(tag->GetChildCount(), 0);

    const XmlNode* quoted = Fixture().FindPath(u"Root/quoted");
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(TextOrNull(quoted->GetAttribute(u"d")), u"a b");
    EXPECT_EQ(TextOrNull(quoted->GetAttribute(u"s")), u"say \"hi\"");
    EXPECT_EQ(TextOrNull(quoted->GetAttribute(u"e")), u"&lt;"); // decoded once
    EXPECT_EQ(TextOrNull(quoted->GetAttribute(u"Case")), u"upper");
    EXPECT_EQ(quoted->GetAttribute(u"case"), nullptr);
    EXPECT_EQ(quoted->GetAttribute(u"CASE"), nullptr);
    EXPECT_EQ(quoted->GetAttribute(nullptr), nullptr);

    struct Case {
        const char16_t* tag;
        std::vector<std::u16string> attributes; // name, value, name, value...
    };
    // Words end at blanks outside quotes, and a word counts only if it holds a quote. In the first
    // case that leaves a word of a quoted 1 and the slash, which serves whole as the name, with 1
    // as the value. A quote that is not closed gives an empty value, and a repeated name is kept
    // twice.
    const Case cases[] = {
        {u"<e a = \"1\"/>", {u"\"1\"/", u"1"}},          // blanks around '=': no attribute a
        {u"<e a=1 b/>", {}},
        {u"<e ==a=\"1\"/>", {u"a", u"1"}},
        {u"<e a=\"1\"b=\"2\"/>", {u"a", u"1"}},          // one word
        {u"<e a='1' b=\"2\" c=\"x'/>", {u"a", u"1", u"b", u"2", u"c", u""}},
        {u"<e a=\"unclosed/>", {u"a", u""}},
        {u"<e a=\"1\" a=\"2\"/>", {u"a", u"1", u"a", u"2"}},
        {u"<e a=\"x\ty\"/>", {u"a", u"x\ty"}},
    };
    for (const Case& c : cases) {
        const XmlDocument document(c.tag);
        const XmlNode* root = document.GetRoot();
        ASSERT_NE(root, nullptr);
        std::vector<std::u16string> attributes;
        for (std::int32_t i = 0; i < root->GetAttributeCount(); ++i) {
            attributes.emplace_back(root->GetAttributeName(i));
            attributes.emplace_back(root->GetAttributeValue(i));
        }
        EXPECT_EQ(attributes, c.attributes) << testing::PrintToString(std::u16string(c.tag));
    }
}

TEST(XmlDocument, JoinsTheOwnTextRunsAndTrimsTheEnds)
{
    // Root/a holds x, a child with y, then z: the child's text is not part of its parent's.
    EXPECT_EQ(TextOrNull(Fixture().FindPath(u"Root/a")->GetText()), u"xz");
    EXPECT_EQ(TextOrNull(Fixture().FindPath(u"Root/a/b")->GetText()), u"y");
    EXPECT_EQ(TextOrNull(Fixture().FindPath(u"Root/spaced")->GetText()), u"one  two");
    EXPECT_EQ(TextOrNull(Fixture().GetRoot()->GetText()), u"");

    // The runs are ' a & ', ' bA< ' and a blank. Joining comes before trimming, so the two blanks
    // where the child stood remain and only the outer ones go; a decoded reference does not open a
    // tag.
    const XmlDocument document(u"<t> a &amp; <c/> b&#65;&lt; <!-- gone --> </t>");
    EXPECT_EQ(TextOrNull(document.GetRoot()->GetText()), u"a &  bA<");
}

TEST(XmlDocument, AnyClosingTagEndsTheOpenElement)
{
    // The names of closing tags are not compared: the first one for m closes b, c then becomes the
    // second child of m, and the second one closes m itself.
    const XmlNode* m = Fixture().FindPath(u"Root/m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ChildNames(m), (std::vector<std::u16string>{u"b", u"c"}));
    EXPECT_EQ(m->GetChild(0)->GetChildCount(), 0);
    EXPECT_EQ(m->GetChild(1)->GetParent(), m);
    EXPECT_NE(Fixture().FindPath(u"Root/twin"), nullptr); // m ended at its second closing tag

    // Elements still open at the end of the text stay in the tree with what they hold so far.
    const XmlDocument unterminated(u"<r><a><b>text");
    EXPECT_NE(unterminated.FindPath(u"r/a/b"), nullptr);
    EXPECT_EQ(TextOrNull(unterminated.FindPath(u"r/a/b")->GetText()), u"text");
}

TEST(XmlDocument, IndexesTheLaterOfTwoEqualPaths)
{
    const XmlDocument& document = Fixture();
    const XmlNode* root = document.GetRoot();
    // The index has one entry per path and the later element overwrites it, while FindChild
    // searches the tree and stops at the first match. The same path therefore gives second by the
    // one and first by the other.
    EXPECT_EQ(TextOrNull(document.FindPath(u"Root/twin")->GetAttribute(u"n")), u"second");
    EXPECT_EQ(TextOrNull(root->FindChild(u"twin")->GetAttribute(u"n")), u"first");
    EXPECT_EQ(TextOrNull(root->FindChild(u"twin/leaf/")->GetParent()->GetAttribute(u"n")), u"first");
    // The leaf below the first twin has no id, which tells it from the leaves 2 and 3 below the
    // second.
    EXPECT_EQ(TextOrNull(root->FindChild(u"twin/leaf")->GetAttribute(u"id")), u"(null)");
    EXPECT_EQ(TextOrNull(document.FindPath(u"Root/twin/leaf")->GetAttribute(u"id")), u"3");

    MemPodPool<XmlNode*> list;
    list.PushBack(nullptr); // emptied first
    root->FindChildren(u"twin", list);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(TextOrNull(list[0]->GetAttribute(u"n")), u"first");
    EXPECT_EQ(TextOrNull(list[1]->GetAttribute(u"n")), u"second");
    root->FindChildren(u"twin/leaf", list);
    // The search goes through each matching twin, not just the first: one leaf from the first and
    // two from the second.
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(TextOrNull(list[1]->GetAttribute(u"id")), u"2");
    EXPECT_EQ(TextOrNull(list[2]->GetAttribute(u"id")), u"3");
    root->FindChildren(u"none", list);
    EXPECT_EQ(list.count, 0);

    // Equal names with and without a blank before the slash.
    root->FindChildren(u"empty", list);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"empty", u"empty"}));
    EXPECT_EQ(document.FindPath(u"Root/empty"), list[1]);
}

TEST(XmlDocument, NamesHoldingSlashesMeetTheSamePathsAsNestedNames)
{
    // r/a/b is one path whichever names make it: the later element replaces the earlier.
    XmlDocument document(u"<r><a/b n='named'></a/b><a><b n='nested'/></a><a/b n='again'></a/b></r>");
    EXPECT_EQ(TextOrNull(document.FindPath(u"r/a/b")->GetAttribute(u"n")), u"again");
    // Five elements share three paths: r, r/a and r/a/b.
    EXPECT_EQ(document.pathIndex.entryCount, 3);
    // Now the nested element comes first and the slashed name wins. r/a/bc begins like r/a/b, so a
    // match must cover the whole path and not just its start.
    document.Parse(u"<r><a><b n='nested'/></a><a/b n='named'></a/b><a/bc n='longer'></a/bc></r>");
    EXPECT_EQ(TextOrNull(document.FindPath(u"r/a/b")->GetAttribute(u"n")), u"named");
    EXPECT_EQ(TextOrNull(document.FindPath(u"r/a/bc")->GetAttribute(u"n")), u"longer");
    EXPECT_EQ(document.FindPath(u"a/b"), nullptr);
    EXPECT_EQ(document.pathIndex.entryCount, 4);
}

TEST(XmlDocument, FindsPathsWhateverTheSeparators)
{
    const XmlDocument& document = Fixture();
    const XmlNode* b = document.FindPath(u"Root/a/b");
    ASSERT_NE(b, nullptr);
    // Slash and backslash are equal, a run of them counts as one, and those at either end are
    // ignored.
    const char16_t* sameB[] = {u"/Root/a/b", u"Root//a///b/", u"Root\\a\\b", u"\\Root/a\\\\b"};
    for (const char16_t* path : sameB)
        EXPECT_EQ(document.FindPath(path), b) << testing::PrintToString(std::u16string(path));
    const char16_t* none[] = {u"", u"/", u"root/a/b", u"Root/a/b/c", u"a/b", u"Root/a b"};
    for (const char16_t* path : none)
        EXPECT_EQ(document.FindPath(path), nullptr) << testing::PrintToString(std::u16string(path));
    EXPECT_EQ(document.FindPath(nullptr), nullptr);

    const XmlNode* root = document.GetRoot();
    EXPECT_EQ(root->FindChild(u"a\\b"), b);
    EXPECT_EQ(root->FindChild(u"//a//b//"), b);
    EXPECT_EQ(root->FindChild(u""), nullptr);
    EXPECT_EQ(root->FindChild(u"A/b"), nullptr);
    EXPECT_EQ(root->FindChild(nullptr), nullptr);
}

TEST(XmlDocument, BasePathPrefixesQueriesUntilTheNextParse)
{
    XmlDocument document(u"<Root><a><b/></a></Root>");
    const XmlNode* root = document.GetRoot();
    // The base path is put before each query, so GetRoot now looks up Root, which is still the
    // same node.
    document.SetBasePath(u"Root");
    EXPECT_EQ(document.GetRoot(), root);
    EXPECT_EQ(document.FindPath(u"a/b"), root->FindChild(u"a/b"));
    // A new base path replaces the old one: had it been appended, Root/Root/a would find nothing.
    document.SetBasePath(u"Root/a");
    EXPECT_EQ(document.GetRoot(), root->FindChild(u"a"));
    document.SetBasePath(u"Nowhere");
    EXPECT_EQ(document.GetRoot(), nullptr);

    // Parsing drops the base path as well, otherwise the new root would be sought under Nowhere.
    document.Parse(u"<Other><a/></Other>");
    EXPECT_EQ(TextOrNull(document.GetRoot()->GetName()), u"Other");
    EXPECT_EQ(document.FindPath(u"Root/a"), nullptr);
    EXPECT_NE(document.FindPath(u"Other/a"), nullptr);
    EXPECT_EQ(document.nodes.count, 2);
    document.Parse(nullptr);
    EXPECT_EQ(document.GetRoot(), nullptr);
    EXPECT_EQ(document.nodes.count, 0);
    EXPECT_EQ(document.pathIndex.entryCount, 0);
}

TEST(XmlDocument, ListsEveryElementInDocumentOrder)
{
    const XmlDocument document(u"<r><a><b/></a><c/><a/></r>");
    EXPECT_EQ(Names(document.nodes), (std::vector<std::u16string>{u"r", u"a", u"b", u"c", u"a"}));
    // r/a occurs twice, so five nodes come to four entries.
    EXPECT_EQ(document.pathIndex.entryCount, 4);
}

// Many elements, so that the document's storage takes several blocks.
std::u16string Catalogue(int items)
{
    // Each item brings two elements, itself and sub, so Catalogue(n) has 2n + 1 nodes but only
    // three distinct paths. The number in id and text tells the items apart.
    std::u16string text = u"<catalogue>";
    for (int i = 0; i < items; ++i) {
        const std::string digits = std::to_string(i);
        const std::u16string n(digits.begin(), digits.end());
        text += u"<item id=\"" + n + u"\" note=\"a &amp; b\">text " + n + u"<sub/></item>";
    }
    return text + u"</catalogue>";
}

TEST(XmlDocument, NodesStayValidUntilTheDocumentIsReadAgain)
{
    XmlDocument document(Catalogue(3000).c_str());
    const XmlNode* first = document.FindPath(u"catalogue/item");
    ASSERT_NE(first, nullptr);
    // FindPath gave the last of the equal items; the first one is reached by position.
    first = document.GetRoot()->GetChild(0);
    const XmlNode* last = document.FindPath(u"catalogue/item");
    // These raw pointers lead into the document's storage and are kept across the calls below;
    // parsing or loading this document again would end their life.
    const char16_t* firstText = first->GetText();
    const char16_t* firstNote = first->GetAttribute(u"note");

    // Lookups, other documents read meanwhile and a base path leave the tree alone.
    MemPodPool<XmlNode*> all;
    document.GetRoot()->FindChildren(u"item/sub", all);
    EXPECT_EQ(all.count, 3000);
    XmlDocument other(Catalogue(500).c_str());
    other.Parse(Catalogue(4000).c_str());
    document.SetBasePath(u"catalogue");
    EXPECT_EQ(document.FindPath(u"item"), last);

    EXPECT_EQ(TextOrNull(firstText), u"text 0");
    EXPECT_EQ(TextOrNull(firstNote), u"a & b");
    EXPECT_EQ(TextOrNull(first->GetAttribute(u"id")), u"0");
    EXPECT_EQ(TextOrNull(last->GetText()), u"text 2999");
    EXPECT_EQ(first->GetChild(0)->GetParent(), first);
    EXPECT_EQ(all[2999]->GetParent(), last);
}

TEST(XmlDocument, ReadingAgainReplacesTheWholeTree)
{
    // Parsed, cleared and parsed again: under the leak checker nothing of the earlier
    // trees may stay behind, and a document read again reuses its storage instead of
    // allocating for every element.
    const std::u16string text = Catalogue(2000);
    XmlDocument document(text.c_str());
    document.Parse(nullptr);
    EXPECT_EQ(document.GetRoot(), nullptr);
    // Grows the storage again after the clearing, if it has to, so that the measured parse finds
    // room from the same text.
    document.Parse(text.c_str());
    {
        ScopedAllocationHook hook;
        document.Parse(text.c_str());
        // 4001 elements are read here, so allocating per element would far exceed the limit.
        EXPECT_LT(hook.Calls(), 8);
    }
    EXPECT_EQ(document.nodes.count, 4001);
    EXPECT_EQ(TextOrNull(document.FindPath(u"catalogue/item")->GetText()), u"text 1999");

    std::string bytes(text.begin(), text.end());
    MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    document.Load(stream);
    EXPECT_EQ(document.nodes.count, 4001);
    // A much smaller tree must leave neither nodes nor index entries of the larger one.
    document.Parse(u"<small/>");
    EXPECT_EQ(document.nodes.count, 1);
    EXPECT_EQ(document.pathIndex.entryCount, 1);
}

// Delivers its bytes to the first read (the decoder's look at the mark), then fails as
// a broken file would.
class FailingStream : public IOStreamBase {
public:
    FailingStream() : IOStreamBase(FilePath(""), streamReadable) {}
    std::int32_t Read(void* buffer, std::int32_t n) override
    {
        if (read_)
            throw std::runtime_error("read failed");
        read_ = true;
        // Bytes of '<' form no byte order mark, and the whole request is filled, so the first read
        // looks like a success.
        std::memset(buffer, '<', static_cast<std::size_t>(n));
        return n;
    }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }
    std::int32_t Seek(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t GetPosition() const override { return 0; }
    // Announces 1 MiB, so that one small read is not the end of the data and a second follows.
    std::int32_t GetSize() const override { return 1 << 20; }
    bool IsOpen() const override { return true; }

private:
    bool read_ = false;
};

TEST(XmlDocument, AReadThatFailsLeavesAnEmptyIndex)
{
    // The earlier tree is gone once reading starts: no path may still lead into it.
    XmlDocument document(Catalogue(300).c_str());
    FailingStream stream;
    // The exception must come out of Load and leave a document that answers lookups with null.
    EXPECT_THROW(document.Load(stream), std::runtime_error);
    EXPECT_EQ(document.pathIndex.entryCount, 0);
    EXPECT_EQ(document.FindPath(u"catalogue/item"), nullptr);
    EXPECT_EQ(document.FindPath(u"catalogue"), nullptr);
    document.Parse(Catalogue(2).c_str());
    EXPECT_EQ(document.pathIndex.entryCount, 3);
    EXPECT_NE(document.FindPath(u"catalogue/item/sub"), nullptr);
}

TEST(XmlDocument, ParsesATextOfItsOwn)
{
    // Names, values and texts point into the document's text or storage, which the next
    // parse replaces: a text of the document read again must still give its tree.
    XmlDocument document(u"<r v=\"&lt;a n='1'&gt;&lt;b/&gt;&lt;/a&gt;\">"
                         u"&lt;c&gt;x<i/>&lt;d/&gt;&lt;/c&gt;<t>&lt;e&gt;in place&lt;/e&gt;</t></r>");
    // Each function takes its text from the document it is given, so the pointer leads into the
    // very tree that Parse then replaces.
    const struct {
        const char* name;
        const char16_t* (*text)(const XmlDocument&);
        std::u16string rootName;
        std::vector<std::u16string> children;
    } cases[] = {
        {"an attribute value", [](const XmlDocument& d) { return d.GetRoot()->GetAttribute(u"v"); }, u"a", {u"b"}},
        {"a text joined from two runs", [](const XmlDocument& d) { return d.GetRoot()->GetText(); }, u"c", {u"d"}},
        {"a text in place", [](const XmlDocument& d) { return d.FindPath(u"r/t")->GetText(); }, u"e", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh document, since the parse below replaces the tree the text came
        // from. For the joined case the two runs around i make one text: an element c with x and a
        // child d.
        XmlDocument copy(u"<r v=\"&lt;a n='1'&gt;&lt;b/&gt;&lt;/a&gt;\">"
                         u"&lt;c&gt;x<i/>&lt;d/&gt;&lt;/c&gt;<t>&lt;e&gt;in place&lt;/e&gt;</t></r>");
        copy.Parse(c.text(copy));
        ASSERT_NE(copy.GetRoot(), nullptr);
        EXPECT_EQ(TextOrNull(copy.GetRoot()->GetName()), c.rootName);
        EXPECT_EQ(ChildNames(copy.GetRoot()), c.children);
    }
    document.Parse(document.GetRoot()->GetAttribute(u"v"));
    EXPECT_EQ(TextOrNull(document.GetRoot()->GetAttribute(u"n")), u"1");
    EXPECT_NE(document.FindPath(u"a/b"), nullptr);
}

TEST(XmlDocument, AttributeNamesAndValuesThatShareUnits)
{
    // A word opening with '=' takes its name from behind the '=' signs and its value
    // from the first quote on: here the name "x runs into the value x=y.
    const XmlDocument document(u"<a =\"x=y\"/>");
    const XmlNode* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetAttributeCount(), 1);
    EXPECT_EQ(TextOrNull(root->GetAttributeName(0)), u"\"x");
    EXPECT_EQ(TextOrNull(root->GetAttributeValue(0)), u"x=y");
    // Two attributes run together without a blank are one word: the value is the first
    // quoted run behind the first '='.
    const XmlDocument joined(u"<a b=\"&amp;\"c=\"2\"/>");
    // c gets no attribute of its own; its text lies behind the quoted run that ended the value.
    ASSERT_EQ(joined.GetRoot()->GetAttributeCount(), 1);
    EXPECT_EQ(TextOrNull(joined.GetRoot()->GetAttributeName(0)), u"b");
    EXPECT_EQ(TextOrNull(joined.GetRoot()->GetAttributeValue(0)), u"&");
}

// The caller owns the result. Both the copy and the stream are gone on return, so the document
// must have taken over what it needs from them.
XmlDocument* LoadBytes(const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> copy = bytes;
    MemoryStream stream(copy.data(), static_cast<std::int32_t>(copy.size()), streamReadable);
    return new XmlDocument(&stream);
}

TEST(XmlDocument, LoadsEveryEncoding)
{
    struct Case {
        std::vector<unsigned char> bytes;
        const char16_t* root;
    };
    // Without a mark each byte is one unit, so 0xE9 is U+00E9; EF BB BF selects UTF-8, FF FE the
    // low byte first and FE FF the high byte first. A zero ends the text, which hides the second
    // element, and the first two bytes of the UTF-8 mark alone leave no root.
    const Case cases[] = {
        {{'<', 'r', 0xE9, '/', '>'}, u"r\u00E9"},
        {{0xEF, 0xBB, 0xBF, '<', 'r', 0xC3, 0xA9, '/', '>'}, u"r\u00E9"},
        {{0xFF, 0xFE, '<', 0, 'r', 0, 0xA9, 0x03, '/', 0, '>', 0}, u"r\u03A9"},
        {{0xFE, 0xFF, 0, '<', 0, 'r', 0x03, 0xA9, 0, '/', 0, '>'}, u"r\u03A9"},
        {{0xE9}, u"\u00E9"},         // the missing byte counts as 0: the parser sees one unit
        {{'<', 'r', '/', '>', 0, '<', 'x', '/', '>'}, u"r"},
        {{0xEF, 0xBB, '<', 'r', '/', '>'}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<XmlDocument> document(LoadBytes(c.bytes));
        EXPECT_EQ(TextOrNull(document->GetRoot() ? document->GetRoot()->GetName() : nullptr), TextOrNull(c.root))
            << testing::PrintToString(c.bytes);
    }

    // Loading again replaces the tree and the base path; loading reads from the position.
    std::vector<unsigned char> bytes = {'x', 'x', '<', 'n', '/', '>'};
    MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    XmlDocument document(u"<old/>");
    document.SetBasePath(u"old");
    // Skips both x: read from the start they would be taken for the root, as any token is.
    stream.Seek(2, seekFromStart);
    document.Load(stream);
    EXPECT_EQ(TextOrNull(document.GetRoot()->GetName()), u"n");
    EXPECT_EQ(document.FindPath(u"old"), nullptr);
}

std::u16string Nested(int depth)
{
    std::u16string text;
    for (int i = 0; i < depth; ++i)
        text += u"<e>";
    text += u"deep";
    for (int i = 0; i < depth; ++i)
        text += u"</e>";
    return text;
}

TEST(XmlDocument, NestingDeeperThanTheLimitLeavesNoRoot)
{
    const XmlDocument limit(Nested(XmlDocument::maxDepth).c_str());
    ASSERT_NE(limit.GetRoot(), nullptr);
    EXPECT_EQ(limit.nodes.count, XmlDocument::maxDepth);
    std::u16string path = u"e";
    for (int i = 1; i < XmlDocument::maxDepth; ++i)
        path += u"/e";
    EXPECT_EQ(TextOrNull(limit.FindPath(path.c_str())->GetText()), u"deep");

    // One level too many drops the whole tree, not just the part below the limit: neither nodes
    // nor index entries are left.
    for (int depth : {XmlDocument::maxDepth + 1, 100000}) {
        const XmlDocument tooDeep(Nested(depth).c_str());
        EXPECT_EQ(tooDeep.GetRoot(), nullptr) << depth;
        EXPECT_EQ(tooDeep.FindPath(u"e"), nullptr);
        EXPECT_EQ(tooDeep.nodes.count, 0);
    }
    // Only open elements count: many closed siblings are fine.
    std::u16string wide = u"<r>";
    for (int i = 0; i < 1000; ++i)
        wide += u"<e><f/></e>";
    // r, 1000 times e and 1000 times f make 2001, yet no more than three are open at once.
    const XmlDocument siblings((wide + u"</r>").c_str());
    EXPECT_EQ(siblings.nodes.count, 2001);
}

// Checks what must hold for any tree, so that damaged input is at least read into a
// consistent document.
void ExpectConsistent(const XmlDocument& document)
{
    std::int32_t reached = 0;
    std::vector<const XmlNode*> pending;
    // Takes the member and not GetRoot, whose answer depends on the base path.
    if (document.root)
        pending.push_back(document.root);
    while (!pending.empty()) {
        const XmlNode* node = pending.back();
        pending.pop_back();
        // Bounds the walk: a node reached twice or a cycle would push the count past the nodes,
        // and the function leaves instead of running on.
        ASSERT_LT(reached, document.nodes.count);
        ++reached;
        for (std::int32_t i = 0; i < node->GetChildCount(); ++i) {
            ASSERT_EQ(node->GetChild(i)->GetParent(), node);
            pending.push_back(node->GetChild(i));
        }
        for (std::int32_t i = 0; i < node->GetAttributeCount(); ++i)
            EXPECT_NE(node->GetAttribute(node->GetAttributeName(i)), nullptr);
    }
    // The other direction: with equal counts, no listed node is left outside the tree.
    EXPECT_EQ(reached, document.nodes.count);
}

TEST(XmlDocument, ReadsDamagedInputWithoutFailing)
{
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(20240611);
    const std::u16string fixture = u"<?xml version=\"1.0\"?>\n<Root a=\"1\" b='&amp;&#65;&#x42;'><!-- c <!-- d --> -->"
                                   u"<x>text &lt; more<y/><z k=\"v\">zz</z></x><w/></Root>";
    const char16_t alphabet[] = u"<>/?!-=\"' \t\n&#;xa1\u00E9\u3000";
    XmlDocument document; // parsed again each round
    for (int round = 0; round < 3000; ++round) {
        std::u16string text = fixture;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // May equal the length: inserting there appends, while the other two edits check for
            // it.
            const std::size_t at = random() % (text.size() + 1);
            // The - 1 leaves out the terminator of the array, as a zero would cut the text short.
            const char16_t unit = alphabet[random() % (sizeof alphabet / sizeof alphabet[0] - 1)];
            switch (random() % 3) {
            case 0: text.insert(at, 1, unit); break;
            case 1: if (at < text.size()) text.erase(at, 1 + random() % 6); break;
            default: if (at < text.size()) text[at] = unit; break;
            }
        }
        document.Parse(text.c_str());
        ExpectConsistent(document);
    }
    for (int round = 0; round < 1000; ++round) {
        // Up to 199 random bytes, zeros among them, go through the decoder. An empty vector is a
        // valid round too: the stream then has nothing to give.
        std::vector<unsigned char> bytes(random() % 200);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random());
        if (round % 4 == 0 && bytes.size() >= 3) // also behind each mark
            std::copy_n(std::vector<unsigned char>{0xEF, 0xBB, 0xBF, 0xFF, 0xFE, 0xFE, 0xFF}.begin() + (round / 4 % 3) * 2, 2, bytes.begin());
        MemoryStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
        document.Load(stream);
        ExpectConsistent(document);
    }
}

} // namespace
