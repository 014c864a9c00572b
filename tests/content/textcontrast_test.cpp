// Text the game writes over its pictures reads on every one of them: its ink stands 4.5 to 1
// apart from what touches it, the ring baked round its glyphs or else the art under the
// text's box (darkened by the box's panel, where it has one).
#include "content/inks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double legible = 4.5;
constexpr int sampleStep = 4;

struct Box {
    int x, y, width, height;
};

// Every place's backdrop: the pictures of the resource index named "nav.background".
std::vector<std::string> Backdrops()
{
    const std::string index = ReadMedia("resources.xml");
    const std::regex backdrop(R"re(name="nav\.background" path="([^"]+)")re");
    std::vector<std::string> paths;
    for (auto it = std::sregex_iterator(index.begin(), index.end(), backdrop); it != std::sregex_iterator(); ++it)
        paths.push_back((*it)[1]);
    return paths;
}

// The worst contrast of the font's ink against what touches its glyphs over the box of
// the picture, with a black panel of that opacity between them; 0 when the picture is
// missing.
double WorstContrast(const char* font, const std::string& picture, const Box& box, double panel)
{
    const std::uint32_t ink = InkOf(font);
    const std::optional<std::uint32_t> ring = OutlineOf(font);
    const std::vector<std::uint32_t> art = PapersOf(picture.c_str(), box.x, box.y, box.width, box.height, sampleStep);
    if (art.empty())
        return 0;
    double worst = 21;
    for (std::uint32_t paper : art)
        worst = std::min(worst, Contrast(ink, ring.value_or(Over(0x000000, paper, panel))));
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
        Box box;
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

// The guide's tab captions, white, over each state's face inside its rim: normal,
// pointed at and current.
TEST(TextOverScenes, GuideTabCaptionsReadOnTheirTabs)
{
    const struct {
        const char* state;
        const char* font;
        Box face;
    } tabs[] = {
        {"normal", "font_panelui", {6, 798, 212, 52}},
        {"pointed at", "font_paneluiover", {230, 798, 212, 52}},
        {"current", "font_paneluiover", {454, 798, 212, 52}},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.state);
        EXPECT_GE(WorstContrast(tab.font, "ui/gameguide.png", tab.face, 0), legible);
    }
}
