/*
 * Checks the help box that follows the pointer: how long it holds, when it goes away, where it is
 * placed and how its frame fits the text. Show sets text, anchor and default bounds; UpdateHover
 * then tests the pointer against the anchor and either places the box or removes it; frames run by
 * the driver advance the fades. Bounds and anchor images must therefore be set after Show, which
 * resets them. The last two tests compare whole sequences of draws with records.
 */
#include "Game/effects/helptext.h"

#include "Game/core/inputblock.h"
#include "Game/core/inputblockfixture.h"
#include "Game/core/subtitles.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Graphics/fontfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for the subtitle display so that a test can open and close a dialog by setting a flag.
class DialogDisplay : public ISubtitleDisplay {
public:
    bool dialogOpen = false;
    void ShowSubtitle(const char16_t*, float) override {}
    bool IsDialogActive() const override { return dialogOpen; }
};

class HelpTextTest : public EffectFixture {
protected:
    HelpText help;
    EffectDriver driver{shader};
    float pointerX = 350; // where the pointer is, once the box follows it
    float pointerY = 250;

    // Glyphs 10 pixels wide.
    HelpTextTest()
    {
        // The font goes in before any Show, and the loader takes ownership of it. With 10 pixels a
        // glyph, n characters make a text 10n wide and a panel 10n + 8 wide.
        Loader().AddResource(LoadFont(FontContents({GlyphRecord(u'x'), GlyphRecord(u' ')}), "font_talking").release());
    }

    // The default anchor covers the whole virtual screen, so a test that isn't about the anchor
    // can move the pointer freely.
    void Show(std::size_t length, const FRect& anchor = FRect{0, 0, 1280, 768})
    {
        const std::u16string text(length, u'x');
        help.Show(anchor, text.c_str(), 3);
    }

    void Run(float seconds, float frame = 0.01f)
    {
        for (float t = 0; t < seconds - frame / 2; t += frame)
            driver.Frame({&help}, {}, frame);
    }

    // The box's pictures, and the pointer handed to it at the start of every frame.
    void HoverWithPointer()
    {
        AddGrid("hint_edge1", 64, 8);
        AddGrid("hint_border1", 64, 64);
        // The callback reads the fields when each frame starts, so a test moves the pointer just
        // by assigning them.
        driver.input = [this] { help.UpdateHover(pointerX, pointerY); };
    }
};

TEST_F(HelpTextTest, HoldsByTheLengthAtLeastFourSecondsThenFadesOut)
{
    struct Case {
        std::size_t length;
        float hold;
    };
    // A hundred characters hold for 13 s; at that rate ten would get 1.3 s, so the minimum of 4 s
    // applies.
    for (const Case c : {Case{100, 13}, Case{10, 4}}) {
        Show(c.length);
        help.UpdateHover(100, 100);
        Run(0.1f);
        EXPECT_NEAR(help.text.GetAlpha(), 0.5f, 0.001f) << "half of the 0.2 s fade-in";
        // The panel runs at half the text's alpha, so it stays see-through behind the letters.
        EXPECT_NEAR(help.panel.GetAlpha(0), 0.25f, 0.001f);
        // The hold is counted from Show and includes the fade-in: 0.1 + hold - 0.12 stops 0.02 s
        // short of its end, and the next 0.04 s steps 0.02 s past it.
        Run(c.hold - 0.12f);
        EXPECT_EQ(help.state, 0) << c.length << " characters";
        Run(0.04f);
        EXPECT_EQ(help.state, 5) << c.length << " characters";
        // The fade-out takes 0.6 s; the extra frame carries the box past its end.
        Run(0.61f);
        EXPECT_FALSE(help.IsActive());
    }
}

TEST_F(HelpTextTest, LeavingTheAnchorRemovesTheBoxAtOnce)
{
    Show(10, FRect{100, 100, 50, 50});
    EXPECT_EQ(help.GetTag(), 3);
    // The anchor includes its left and top edges but not its right one: x = 100 is inside and x =
    // 150 is outside.
    help.UpdateHover(100, 100);
    Run(1);
    EXPECT_TRUE(help.IsActive());
    help.UpdateHover(150, 120);
    EXPECT_FALSE(help.IsActive()) << "the right edge is outside";
    driver.Frame({&help});
    EXPECT_TRUE(driver.draws.empty());
}

TEST_F(HelpTextTest, FollowsThePointerInsideItsBounds)
{
    // Bounds from Show on a full view: 16 to 1264 across, 0 to 640 down.
    Show(10); // a panel of 108 by 24
    ASSERT_EQ(help.GetWidth(), 108);
    struct Case {
        float pointerX, pointerY;
        float x, y;
    };
    // The offset is 28 on both axes. At 1200 the box would start at 1228 and run past 1264, so it
    // is pushed back to 1156; at 630 it would start at 658 and is pushed up to 616.
    const Case cases[] = {
        {100, 100, 128, 128},         // pointer plus the offset
        {1200, 100, 1264 - 108, 128}, // right edge on the bounds
        {100, 630, 128, 640 - 24},    // bottom edge on the bounds
    };
    for (const Case& c : cases) {
        help.UpdateHover(c.pointerX, c.pointerY);
        EXPECT_EQ(help.x, c.x) << c.pointerX << ", " << c.pointerY;
        EXPECT_EQ(help.y, c.y) << c.pointerX << ", " << c.pointerY;
    }

    // Fitting the far edges would put the box at 360 - 108 = 252 and 310 - 24 = 286, outside the
    // near edges. Those are applied last, so the start of the text stays within the bounds.
    help.SetBounds(FRect{300, 300, 60, 10}); // narrower and lower than the box
    help.UpdateHover(320, 320);
    EXPECT_EQ(help.x, 300) << "the left edge wins";
    EXPECT_EQ(help.y, 300) << "the top edge wins";

    // The new offset replaces the default 28, so 500 becomes 490 and 505.
    help.SetPointerOffset(-10, 5);
    help.SetBounds(FRect{0, 0, 1280, 768});
    help.UpdateHover(500, 500);
    EXPECT_EQ(help.x, 490);
    EXPECT_EQ(help.y, 505);
}

TEST_F(HelpTextTest, BoundsSetBeforeShowAreLostAfterItTheyHold)
{
    // Show derives the bounds from the view at that moment: 140 + 16 = 156 on the left and 1280 -
    // 2 * 140 - 2 * 16 = 968 across.
    ScreenSizes::SetViewOffset(140, 0); // a view 140 pixels narrower on each side
    help.SetBounds(FRect{0, 0, 100, 100});
    Show(10);
    // The offset is shared by the whole program, so it is put back for later tests. The bounds
    // already taken by Show do not change with it.
    ScreenSizes::SetViewOffset(0, 0);
    FRect bounds;
    help.GetBounds(bounds);
    EXPECT_EQ(bounds.x, 156);
    EXPECT_EQ(bounds.width, 968);
    EXPECT_EQ(bounds.height, 640);

    help.SetBounds(FRect{0, 0, 200, 200});
    help.UpdateHover(190, 190);
    help.GetBounds(bounds);
    EXPECT_EQ(bounds.width, 200);
    // The pointer plus the offset is 218, so the box is pushed back to end at 200.
    EXPECT_EQ(help.x, 200 - 108);
}

TEST_F(HelpTextTest, AnAnchorImageTestsItsAlphaWithItsTopLeftAtTheAnchor)
{
    // The two alphas lie on either side of the threshold: 64 counts as inside and 63 does not.
    MaskResource* mask = AddMask("zone", 2, 1, {63, 64});
    Show(10, FRect{0, 0, 1280, 768});
    help.SetAnchorImage(mask, 100, 50);
    // The image starts at 100, 50, so x = 101.5 falls on its second pixel and x = 100.5 on its
    // first.
    help.UpdateHover(101.5f, 50.5f);
    EXPECT_TRUE(help.IsActive()) << "alpha 64";
    help.UpdateHover(100.5f, 50.5f);
    EXPECT_FALSE(help.IsActive()) << "alpha 63, though inside the first anchor";

    Show(10, FRect{0, 0, 1280, 768});
    help.UpdateHover(100.5f, 50.5f);
    EXPECT_TRUE(help.IsActive()) << "Show clears the image";
}

TEST_F(HelpTextTest, FullScreenAnchorCoversTheVirtualScreen)
{
    help.ShowFullScreen(u"xx", 1);
    help.UpdateHover(1279, 767);
    EXPECT_TRUE(help.IsActive());
    // The virtual screen is 1280 wide, so its last column is 1279 and 1280 is already outside.
    help.UpdateHover(1280, 10);
    EXPECT_FALSE(help.IsActive());
}

TEST_F(HelpTextTest, FrameIsSizedToTheTextInEitherStyle)
{
    const TextureGrid* border1 = AddGrid("hint_border1", 64, 64);
    AddGrid("hint_edge1", 16, 8);
    const TextureGrid* border2 = AddGrid("hint_border2", 64, 64);
    AddGrid("hint_edge2", 32, 8);

    help.Show(FRect{0, 0, 1280, 768}, u"", 0);
    EXPECT_EQ(help.GetWidth(), 8) << "an empty text";
    // The panel is 8 wide here and the edge pieces leave out 8 at each end, which would make them
    // negative; they stop at one pixel instead.
    EXPECT_FLOAT_EQ(help.topEdge.scaleX * 16, 1) << "edges one pixel long";
    EXPECT_FLOAT_EQ(help.bottomEdge.scaleX * 16, 1);

    Show(20); // 200 pixels, one line
    EXPECT_EQ(help.GetWidth(), 208);
    EXPECT_EQ(help.panel.image.frameHeight, 24);
    EXPECT_EQ(help.corners[0].image.texture, border1);
    // Show builds style 0, and BuildFrame swaps the pictures without a new Show. The edge pictures
    // differ in length, 16 and 32, so the scale must be worked out afresh: 208 - 16 = 192 pixels
    // from a picture of 32.
    help.BuildFrame(1);
    EXPECT_EQ(help.corners[0].image.texture, border2);
    EXPECT_FLOAT_EQ(help.topEdge.scaleX * 32, 192);
    EXPECT_TRUE(help.bottomEdge.flipY);

    help.UpdateHover(100, 100); // text at 128, 128; panel at 124, 126
    // Longer than the 0.2 s fade-in, so the alpha checked below is the final one.
    Run(0.3f);
    const float left = 124, top = 126, right = 124 + 208, bottom = 126 + 24;
    EXPECT_FLOAT_EQ(help.panel.x, left);
    EXPECT_FLOAT_EQ(help.panel.y, top);
    EXPECT_FLOAT_EQ(help.topEdge.x, left + 8);
    EXPECT_FLOAT_EQ(help.topEdge.y, top - 2);
    EXPECT_FLOAT_EQ(help.bottomEdge.y, bottom + 2);
    EXPECT_FLOAT_EQ(help.topEdge.GetAlpha(0), 0.9f);
    // Corners run top left, top right, bottom left, bottom right, matching frames 0 to 3 of the
    // border picture, and sit 3 pixels outside the panel.
    const float cornerX[4] = {left - 3, right + 3, left - 3, right + 3};
    const float cornerY[4] = {top - 3, top - 3, bottom + 3, bottom + 3};
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(help.corners[i].frame, i);
        EXPECT_FLOAT_EQ(help.corners[i].x, cornerX[i]) << "corner " << i;
        EXPECT_FLOAT_EQ(help.corners[i].y, cornerY[i]) << "corner " << i;
    }
    EXPECT_FLOAT_EQ(help.text.GetX(), 128);
    EXPECT_FLOAT_EQ(help.text.GetY(), 128);
}

TEST_F(HelpTextTest, NotDrawnWhileADialogIsOpenOrInputIsBlockedButTimersRun)
{
    DialogDisplay display;
    SetSubtitleDisplay(&display);
    Show(10);
    help.UpdateHover(100, 100);
    Run(0.5f);
    EXPECT_FALSE(driver.draws.empty());

    display.dialogOpen = true;
    Run(1);
    // The list holds the latest frame's draws, so it empties as soon as the box is skipped.
    EXPECT_TRUE(driver.draws.empty()) << "a dialog is open";
    // The dialog closes before input is blocked, so each condition is seen to hide the box by
    // itself.
    display.dialogOpen = false;
    BlockInput();
    Run(1);
    EXPECT_TRUE(driver.draws.empty()) << "input is blocked";
    LiftInputBlock();
    // The display is a local object, so it is unregistered before it goes out of scope.
    SetSubtitleDisplay(nullptr);
    // 0.5 + 1 + 1 s: the clock ran on while the box was hidden, and is still within the 4 s hold,
    // so the box comes back at once.
    EXPECT_NEAR(help.clock, 2.5f, 0.01f);
    Run(0.01f);
    EXPECT_FALSE(driver.draws.empty());
}

// A help box shown over an anchor: it fades in by the pointer, follows it, holds for four
// seconds and fades out.
TEST_F(HelpTextTest, DrawsItsCourse)
{
    HoverWithPointer();
    DrawCourse course(shader, "Game/effects/records/helptext.draws", "HelpText", 0.25f);
    driver.course = &course;
    Show(10, FRect{300, 200, 200, 100});
    // The box should end by itself well before 600 frames; the limit keeps a box that never ends
    // from hanging the test.
    for (std::int32_t i = 0; i < 600 && help.IsActive(); ++i) {
        if (i == 60) {
            course.Note("pointer to 420,260");
            pointerX = 420;
            pointerY = 260;
        }
        driver.Frame({&help});
    }
    ASSERT_FALSE(help.IsActive());
    course.Check();
}

// Shown anew while it shows, the box fades in again from nothing; the pointer leaving the
// anchor takes it away in the same frame, without a fade.
TEST_F(HelpTextTest, DrawsItsCourseWhenShownAgainAndLeft)
{
    HoverWithPointer();
    DrawCourse course(shader, "Game/effects/records/helptextagain.draws", "HelpText", 0.05f);
    driver.course = &course;
    const FRect anchor{300, 200, 200, 100};
    Show(10, anchor);
    // 18 frames are 0.3 s, past the 0.2 s fade-in, so the second Show meets a fully visible box
    // and its new fade from nothing is plain in the record.
    driver.Run(help, 18);
    course.Note("shown anew with 14 characters");
    Show(14, anchor);
    driver.Run(help, 18);
    course.Note("pointer leaves to 600,400");
    // Outside the anchor, which ends at 500 across and 300 down.
    pointerX = 600;
    pointerY = 400;
    driver.Run(help, 6);
    EXPECT_FALSE(help.IsActive());
    course.Check();
}

} // namespace
