#pragma once
// The demo content's pictures as a location finds them, at the sizes their art recipes
// paint them: a name from the location's own resource group, else from those loaded with
// every group, else from the first other group that lists it (the demo lacks some
// locations, whose pictures other groups hold).
#include "support/contentlistings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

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
    }

    // The picture's size as the location (its path, such as "game/nav/tavern") finds it;
    // none when the content lists no picture of that name or paints none at its file.
    std::optional<Size> Find(const std::string& name, const std::string& locationPath) const
    {
        const ContentListing* chosen = nullptr;
        for (const ContentListing& listing : ContentListings()) {
            if (listing.name != name || listing.file.empty())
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
    static int Rank(const ContentListing& listing, const std::string& locationPath)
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

    std::map<std::string, Size> painted_; // by file below the media folder
};
