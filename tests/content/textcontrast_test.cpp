// Text the game writes over its pictures reads on every one of them: its ink stands 4.5 to 1
// apart from what touches it, the ring baked round its glyphs or else the art under the
// text's box (darkened by the box's panel, where it has one). Text drawn part-clear lets
// the art through its ring, so it is checked against the art under it.
#include "content/inks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The journal's tab captions on their faces (normal, and pointed at) under the glow the
// journal draws over each tab: the picture "lightray" added in 5BFFDE at 0.6 of its
// opacity at the glow's height, its middle 2 pixels below the tab's, stretched to 1.6
// times its height.
TEST(TextOverScenes, JournalTabsReadUnderTheirGlow)
{
    constexpr std::uint32_t glowColour = 0x5BFFDE;
    constexpr double glowPeak = 0.6;
    constexpr double glowStretch = 1.6;
    constexpr int glowWidth = 128, glowHeight = 64;
    const struct {
        const char* what;
        const char* font;
        TextBox tab;
    } tabs[] = {
        {"normal tab", "font_panelui", {640, 896, 264, 50}},
        {"tab pointed at", "font_paneluiover", {640, 960, 264, 50}},
    };
    constexpr int rim = 6;
    const std::vector<double> glowOpacity = OpacitiesOf("ui/lightray.png", 0, 0, glowWidth, glowHeight);
    ASSERT_EQ(glowOpacity.size(), static_cast<std::size_t>(glowWidth * glowHeight));
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.what);
        const TextBox face = {tab.tab.x + rim, tab.tab.y + rim, tab.tab.width - 2 * rim,
                              tab.tab.height - 2 * rim};
        const std::vector<std::uint32_t> papers =
            PapersOf("ui/journal.png", face.x, face.y, face.width, face.height, 1);
        ASSERT_EQ(papers.size(), static_cast<std::size_t>(face.width * face.height));
        const int middleX = tab.tab.x + tab.tab.width / 2, glowY = tab.tab.y + tab.tab.height / 2 + 2;
        const auto glowAt = [&](int x, int y) {
            const int column = glowWidth / 2 + (x - middleX);
            const int row = glowHeight / 2 + static_cast<int>(std::floor((y - glowY) / glowStretch));
            if (column < 0 || column >= glowWidth || row < 0 || row >= glowHeight)
                return 0.0;
            return glowPeak * glowOpacity[static_cast<std::size_t>(row * glowWidth + column)];
        };
        const std::uint32_t ink = InkOf(tab.font);
        double worst = 21;
        for (int y = face.y; y < face.y + face.height; ++y)
            for (int x = face.x; x < face.x + face.width; ++x) {
                const std::uint32_t paper = papers[static_cast<std::size_t>((y - face.y) * face.width + (x - face.x))];
                worst = std::min(worst, Contrast(ink, Lit(glowColour, paper, glowAt(x, y))));
            }
        EXPECT_GE(worst, legible);
    }
}

// The story's skip text, white at 0.65 (1 while pointed at) and right-aligned at x 1152
// from y 64 to 96, over the panels that zoom one flat picture: the word's box (the last 64
// pixels, "Skip" being narrower) traced back into the picture at every step of the
// panel's zoom towards its centre, weight 0 to 1.
TEST(TextOverScenes, StorySkipReadsOverItsPanels)
{
    constexpr int screenWidth = 1280, screenHeight = 768;
    constexpr TextBox word = {1088, 64, 64, 32};
    const struct {
        const char* picture;
        double zoom, centreX, centreY;
    } panels[] = {
        {"cutscenes/intro_panel1.png", 1.5, 700, 260},
        {"cutscenes/intro_panel2.png", 1.3, 740, 300},
        {"cutscenes/intro_panel3.png", 1.5, 640, 340},
        {"cutscenes/story3_panel1.png", 1.2, 630, 400},
    };
    const std::uint32_t ink = InkOf("font_objectivehead");
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        const std::vector<std::uint32_t> art = PapersOf(panel.picture, 0, 0, screenWidth, screenHeight, 1);
        ASSERT_EQ(art.size(), static_cast<std::size_t>(screenWidth * screenHeight));
        double worst = 21;
        for (int step = 0; step <= 20; ++step) {
            const double weight = step / 20.0;
            const double scale = (panel.zoom - 1) * weight + 1;
            const double left = panel.zoom * weight * (screenWidth / 2 - panel.centreX) - screenWidth * (scale - 1) / 2;
            const double top = panel.zoom * weight * (screenHeight / 2 - panel.centreY) - screenHeight * (scale - 1) / 2;
            for (int y = word.y; y < word.y + word.height; y += sampleStep)
                for (int x = word.x; x < word.x + word.width; x += sampleStep) {
                    const auto column = static_cast<int>((x - left) / scale);
                    const auto row = static_cast<int>((y - top) / scale);
                    const std::uint32_t paper = art[static_cast<std::size_t>(row * screenWidth + column)];
                    for (double alpha : {0.65, 1.0})
                        worst = std::min(worst, Contrast(Over(ink, paper, alpha), paper));
                }
        }
        EXPECT_GE(worst, legible);
    }
}
