// The dialogs and the tutorial's question as the demo dresses them (DEMO_MEDIA_DIR: the
// dialogs' sheet, the baked fonts and strings): nothing shows through a dialog's band, a
// pointed-at button's glow stays on its button, and the question's answers sit on button
// faces.
#include "content/demotestbed.h"
#include "Game/gameui/tutorial.h"
#include "Game/gameui/uipanel.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* dialogSheet = "ui/dialog.png";
constexpr float dialogSheetSize = 1024;

struct SheetCut {
    const char* what;
    int x, y, width, height;
};

} // namespace

// The frame's pieces that lie across a dialog's band, the two corners behind its gears and
// the two bands before them, are opaque: neither the scene nor what the scene draws over
// itself (a puzzle's or a fight's instructions, the journal, the guide, the map, the
// tutorial) shows through any dialog.
TEST(DemoDialogFrame, NothingShowsThroughTheBand)
{
    const SheetCut pieces[] = {{"left top corner", 0, 160, 352, 352},
                               {"right top corner", 128, 160, 352, 352},
                               {"left band", 352, 512, 672, 352},
                               {"right band", 0, 512, 704, 352}};
    for (const SheetCut& piece : pieces) {
        SCOPED_TRACE(piece.what);
        const std::vector<double> opacities = OpacitiesOf(dialogSheet, piece.x, piece.y, piece.width, piece.height);
        ASSERT_EQ(opacities.size(), static_cast<std::size_t>(piece.width * piece.height));
        EXPECT_EQ(std::count_if(opacities.begin(), opacities.end(), [](double a) { return a < 1; }), 0)
            << "pixels that let what lies under the dialog through";
    }
}

// The glow of a pointed-at or held button (the frame's three pieces side by side from x 224)
// lights its button only: every pixel it tints lies on the rim or the face of the button at
// rest (the same pieces from x 0), never on the band round it.
TEST(DemoDialogFrame, AButtonsGlowStaysOnTheButton)
{
    constexpr int frameY = 928, width = 224, height = 96, glowX = 224;
    const std::vector<double> frame = OpacitiesOf(dialogSheet, 0, frameY, width, height);
    const std::vector<double> glow = OpacitiesOf(dialogSheet, glowX, frameY, width, height);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(width * height));
    ASSERT_EQ(glow.size(), frame.size());
    int outside = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
        outside += glow[i] > 0 && frame[i] < 1 ? 1 : 0;
    EXPECT_EQ(outside, 0) << "pixels of the glow off the button";
}

// The title banner's two ends (the gold inside each end's rim, either side of the title)
// show a picture: a fifth of each at least is drawn in other colours than its ground.
TEST(DemoDialogFrame, TheTitleBannersEndsShowAPicture)
{
    const SheetCut ends[] = {{"left end", 34, 50, 126, 90}, {"right end", 544, 50, 126, 90}};
    for (const SheetCut& end : ends) {
        SCOPED_TRACE(end.what);
        std::vector<std::uint32_t> papers = PapersOf(dialogSheet, end.x, end.y, end.width, end.height, 1);
        ASSERT_EQ(papers.size(), static_cast<std::size_t>(end.width * end.height));
        std::sort(papers.begin(), papers.end());
        std::size_t ground = 0;
        for (auto run = papers.begin(); run != papers.end();) {
            const auto next = std::upper_bound(run, papers.end(), *run);
            ground = std::max(ground, static_cast<std::size_t>(next - run));
            run = next;
        }
        EXPECT_LE(ground * 5, papers.size() * 4) << "one flat colour where a picture is meant";
    }
}

namespace {

class DemoTutorialQuestion : public DemoTestBed {
protected:
    UIPanel panel;
    Tutorial tutorial;

    DemoTutorialQuestion()
    {
        AddTexture("viewport_tutorial", 512, 512);
        AddTexture("hint_slash", 256, 32);
        AddTexture("ui_dialog", 1024, 1024);
        AddDemoFonts({"font_tutorial", "font_subtitle", "font_objectivehead"});
        AddSounds({"sfx.tutorial", "sfx.mouseover", "sfx.mouseclick"});
        LoadDemoStrings();
        GetCurrentProfile()->Create(u"tester");
        LoadDefinition(R"(<wolfcreek type="nav" path="Game/Nav/WolfCreek"/>)");
        for (const char16_t* event : {u"GateOpen", u"Never"})
            state.AddEvent(WideString(event));
        LoadSettings(R"(<Settings><Tutorial><Page><start event="GateOpen"/><disable event="Never"/>)"
                     R"(<text string="Yes" x="640" y="600"/></Page></Tutorial></Settings>)");
        state.currentScene.Assign(u"wolfcreek");
        tutorial.Setup(&panel);
        state.SetEvent(WideString(u"GateOpen"), true);
    }

    void Run(int frames)
    {
        const UIWidget scene{[this] { tutorial.HandleInput(); }, [this](float seconds) { tutorial.Update(seconds); },
                             &tutorial};
        Frames({scene}, frames);
    }
};

bool LiesIn(const DrawnQuad& quad, const Extent& area)
{
    return quad.x >= area.left && quad.x < area.right && quad.y >= area.top && quad.y < area.bottom;
}

} // namespace

// The answers read as buttons: each sits on a button face of the dialogs' sheet over its hit
// area (its layout rectangle -64,-16 128x32 about (640 - 96, 768 x 0.55) for "Yes" and
// (640 + 96, 768 x 0.55) for "No", taken to whole pixels), drawn under the marker that glows
// under the pointed answer (so the glow shows on its face) and under the answers, fading in
// with them; the face is opaque and stands 4.5 to 1 from the answers' ink in every pixel.
TEST_F(DemoTutorialQuestion, TheAnswersSitOnButtonFaces)
{
    const struct {
        const char* what;
        Extent area;
        TextBox8& text;
    } answers[] = {{"yes", {480, 406, 608, 438}, tutorial.yesText}, {"no", {672, 406, 800, 438}, tutorial.noText}};
    const std::uint32_t ink = InkOf("font_objectivehead");

    MoveTo(736, 422); // on "No"
    for (const int frames : {6, 30}) { // halfway into the fade, then shown
        Run(frames);
        ASSERT_EQ(tutorial.state, Tutorial::stateQuestion);
        const std::vector<DrawnQuad> faces = DrawnQuads(shader, draws, "ui_dialog");
        const std::vector<DrawnQuad> glyphs = DrawnQuads(shader, draws, "test.font");
        const std::vector<DrawnQuad> glow = DrawnQuads(shader, draws, "hint_slash");
        ASSERT_EQ(glow.size(), 1u);
        EXPECT_NEAR(glow.front().x, 736, 0.5f) << "the glow lies under the pointed answer";
        EXPECT_GT(glow.front().Brightest(), 0);
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(answer.what) + " after " + std::to_string(frames) + " frames");
            const auto face = std::find_if(faces.begin(), faces.end(), [&](const DrawnQuad& quad) {
                return std::abs(quad.screen.left - answer.area.left) < 0.5f &&
                       std::abs(quad.screen.top - answer.area.top) < 0.5f &&
                       std::abs(quad.screen.right - answer.area.right) < 0.5f &&
                       std::abs(quad.screen.bottom - answer.area.bottom) < 0.5f;
            });
            ASSERT_NE(face, faces.end()) << "no face over the hit area";
            const auto word = std::find_if(glyphs.begin(), glyphs.end(),
                                           [&](const DrawnQuad& glyph) { return LiesIn(glyph, answer.area); });
            ASSERT_NE(word, glyphs.end());
            EXPECT_LT(face->draw, glow.front().draw) << "the face comes before the glow, which shows on it";
            EXPECT_LT(face->draw, word->draw) << "the face comes before its answer";
            EXPECT_NEAR(face->alphas[0], answer.text.GetAlpha(), 1.0f / 255);

            const QuadBox& cut = face->texture; // of the sheet, 0 to 1
            const auto x = static_cast<int>(cut.left * dialogSheetSize + 0.5f);
            const auto y = static_cast<int>(cut.top * dialogSheetSize + 0.5f);
            const int width = static_cast<int>(cut.right * dialogSheetSize + 0.5f) - x;
            const int height = static_cast<int>(cut.bottom * dialogSheetSize + 0.5f) - y;
            ASSERT_EQ(width, 128);
            ASSERT_EQ(height, 32);
            const std::vector<double> opacities = OpacitiesOf(dialogSheet, x, y, width, height);
            const std::vector<std::uint32_t> papers = PapersOf(dialogSheet, x, y, width, height, 1);
            ASSERT_EQ(opacities.size(), static_cast<std::size_t>(width * height));
            EXPECT_EQ(*std::min_element(opacities.begin(), opacities.end()), 1.0) << "the face lets the scene through";
            double worst = 21;
            for (std::uint32_t paper : papers)
                worst = std::min(worst, Contrast(ink, paper));
            EXPECT_GE(worst, 4.5);
        }
    }
}
