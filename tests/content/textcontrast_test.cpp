// Text the game writes over its pictures reads on every one of them: its ink stands 4.5 to 1
// apart from what touches it, the ring baked round its glyphs or else the art under the
// text's box (darkened by the box's panel, where it has one).
#include "content/inks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double legible = 4.5;
constexpr int sampleStep = 4;

struct TextBox {
    int x, y, width, height;
};

// Every place's backdrop: the pictures of the resource index named "nav.background".
std::vector<std::string> Backdrops()
{
    const std::string index = ReadMedia("resources.xml");
    const std::string name = R"(name="nav.background" path=")";
    std::vector<std::string> paths;
    for (std::size_t at = index.find(name); at != std::string::npos; at = index.find(name, at)) {
        at += name.size();
        paths.push_back(index.substr(at, index.find('"', at) - at));
    }
    return paths;
}

// The worst contrast of the font's ink against what touches its glyphs over the box of
// the picture: its ring, or else the art with a black panel of that opacity over it; 0
// when the art is needed and missing.
double WorstContrast(const char* font, const std::string& picture, const TextBox& box, double panel)
{
    const std::uint32_t ink = InkOf(font);
    if (const std::optional<std::uint32_t> ring = OutlineOf(font))
        return Contrast(ink, *ring); // the ring is all that touches the ink, whatever the art
    const std::vector<std::uint32_t> art = PapersOf(picture.c_str(), box.x, box.y, box.width, box.height, sampleStep);
    if (art.empty())
        return 0;
    double worst = 21;
    for (std::uint32_t paper : art)
        worst = std::min(worst, Contrast(ink, Over(0x000000, paper, panel)));
    return worst;
}

} // namespace

// The objective banner, spoken lines and messages appear over any place (checked over
// every backdrop of the demo); the banner's lines at y 160 and 190, a spoken line centred
// at y 78 (at 670 during an encounter), a message anywhere above the bottom 128 pixels on
// its half-black panel.
TEST(TextOverScenes, ReadsOverEveryBackdrop)
{
    const struct {
        const char* what;
        const char* font;
        TextBox box;
        double panel;
    } texts[] = {
        {"objective header", "font_objectivehead", {128, 160, 1024, 32}, 0},
        {"objective text", "font_objectivebody", {128, 190, 1024, 32}, 0},
        {"spoken line", "font_subtitle2", {128, 57, 1024, 32}, 0},
        {"spoken line in an encounter", "font_subtitle2", {128, 649, 1024, 32}, 0},
        {"message", "font_talking", {16, 0, 1248, 640}, 0.5},
    };
    const std::vector<std::string> backdrops = Backdrops();
    ASSERT_GT(backdrops.size(), 20u);
    for (const auto& text : texts)
        for (const std::string& backdrop : backdrops) {
            SCOPED_TRACE(std::string(text.what) + " (" + text.font + ") over " + backdrop);
            EXPECT_GE(WorstContrast(text.font, backdrop, text.box, text.panel), legible);
        }
}

// White captions on the interface's own faces: the guide's tabs inside their rims
// (normal, pointed at and current) and the inventory bar's label on its plate.
TEST(TextOverScenes, CaptionsReadOnTheirFaces)
{
    const struct {
        const char* what;
        const char* font;
        const char* picture;
        TextBox face;
    } captions[] = {
        {"normal tab", "font_panelui", "ui/gameguide.png", {6, 798, 212, 52}},
        {"tab pointed at", "font_paneluiover", "ui/gameguide.png", {230, 798, 212, 52}},
        {"current tab", "font_paneluiover", "ui/gameguide.png", {454, 798, 212, 52}},
        {"inventory label", "font_panelui", "ui/inventory.png", {514, 8, 156, 24}},
        {"inventory label, pulsing", "font_paneluiover", "ui/inventory.png", {514, 8, 156, 24}},
    };
    for (const auto& caption : captions) {
        SCOPED_TRACE(caption.what);
        EXPECT_GE(WorstContrast(caption.font, caption.picture, caption.face, 0), legible);
    }
}
