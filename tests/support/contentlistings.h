#pragma once
// The entries the demo's content lists in its media/resources.xml, read once.
#include "Strevan/Common/xmldocument.h"
#include "support/narrowtext.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ContentListing {
    std::string type;
    std::string name;
    std::string group; // lower case, '/' apart; empty for those loaded with every group
    std::string file;  // below the media folder; empty for an entry made from another
};

// The names of the elements above the entry, below the list's root.
inline std::string ContentGroupOf(const XmlNode& entry)
{
    std::string group;
    for (const XmlNode* above = entry.GetParent(); above && above->GetParent(); above = above->GetParent())
        group = Narrow(WideString(above->GetName())) + (group.empty() ? "" : "/") + group;
    for (char& c : group)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return group;
}

// In the list's order.
inline const std::vector<ContentListing>& ContentListings()
{
    static const std::vector<ContentListing> listings = [] {
        std::ifstream in(std::filesystem::path(TESTS_SOURCE_DIR) / "../content/media/resources.xml",
                         std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::u16string text(bytes.begin(), bytes.end()); // the list is plain ASCII
        const XmlDocument document(text.c_str());
        const auto attribute = [](const XmlNode& node, const char16_t* key) {
            const char16_t* value = node.GetAttribute(key);
            return value ? Narrow(WideString(value)) : std::string();
        };
        std::vector<ContentListing> found;
        for (std::int32_t i = 0; i < document.nodes.count; ++i) {
            const XmlNode& node = *document.nodes[i];
            if (Narrow(WideString(node.GetName())) != "Resource" || !node.GetAttribute(u"name"))
                continue;
            found.push_back(
                {attribute(node, u"type"), attribute(node, u"name"), ContentGroupOf(node), attribute(node, u"path")});
        }
        return found;
    }();
    return listings;
}
