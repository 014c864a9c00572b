#include "Strevan/Resources/includedgroups.h"

#include "Strevan/Common/xmldocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char16_t* path;
    const char16_t* id; // of the group found; null: none
};

// Names repeat at every level, so that a path's first match can lack the rest of it.
const Case cases[] = {
    {u"Top/B", u"7"},         // the first of two
    {u"Top/b", u"8"},         // case counts
    {u"Top/A/B", u"1"},       // below the first A
    {u"Top/A/C/D", u"3"},     // below the second A
    {u"Top/A/C/E", u"6"},     // only below the third
    {u"Top\\A\\C", u"2"},     // either separator
    {u"Top//A///C/D/", u"3"}, // empty components vanish
    {u"Top/Top", u"10"},
    {u"Xyz/B", u"7"}, // the top's name is skipped, not checked
    {u"Top/A/E", nullptr},
    {u"Top/Z", nullptr},
    {u"Top/", nullptr},
    {u"Top", nullptr},
    {u"Tp/B", nullptr}, // a shorter prefix cuts into the path
};

TEST(IncludedGroups, FindsTheFirstMatchInDepthFirstOrder)
{
    std::u16string text = u"<Top>"
                          u" <A><B id=\"1\"/></A>"
                          u" <A><C id=\"2\"><D id=\"3\"/></C></A>"
                          u" <A><C id=\"4\"><D id=\"5\"/><E id=\"6\"/></C></A>"
                          u" <B id=\"7\"/><b id=\"8\"/><B id=\"9\"/><Top id=\"10\"/>";
    for (const Case& c : cases)
        text += u" <Include path=\"" + std::u16string(c.path) + u"\"/>";
    text += u"<Include/></Top>";
    XmlDocument index(text.c_str());
    MemPodPool<XmlNode*> includes;
    index.GetRoot()->FindChildren(u"Include", includes);
    ASSERT_EQ(includes.count, static_cast<std::int32_t>(std::size(cases)) + 1);

    // One finder for every include, as one walk over a group uses it.
    IncludedGroups groups;
    for (std::int32_t i = 0; i < includes.count - 1; ++i) {
        const Case& c = cases[i];
        const XmlNode* found = groups.Find(*includes[i]);
        const std::u16string path(c.path);
        if (!c.id) {
            EXPECT_EQ(found, nullptr) << std::string(path.begin(), path.end());
            continue;
        }
        ASSERT_NE(found, nullptr) << std::string(path.begin(), path.end());
        EXPECT_EQ(std::u16string(found->GetAttribute(u"id")), c.id) << std::string(path.begin(), path.end());
    }
    EXPECT_EQ(groups.Find(*includes[includes.count - 1]), nullptr); // no path at all
}

} // namespace
