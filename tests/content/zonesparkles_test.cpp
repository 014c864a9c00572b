// The zones that sparkle in the demo's places sparkle over something drawn there.
#include "content/democontent.h"
#include "content/inks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The pictures a place shows over its whole screen under the highlights of its links to
// searches and puzzles: its backdrops, and the spider fight's close-up of the throne room.
constexpr const char16_t* screenPictures[] = {u"nav.background", u"nav.background2", u"nav.varrokzoom"};

// The media path of each of those pictures that the place's group holds.
std::vector<std::string> ScreenPicturesOf(const XmlNode& group)
{
    std::vector<std::string> paths;
    for (std::int32_t i = 0; i < group.GetChildCount(); ++i) {
        const XmlNode& resource = *group.GetChild(i);
        const char16_t* name = resource.GetAttribute(u"name");
        const char16_t* path = resource.GetAttribute(u"path");
        for (const char16_t* picture : screenPictures)
            if (name && path && WideString(name).Equals(picture))
                paths.push_back(Narrow(path));
    }
    return paths;
}

} // namespace

// A link to a search or a puzzle glitters over its whole zone whenever it is open; each
// picture the place may show beneath that glitter has something drawn in the zone (more
// than the one flat colour of a bare wall or floor).
TEST_F(DemoContent, LinkHighlightsSparkleOverDrawnArt)
{
    for (const char* mode : {"standard", "bonus"}) {
        GameState state;
        ASSERT_NO_THROW(state.LoadDefinition(mode));
        for (std::int32_t i = 0; i < state.scenes.count; ++i) {
            const SceneInfo& place = state.scenes[i];
            const XmlNode* group = place.kind == sceneKindNavigation ? GroupOf(place) : nullptr;
            if (!group)
                continue;
            const std::vector<std::string> pictures = ScreenPicturesOf(*group);
            for (std::int32_t k = 0; k < place.links.count; ++k) {
                const SceneLink& link = place.links[k];
                // Only a zone with an area glitters (a search opened from a book has none).
                if ((link.kind != sceneKindHiddenObject && link.kind != sceneKindPuzzle) || link.zone.width <= 0
                    || link.zone.height <= 0)
                    continue;
                for (const std::string& picture : pictures) {
                    const std::vector<std::uint32_t> colours =
                        PapersOf(picture.c_str(), link.zone.x, link.zone.y, link.zone.width, link.zone.height, 2);
                    EXPECT_FALSE(colours.empty()) << picture;
                    EXPECT_GT(std::set<std::uint32_t>(colours.begin(), colours.end()).size(), 1u)
                        << Narrow(place.name.data) << ": the link to " << Narrow(link.name.data) << " at "
                        << link.zone.x << "," << link.zone.y << " " << link.zone.width << "x" << link.zone.height
                        << " over a bare stretch of " << picture;
                }
            }
        }
    }
}
