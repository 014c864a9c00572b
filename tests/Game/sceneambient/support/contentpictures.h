#pragma once
// The demo content's pictures as a location finds them, at the sizes their art recipes
// paint them: a name from the location's own resource group, else from those loaded with
// every group, else from the first other group that lists it (the demo lacks some
// locations, whose pictures other groups hold).
#include "Strevan/Common/xmldocument.h"
#include "support/narrowtext.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class ContentPictures {
public:
    struct Size {
        std::int32_t width;
        std::int32_t height;
    };

    ContentPictures()
    {
        const std::filesystem::path content = std::filesystem::path(TESTS_SOURCE_DIR) / "../content";
        ReadPaintedSizes(content / "art");
        ReadListings(content / "media/resources.xml");
    }

    // The picture's size as the location (its path, such as "game/nav/tavern") finds it;
    // none when the content lists no picture of that name or paints none at its file.
    std::optional<Size> Find(const std::string& name, const std::string& locationPath) const
    {
        const Listing* chosen = nullptr;
        for (const Listing& listing : listings_) {
            if (listing.name != name)
                continue;
            if (!chosen || Rank(listing, locationPath) < Rank(*chosen, locationPath))
                chosen = &listing;
        }
        if (!chosen)
            return std::nullopt;
        const auto painted = painted_.find(chosen->file);
        return painted == painted_.end() ? std::nullopt : std::optional<Size>(painted->second);
    }

private:
    struct Listing {
        std::string name;
        std::string group; // lower case, '/' apart; empty for those loaded with every group
        std::string file;
    };

    static int Rank(const Listing& listing, const std::string& locationPath)
    {
        return listing.group == locationPath ? 0 : listing.group.empty() ? 1 : 2;
    }

    // Every "picture <file> <width> <height> ..." line of the recipes.
    void ReadPaintedSizes(const std::filesystem::path& folder)
    {
        for (const auto& recipe : std::filesystem::directory_iterator(folder)) {
            if (recipe.path().extension() != ".art")
                continue;
            std::ifstream in(recipe.path());
            for (std::string line; std::getline(in, line);) {
                std::istringstream words(line);
                std::string keyword, file;
                Size size{};
                if (words >> keyword >> file >> size.width >> size.height && keyword == "picture")
                    painted_[file] = size;
            }
        }
    }

    void ReadListings(const std::filesystem::path& index)
    {
        std::ifstream in(index, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::u16string text(bytes.begin(), bytes.end()); // the list is plain ASCII
        const XmlDocument document(text.c_str());
        for (std::int32_t i = 0; i < document.nodes.count; ++i) {
            const XmlNode& node = *document.nodes[i];
            const char16_t* name = node.GetAttribute(u"name");
            const char16_t* file = node.GetAttribute(u"path");
            if (Narrow(WideString(node.GetName())) != "Resource" || !name || !file)
                continue;
            listings_.push_back({Narrow(WideString(name)), GroupOf(node), Narrow(WideString(file))});
        }
    }

    // The names of the elements above the entry, below the list's root.
    static std::string GroupOf(const XmlNode& entry)
    {
        std::string group;
        for (const XmlNode* above = entry.GetParent(); above && above->GetParent(); above = above->GetParent())
            group = Narrow(WideString(above->GetName())) + (group.empty() ? "" : "/") + group;
        for (char& c : group)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return group;
    }

    std::map<std::string, Size> painted_; // by file below the media folder
    std::vector<Listing> listings_;       // in the list's order
};
