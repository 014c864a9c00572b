// Text the game writes over its pictures reads on every one of them: its ink stands 4.5 to 1
// apart from what touches it, the ring baked round its glyphs or else the art under the
// text's box (darkened by the box's panel, where it has one). Text drawn part-clear lets
// the art through its ring, so it is checked against the art under it.
#include "content/demotestbed.h"
#include "content/inks.h"
#include "Game/scenes/titleui.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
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
// (normal, pointed at and current), the inventory bar's label on its plate, the panel's
// Guide and Menu buttons pointed at.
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
        {"Guide and Menu pointed at", "font_paneluiover", "ui/inventory.png", {8, 259, 126, 22}},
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

// The puzzles' skip button: its white caption on the full meter's fill, as it rests and
// under the picture the button lays over the meter while pointed at ("ui_map": the fill
// 0,640 and that picture 0,704, 192x64 each, drawn at one place; the caption's letters
// keep to the fill's trough, 14,14 165x36 of each).
TEST(TextOverScenes, SkipButtonReadsOnItsMeter)
{
    constexpr int fillY = 640, pointedAtY = 704;
    constexpr TextBox trough = {14, 14, 165, 36};
    const std::vector<std::uint32_t> fill =
        PapersOf("ui/map.png", trough.x, fillY + trough.y, trough.width, trough.height, 1);
    const std::vector<std::uint32_t> light =
        PapersOf("ui/map.png", trough.x, pointedAtY + trough.y, trough.width, trough.height, 1);
    const std::vector<double> lightOpacity =
        OpacitiesOf("ui/map.png", trough.x, pointedAtY + trough.y, trough.width, trough.height);
    ASSERT_EQ(fill.size(), static_cast<std::size_t>(trough.width * trough.height));
    ASSERT_EQ(light.size(), fill.size());
    ASSERT_EQ(lightOpacity.size(), fill.size());
    const std::uint32_t ink = InkOf("font_titlebutton");
    double resting = 21, pointedAt = 21;
    for (std::size_t i = 0; i < fill.size(); ++i) {
        resting = std::min(resting, Contrast(ink, fill[i]));
        pointedAt = std::min(pointedAt, Contrast(ink, Over(light[i], fill[i], lightOpacity[i])));
    }
    EXPECT_GE(resting, legible);
    EXPECT_GE(pointedAt, legible);
}

namespace {

// The story's skip text: white at 0.65 (1 while pointed at), right-aligned at x 1152 from
// y 64 to 96; the word's box is the last 64 pixels, "Skip" being narrower.
constexpr int screenWidth = 1280, screenHeight = 768;
constexpr TextBox skipWord = {1088, 64, 64, 32};

// Where a panel's picture shows on the screen: its top-left corner and the screen pixels
// per picture pixel.
struct Placement {
    double left, top, scaleX, scaleY;
};

// A story panel's zoom: zoom z at weight w towards the zoom centre, the pan z w (screen
// centre - zoom centre) and the scale (z - 1) w + 1 about the screen's middle; a shake of
// that strength (its fade already in it) at story clock T moves and swells it.
struct PanelZoom {
    double zoom, weight, centreX, centreY;
    double shake = 0, clock = 0;
};

// The placement seen through the panel's zoom.
Placement Zoomed(const Placement& placed, const PanelZoom& view)
{
    constexpr double pi = 3.14159265358979;
    double tx = view.zoom * view.weight * (screenWidth / 2.0 - view.centreX);
    double ty = view.zoom * view.weight * (screenHeight / 2.0 - view.centreY);
    double sx = (view.zoom - 1) * view.weight + 1, sy = sx;
    tx += std::sin(18 * pi * view.clock) * view.shake * 12;
    ty += std::cos(23 * pi * view.clock) * view.shake * 12;
    sx += (std::sin(24 * pi * view.clock) * 0.02 + 0.03) * view.shake;
    sy += (std::sin(19 * pi * view.clock) * 0.02 + 0.03) * view.shake;
    const double left = tx - screenWidth * (sx - 1) / 2, top = ty - screenHeight * (sy - 1) / 2;
    return {left + sx * placed.left, top + sy * placed.top, sx * placed.scaleX, sy * placed.scaleY};
}

// A panel picture with its middle at the screen point (x, y) and that many screen pixels
// per picture pixel.
Placement Centred(double x, double y, double scale)
{
    return {x - scale * screenWidth / 2, y - scale * screenHeight / 2, scale, scale};
}

// A panel picture placed in depth: its middle at the world point (x, y, depth) seen by a
// camera at (0, 0, cameraZ) with that focal length, a picture pixel being size world units.
Placement InDepth(double x, double y, double depth, double size, double focalLength, double cameraZ)
{
    const double perspective = focalLength / (depth - cameraZ);
    return Centred(screenWidth / 2.0 + x * perspective, screenHeight / 2.0 + y * perspective, size * perspective);
}

// The world point a camera at the origin with that focal length shows at the screen point
// (x, y) at that depth, as x and y.
std::pair<double, double> Unprojected(double x, double y, double depth, double focalLength)
{
    return {(x - screenWidth / 2.0) * depth / focalLength, (y - screenHeight / 2.0) * depth / focalLength};
}

// The worst contrast of the skip text over the word's box of a panel picture (the whole
// screen's size) so placed, with a light of that strength added over the art; what lies
// off the picture is the black under the story.
double SkipContrastOver(const std::vector<std::uint32_t>& art, const Placement& at, std::uint32_t light = 0,
                        double strength = 0)
{
    const std::uint32_t ink = InkOf("font_objectivehead");
    double worst = 21;
    for (int y = skipWord.y; y < skipWord.y + skipWord.height; ++y)
        for (int x = skipWord.x; x < skipWord.x + skipWord.width; ++x) {
            const auto column = static_cast<int>(std::floor((x + 0.5 - at.left) / at.scaleX));
            const auto row = static_cast<int>(std::floor((y + 0.5 - at.top) / at.scaleY));
            const bool onPicture = column >= 0 && column < screenWidth && row >= 0 && row < screenHeight;
            const std::uint32_t paper =
                Lit(light, onPicture ? art[static_cast<std::size_t>(row * screenWidth + column)] : 0, strength);
            for (double alpha : {0.65, 1.0})
                worst = std::min(worst, Contrast(Over(ink, paper, alpha), paper));
        }
    return worst;
}

std::vector<std::uint32_t> PanelArt(const char* picture)
{
    std::vector<std::uint32_t> art = PapersOf(picture, 0, 0, screenWidth, screenHeight, 1);
    EXPECT_EQ(art.size(), static_cast<std::size_t>(screenWidth * screenHeight)) << picture;
    art.resize(static_cast<std::size_t>(screenWidth * screenHeight));
    return art;
}

// The time windows (start, end) of a story's panels in the settings, in panel order: a
// missing start is the previous panel's end, a missing end the start plus 4.
std::vector<std::pair<double, double>> PanelWindows(const std::string& story)
{
    const std::string settings = ReadMedia("xml/settings.xml");
    const std::size_t from = settings.find("<" + story + ">");
    const std::size_t to = settings.find("</" + story + ">");
    std::vector<std::pair<double, double>> windows;
    if (from == std::string::npos || to == std::string::npos)
        return windows;
    const auto attribute = [](const std::string& element, const std::string& name) -> std::optional<double> {
        const std::size_t at = element.find(" " + name + "=\"");
        if (at == std::string::npos)
            return std::nullopt;
        return std::stod(element.substr(at + name.size() + 3));
    };
    double lastEnd = 0;
    for (std::size_t at = settings.find("<panel ", from); at < to; at = settings.find("<panel ", at + 1)) {
        const std::string element = settings.substr(at, settings.find('>', at) - at);
        const double start = attribute(element, "start").value_or(lastEnd);
        lastEnd = attribute(element, "end").value_or(start + 4);
        windows.emplace_back(start, lastEnd);
    }
    return windows;
}

constexpr int zoomSteps = 60;

} // namespace

// The opening and bonus stories' panels zoom one flat picture towards its centre, weight
// 0 to 1: the skip word's box traced back into the picture at every step of the zoom.
TEST(TextOverScenes, StorySkipReadsOverItsPanels)
{
    const struct {
        const char* picture;
        double zoom, centreX, centreY;
    } panels[] = {
        {"cutscenes/intro_panel1.png", 1.5, 700, 260},
        {"cutscenes/intro_panel2.png", 1.3, 740, 300},
        {"cutscenes/intro_panel3.png", 1.5, 640, 340},
        {"cutscenes/story3_panel1.png", 1.2, 630, 400},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        const std::vector<std::uint32_t> art = PanelArt(panel.picture);
        double worst = 21;
        for (int step = 0; step <= zoomSteps; ++step) {
            const double weight = static_cast<double>(step) / zoomSteps;
            const PanelZoom view = {panel.zoom, weight, panel.centreX, panel.centreY};
            worst = std::min(worst, SkipContrastOver(art, Zoomed({0, 0, 1, 1}, view)));
        }
        EXPECT_GE(worst, legible);
    }
}

// The canopy story's eight panels show two pictures, flat or in depth, each panel with its
// own camera course over its time window: the skip word's box traced back into the
// picture at every step of each panel's course (p its progress 0 to 1, t its seconds, T
// the story clock), the fifth panel's colour veil (D085FF at most, added at 0.4) over it.
TEST(TextOverScenes, StorySkipReadsOverTheCanopyPanels)
{
    constexpr double pi = 3.14159265358979;
    const std::vector<std::pair<double, double>> windows = PanelWindows("Story2");
    ASSERT_EQ(windows.size(), 8u);
    const std::vector<std::uint32_t> grove = PanelArt("cutscenes/canopy_panel1.png");
    const std::vector<std::uint32_t> storm = PanelArt("cutscenes/canopy_panel6.png");
    struct Course {
        const std::vector<std::uint32_t>* art;
        Placement at;
        std::uint32_t light = 0;
        double strength = 0;
    };
    // Each panel's picture at progress p of its window.
    const std::function<Course(double, double, double)> panels[] = {
        [&](double, double t, double) { // the grove zooms out from the prince to the middle
            const double k = std::min(t / 3, 1.0), e = EaseInOut(k);
            double zoom = 1.7 + 0.5 * std::cos(k * pi);
            if (t > 3)
                zoom = 1.2 - EaseInOut(std::clamp((t - 3) / (windows[0].second - windows[0].first - 3), 0.0, 1.0)) * 0.2;
            return Course{&grove, Zoomed({0, 0, 1, 1}, {zoom, 1, 912 + e * e * (640 - 912), 278 + e * e * (384 - 278)})};
        },
        [&](double p, double, double) { // a dolly into the grove, three times its size at depth 50000
            const auto [x, y] = Unprojected(1024, 768, 50000, 800);
            const Placement at = InDepth(x, y, 50000, 3 * 50000 / 800.0, 800 - 200 * p, 5000 * p);
            return Course{&grove, Zoomed(at, {1.3, 1 - p, 600, 264})};
        },
        [&](double p, double, double) { // the same dolly from the grove's lower left
            const auto [x, y] = Unprojected(460, 870, 50000, 800);
            const Placement at = InDepth(x, y, 50000, 3 * 50000 / 800.0, 800 - 200 * p, 4000 * p);
            return Course{&grove, Zoomed(at, {1, 1 - p, 600, 264})};
        },
        [&](double p, double, double clock) { // the swarm: a zoom growing with p squared, shaking
            const double w = p * p;
            return Course{&grove, Zoomed({0, 0, 1, 1}, {2, w, 700, 274, 0.4 * w * 0.99 * 0.99, clock})};
        },
        [&](double p, double, double clock) { // the lightning: the grove three times its size, panning
            const PanelZoom view = {1, 1, 640 + p * (540 - 640), 384 + p * (128 - 384), 0.2 * 0.99 * 0.99, clock};
            return Course{&grove, Zoomed(Centred(768, 512, 3), view), 0xD085FF, 0.4};
        },
        [&](double p, double t, double clock) { // the orbs: zoom 4 down to 2, the shake dying over 5 s
            const double q = 1 - t / 5;
            return Course{&storm, Zoomed({0, 0, 1, 1}, {(1 - p) * 2 + 2, 1, 360, 240, 0.3 * q * q, clock})};
        },
        [&](double p, double, double) { // the shards: the storm at its own size in depth, zooming
            return Course{&storm, Zoomed({0, 0, 1, 1}, {1.6, EaseInOut(EaseOut(p)), 600, 344})};
        },
        [&](double p, double, double) { // the captured shard: the storm at twice its size, swinging about
            // the vertical axis by -10 degrees times p
            const double focalLength = 720, depth = 100000, size = 2 * depth / focalLength;
            const auto [x, y] = Unprojected(1280, 384, depth, focalLength);
            const double turn = DegToRad(-10) * p;
            const double turnedX = x * std::cos(turn) - depth * std::sin(turn);
            const double turnedZ = x * std::sin(turn) + depth * std::cos(turn);
            const double e = EaseOut(p);
            const Placement at = InDepth(turnedX, y, turnedZ, size, focalLength, 0);
            return Course{&storm, Zoomed(at, {1.4, 1, 640 + 150 * e, 344 - 220 * e})};
        },
    };
    for (std::size_t panel = 0; panel < windows.size(); ++panel) {
        SCOPED_TRACE("canopy panel " + std::to_string(panel + 1));
        const auto [start, end] = windows[panel];
        double worst = 21;
        for (int step = 0; step <= zoomSteps; ++step) {
            const double p = static_cast<double>(step) / zoomSteps, t = p * (end - start);
            const Course course = panels[panel](p, t, start + t);
            worst = std::min(worst, SkipContrastOver(*course.art, course.at, course.light, course.strength));
        }
        EXPECT_GE(worst, legible);
    }
}

// White captions on the dialogs' framed buttons ("ui_dialog"): inside the face's rim, at
// rest, pointed at or pressed (the glow's pieces over the face at full glow) and disabled
// (the grey face, its caption at 0.6). The frame's pieces lie side by side from x 0, the
// glow's from x 224, the disabled frame's from x 448, each 224 wide; the face fills rows
// 940 to 1012 within a rim of 4.
TEST(TextOverScenes, DialogButtonCaptionsReadInEveryState)
{
    constexpr int faceTop = 944, faceHeight = 64, faceInset = 4, pieceWidth = 224;
    constexpr int frameX = 0, glowX = 224, disabledX = 448;
    const auto faceOf = [&](int pieceX) {
        return PapersOf("ui/dialog.png", pieceX + faceInset, faceTop, pieceWidth - 2 * faceInset, faceHeight, 1);
    };
    const std::vector<std::uint32_t> face = faceOf(frameX);
    const std::vector<std::uint32_t> glow = faceOf(glowX);
    const std::vector<double> glowOpacity =
        OpacitiesOf("ui/dialog.png", glowX + faceInset, faceTop, pieceWidth - 2 * faceInset, faceHeight);
    const std::vector<std::uint32_t> disabled = faceOf(disabledX);
    const std::size_t pixels = static_cast<std::size_t>((pieceWidth - 2 * faceInset) * faceHeight);
    ASSERT_EQ(face.size(), pixels);
    ASSERT_EQ(glow.size(), pixels);
    ASSERT_EQ(disabled.size(), pixels);

    const std::uint32_t ink = InkOf("font_titlebutton");
    double atRest = 21, pointedAt = 21, greyed = 21;
    for (std::size_t i = 0; i < pixels; ++i) {
        atRest = std::min(atRest, Contrast(ink, face[i]));
        const std::uint32_t lit = Over(glow[i], face[i], glowOpacity[i]);
        pointedAt = std::min(pointedAt, Contrast(ink, lit));
        greyed = std::min(greyed, Contrast(Over(ink, disabled[i], 0.6), disabled[i]));
    }
    EXPECT_GE(atRest, legible) << "at rest";
    EXPECT_GE(pointedAt, legible) << "pointed at or pressed";
    EXPECT_GE(greyed, legible) << "disabled";
}

namespace {

// The title's menu as the demo dresses it (its baked fonts and strings): each word as it
// is laid out, and its glow's quad as it is drawn while the word is pointed at.
class TitleWordsOverTheirGlows : public DemoTestBed {
protected:
    struct Word {
        const char* what;
        Extent word;
        Extent glow;
    };
    static constexpr int glowColumn = 214, glowTop = 36, glowWidth = 214, glowHeight = 190;

    TitleUI menu;
    std::vector<Word> words;

    void SetUp() override
    {
        AddTexture("ui_title", 1024, 256);
        AddDemoFonts({"font_titlebutton", "font_objectivehead", "font_objectivebody", "font_subtitle"});
        LoadDemoStrings();
        menu.Show();
        const UIWidget title{[this] {
                                 for (std::int32_t i = 0; i < menu.buttons.count; ++i)
                                     menu.buttons[i].Update();
                             },
                             [this](float seconds) { menu.Update(seconds); }, &menu};
        // Play, Options, Extras and Quit where the menu places them.
        const struct {
            const char* what;
            int x, y;
        } buttons[] = {{"Play", 340, 666}, {"Options", 560, 680}, {"Extras", 770, 674}, {"Quit", 962, 666}};
        for (std::int32_t i = 0; i < TitleUI::cornerButton; ++i) {
            MoveTo(buttons[i].x, buttons[i].y);
            Frames({title}, 30);
            ASSERT_FLOAT_EQ(menu.glows[i].GetAlpha(0), 1) << buttons[i].what;
            const std::optional<Extent> word = DrawnExtent(menu.buttons[i].elements[ButtonView::stateOver].text);
            const std::optional<Extent> glow = DrawnExtent(menu.glows[i]);
            ASSERT_TRUE(word && glow) << buttons[i].what;
            words.push_back({buttons[i].what, *word, *glow});
        }
    }

    // The glow's light (colour and opacity) of button i's cell of "ui_title", row by row.
    static std::pair<std::vector<std::uint32_t>, std::vector<double>> GlowCell(std::size_t i)
    {
        const int left = glowColumn * static_cast<int>(i);
        return {PapersOf("title/ui_title.png", left, glowTop, glowWidth, glowHeight, 1),
                OpacitiesOf("title/ui_title.png", left, glowTop, glowWidth, glowHeight)};
    }
};

// The title's scenery once its flight has ended, the camera on its last key (the panels at
// their picture size): the backdrop's flat night, the far panel from the top left, the near
// panel from y 256. The snow and the light beam drift over it and are left out.
class TitleScenery {
public:
    TitleScenery()
        : backdrop(PaperOf("title/panel2.png", 0, 0)),
          far(Panel("title/panel0.png")),
          near(Panel("title/panel1.png"))
    {
    }

    bool Loaded() const { return !far.colours.empty() && !near.colours.empty(); }

    std::uint32_t At(int x, int y) const
    {
        std::uint32_t paper = backdrop;
        paper = far.Over(paper, x, y);
        paper = near.Over(paper, x, y - 256);
        return paper;
    }

private:
    struct Picture {
        std::vector<std::uint32_t> colours;
        std::vector<double> opacities;

        std::uint32_t Over(std::uint32_t paper, int x, int y) const
        {
            if (x < 0 || x >= screenWidth || y < 0 || y >= panelHeight)
                return paper;
            const auto at = static_cast<std::size_t>(y * screenWidth + x);
            return ::Over(colours[at], paper, opacities[at]);
        }
    };
    static constexpr int panelHeight = 512;

    static Picture Panel(const char* path)
    {
        Picture panel{PapersOf(path, 0, 0, screenWidth, panelHeight, 1),
                      OpacitiesOf(path, 0, 0, screenWidth, panelHeight)};
        if (panel.colours.size() != static_cast<std::size_t>(screenWidth * panelHeight))
            panel.colours.clear();
        return panel;
    }

    std::uint32_t backdrop;
    Picture far, near;
};

} // namespace

// Each white word over the resting scenery with its glow added at full strength (the glow
// is drawn additively, its colour times its opacity): every pixel of the word's box reads.
TEST_F(TitleWordsOverTheirGlows, EachWordReadsOverItsLitGlow)
{
    const TitleScenery scenery;
    ASSERT_TRUE(scenery.Loaded());
    const std::uint32_t ink = InkOf("font_titlebutton");
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        SCOPED_TRACE(w.what);
        const auto [light, opacity] = GlowCell(i);
        ASSERT_EQ(light.size(), static_cast<std::size_t>(glowWidth * glowHeight));
        double worst = 21;
        for (auto y = static_cast<int>(w.word.top); y < static_cast<int>(std::ceil(w.word.bottom)); ++y)
            for (auto x = static_cast<int>(w.word.left); x < static_cast<int>(std::ceil(w.word.right)); ++x) {
                const int column = x - static_cast<int>(w.glow.left), row = y - static_cast<int>(w.glow.top);
                const bool lit = column >= 0 && column < glowWidth && row >= 0 && row < glowHeight;
                const auto at = static_cast<std::size_t>(row * glowWidth + column);
                const std::uint32_t paper = Lit(lit ? light[at] : 0, scenery.At(x, y), lit ? opacity[at] : 0);
                worst = std::min(worst, Contrast(ink, paper));
            }
        EXPECT_GE(worst, legible);
    }
}

// Each glow's light is centred on its word (its opacity's middle within 3 pixels of the
// middle of the word's box) and stays off the copyright notice, 512 x 40 at the bottom
// centre of the screen (384, 728).
TEST_F(TitleWordsOverTheirGlows, EachGlowIsCentredOnItsWordAndClearOfTheNotice)
{
    constexpr double nearEnough = 3;
    constexpr int noticeLeft = 384, noticeTop = 728, noticeRight = 896;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        SCOPED_TRACE(w.what);
        const std::vector<double> opacity = GlowCell(i).second;
        ASSERT_EQ(opacity.size(), static_cast<std::size_t>(glowWidth * glowHeight));
        double weight = 0, sumX = 0, sumY = 0;
        int onNotice = 0;
        for (int row = 0; row < glowHeight; ++row)
            for (int column = 0; column < glowWidth; ++column) {
                const double a = opacity[static_cast<std::size_t>(row * glowWidth + column)];
                const double x = w.glow.left + column + 0.5, y = w.glow.top + row + 0.5;
                weight += a;
                sumX += a * x;
                sumY += a * y;
                if (a > 0 && x >= noticeLeft && x < noticeRight && y >= noticeTop)
                    ++onNotice;
            }
        ASSERT_GT(weight, 0) << "the glow gives no light";
        EXPECT_NEAR(sumX / weight, (w.word.left + w.word.right) / 2, nearEnough);
        EXPECT_NEAR(sumY / weight, (w.word.top + w.word.bottom) / 2, nearEnough);
        EXPECT_EQ(onNotice, 0) << "pixels of the glow over the notice";
    }
}
