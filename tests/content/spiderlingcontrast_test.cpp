// The spiderlings of the throne room's fight stand out from the room they descend through.
#include "content/inks.h"

#include "support/image/imagefixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr double visible = 3;

// The colours of the spiderling's art, read from its picture: frame 9 (the body) lies in
// the cell at 800,200.
struct SpiderlingInks {
    std::uint32_t body = PaperOf("ambient/spiderling.png", 915, 310);
    std::uint32_t rim = PaperOf("ambient/spiderling.png", 900, 352);
    std::uint32_t eye = PaperOf("ambient/spiderling.png", 891, 258);
};

// Every colour of the throne room where the spiderlings hang: threads from x 180 to 1100,
// a spiderling reaching down to about y 700.
std::set<std::uint32_t> ThroneRoomColours()
{
    const std::string file = ReadMedia("throne/background.png");
    const std::optional<ReferencePicture> room = DecodeWithReference(Bytes(file.begin(), file.end()));
    std::set<std::uint32_t> colours;
    if (!room)
        return colours;
    for (int y = 0; y <= std::min(700, room->height - 1); y += 4) {
        for (int x = 160; x <= std::min(1120, room->width - 1); x += 4) {
            const std::uint8_t* pixel = &room->rgba[static_cast<std::size_t>((y * room->width + x) * 4)];
            colours.insert(static_cast<std::uint32_t>(pixel[0]) << 16 | pixel[1] << 8 | pixel[2]);
        }
    }
    return colours;
}

} // namespace

// Over each colour of the room, the pale body or its dark rim shows at 3 to 1 at least.
TEST(ThroneSpiderlingInks, BodyOrRimStandsOutFromEveryRoomColour)
{
    const SpiderlingInks inks;
    const std::set<std::uint32_t> room = ThroneRoomColours();
    ASSERT_GE(room.size(), 5u) << "wall, floor, banners, carpet and throne";
    for (const std::uint32_t colour : room) {
        const double best = std::max(Contrast(inks.body, colour), Contrast(inks.rim, colour));
        EXPECT_GE(best, visible) << std::hex << "body " << inks.body << ", rim " << inks.rim << " on " << colour;
    }
}

// The eyes show on the body, and the body on the room's wall and floor by itself.
TEST(ThroneSpiderlingInks, EyesAndBodyStandOut)
{
    const SpiderlingInks inks;
    EXPECT_GE(Contrast(inks.eye, inks.body), visible) << std::hex << inks.eye << " on " << inks.body;
    for (const auto& [x, y] : {std::pair{400, 300}, std::pair{400, 600}}) {
        const std::uint32_t colour = PaperOf("throne/background.png", x, y);
        EXPECT_GE(Contrast(inks.body, colour), visible) << std::hex << inks.body << " on " << colour;
    }
}
