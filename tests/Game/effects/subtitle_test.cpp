/*
 * Drives a Subtitle through an EffectDriver in short fixed frames and checks its timing, reveal,
 * slide and layout against worked numbers. A test starts a line with Show, may call SlideBy or
 * Dismiss, runs frames, then reads the subtitle's own fields: state is 0 while it holds and 5 once
 * the fade-out has begun. The last two tests hand the driver a DrawCourse, which receives the
 * draws of each frame. The course has to be set before the frames it is to see.
 */
#include "Game/effects/subtitle.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Graphics/fontfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SubtitleTest : public EffectFixture {
protected:
    Subtitle subtitle;
    EffectDriver driver{shader};

    // Glyphs 10 pixels wide, 16 high, lines 18 apart.
    SubtitleTest() { Loader().AddResource(LoadFont(FontContents({GlyphRecord(u'x')}), "font_subtitle2").release()); }

    // Style 0, at x 640, the middle of the 1280 pixel screen. The text repeats the one letter the
    // fixture's font has a glyph for, so length is what sets the hold and the reveal.
    void Show(std::size_t length, float y = 500, float delay = 0)
    {
        const std::u16string text(length, u'x');
        subtitle.Show(text.c_str(), 0, 640, y, delay);
    }

    // Runs frames of that length for about the seconds given.
    void Run(float seconds, float frame = 0.01f)
    {
        // Stopping half a frame early keeps rounding in t from adding a frame: 0.04 s in frames of
        // 0.01 stops at 0.035 and so runs four.
        for (float t = 0; t < seconds - frame / 2; t += frame)
            driver.Frame({&subtitle}, {}, frame);
    }

    void DropImage()
    {
        // Does nothing when no image was added. Otherwise it frees the name, so that the next case
        // starts without the last case's image.
        if (IResource* image = Loader().Find("subtitle"))
            Loader().Release(image);
    }

    std::int32_t LayoutY() const
    {
        // GetRect fills in all four values; the top edge is the one the layout test compares.
        std::int32_t x, y, width, height;
        subtitle.text.GetRect(x, y, width, height);
        return y;
    }
};

TEST_F(SubtitleTest, HoldsByTheLengthWithin4And11SecondsThenFadesOut)
{
    struct Case {
        std::size_t length;
        float hold;
    };
    // Forty characters in 7.2 s fits 0.18 s a character. Ten would then give 1.8 s and eighty 14.4
    // s, so those two cases land on the limits of 4 and 11.
    for (const Case c : {Case{10, 4}, Case{40, 7.2f}, Case{80, 11}}) {
        Show(c.length);
        // The hold counts from Show, fade-in included. These two runs straddle its end, 0.02 s
        // before and 0.02 s after, so a hold off by more than that fails.
        Run(c.hold - 0.02f);
        EXPECT_EQ(subtitle.state, 0) << c.length << " characters";
        EXPECT_FLOAT_EQ(subtitle.text.GetAlpha(), 1);
        Run(0.04f);
        EXPECT_EQ(subtitle.state, 5) << c.length << " characters";
        // The fade-out lasts about 0.6 s: half opacity after 0.3 s, and inactive once another 0.32
        // s has passed.
        Run(0.3f);
        EXPECT_NEAR(subtitle.text.GetAlpha(), 0.5f, 0.05f);
        EXPECT_FALSE(subtitle.text.rangeOn) << "the whole text while fading out";
        Run(0.32f);
        EXPECT_FALSE(subtitle.IsActive()) << c.length << " characters";
    }
}

TEST_F(SubtitleTest, RevealsTheCharactersDuringTheFadeIn)
{
    Show(10);
    // Half of a 0.8 s fade-in. rangeLast is inclusive, so 3 means four characters; the fifth needs
    // the full half of the fade.
    Run(0.4f);
    EXPECT_NEAR(subtitle.text.GetAlpha(), 0.5f, 0.02f);
    EXPECT_NEAR(subtitle.band.GetAlpha(0), 0.2f, 0.01f);
    ASSERT_TRUE(subtitle.text.rangeOn);
    EXPECT_EQ(subtitle.text.rangeFirst, 0);
    EXPECT_EQ(subtitle.text.rangeLast, 3) << "four of ten characters just before half of the fade";
    // Now 0.9 s in, past the end of the fade-in, so the range reaches the tenth character, index
    // 9.
    Run(0.5f);
    EXPECT_EQ(subtitle.text.rangeLast, 9);
}

TEST_F(SubtitleTest, StyleIsHeldWithinZeroAndOne)
{
    // Values beyond either end are pulled to the nearer one, and the two valid values pass through
    // unchanged.
    for (const auto& [given, stored] : {std::pair{7, 1}, std::pair{-3, 0}, std::pair{1, 1}, std::pair{0, 0}}) {
        subtitle.Show(u"x", given, 0, 500, 0);
        EXPECT_EQ(subtitle.GetStyle(), stored) << given;
    }
}

TEST_F(SubtitleTest, WaitsForItsDelayWithoutShowingOrSliding)
{
    Show(10, 500, 1.5f);
    // The slide is accepted during the wait: the target moves to 400 at once, while y stays at 500
    // until the delay has run out.
    subtitle.SlideBy(0, -100);
    EXPECT_FLOAT_EQ(subtitle.GetTargetY(), 400);
    // Ends 0.01 s short of the delay; the ten frames run below then carry it about 0.09 s past.
    Run(1.49f);
    EXPECT_EQ(subtitle.text.GetAlpha(), 0);
    EXPECT_EQ(subtitle.y, 500);
    Run(0.1f);
    EXPECT_GT(subtitle.text.GetAlpha(), 0);
    EXPECT_LT(subtitle.y, 500);
}

TEST_F(SubtitleTest, DismissEndsTheHoldOnlyWhileShowing)
{
    Show(10, 500, 1);
    // Dismissed before its first frame, still inside the one second delay, the line goes straight
    // to the fade-out at full opacity.
    subtitle.Dismiss();
    driver.Frame({&subtitle}, {}, 0.01f);
    EXPECT_FLOAT_EQ(subtitle.text.GetAlpha(), 1) << "full opacity for the frame the fade-out starts";
    EXPECT_EQ(subtitle.state, 5);
    Run(0.3f);
    // The clock is kept to show that a second Dismiss does not restart the fade. A restarted fade
    // of 0.6 s would still be active after the last 0.31 s.
    const float clock = subtitle.clock;
    subtitle.Dismiss();
    EXPECT_EQ(subtitle.state, 5);
    EXPECT_EQ(subtitle.clock, clock) << "nothing changes while fading out";
    Run(0.31f);
    EXPECT_FALSE(subtitle.IsActive());
}

TEST_F(SubtitleTest, SlidesOntoItsTargetWithoutOvershoot)
{
    struct Case {
        float dy;
        float seconds;
    };
    // One long slide up and one tiny slide down. Forty characters hold for 7.2 s, so the line
    // stays up for the whole of either slide.
    for (const Case c : {Case{-100, 3}, Case{0.4f, 0.2f}}) {
        Show(40, 500);
        subtitle.SlideBy(0, c.dy);
        const float target = 500 + c.dy;
        for (float t = 0; t < c.seconds; t += 1.0f / 60) {
            driver.Frame({&subtitle});
            ASSERT_EQ(c.dy < 0 ? subtitle.y >= target : subtitle.y <= target, true) << "passed the target";
        }
        // Compared exactly, not nearly: the slide has to end on the target itself, not merely
        // close to it.
        EXPECT_EQ(subtitle.y, target) << c.dy;
        EXPECT_EQ(subtitle.x, 640);
    }
}

TEST_F(SubtitleTest, SlideStepsAreAHundredthOfASecondWithTheRestCarried)
{
    Show(40, 500);
    subtitle.SlideBy(0, -100);
    float expected = 500;
    // The speed is six times the distance left plus a constant 5 towards the target. The first
    // step is (6 * -100 - 5) * 0.01 = -6.05, giving 493.95. Without the constant the slide would
    // slow down endlessly just short of its target.
    for (int i = 0; i < 5; ++i)
        expected += (6 * (400 - expected) - 5) * 0.01f;
    driver.Frame({&subtitle}, {}, 0.05f);
    EXPECT_NEAR(subtitle.y, expected, 1e-3f);
    EXPECT_NEAR(subtitle.stepTime, 0, 1e-6f);
    driver.Frame({&subtitle}, {}, 0.025f);
    EXPECT_NEAR(subtitle.stepTime, 0.005f, 1e-6f) << "two steps taken, the rest kept";
}

TEST_F(SubtitleTest, LeavesByItselfAboveTheTopOfTheScreen)
{
    // Half the band image's height must stay on the screen; a missing image counts as
    // 32 pixels high.
    struct Case {
        int imageHeight; // 0: no image
        float y;
        bool leaves;
    };
    // The limit is half the height: 16 for the missing image, so 15 leaves and 17 stays, and 32
    // for the 64 pixel image, so 31 leaves and 33 stays.
    for (const Case c : {Case{0, 15, true}, Case{0, 17, false}, Case{64, 31, true}, Case{64, 33, false}}) {
        if (c.imageHeight > 0)
            AddGrid("subtitle", 512, c.imageHeight);
        Show(10, c.y);
        Run(0.05f);
        EXPECT_EQ(subtitle.state, c.leaves ? 5 : 0) << c.imageHeight << " high at " << c.y;
        DropImage();
    }

    // The image is dropped by now, so the limit is 16 again. The slide heads for y -100, crosses
    // the limit early and leaves time for the fade within 1.5 s, against a hold of 4 s.
    Show(10, 100);
    subtitle.SlideBy(0, -200);
    Run(1.5f);
    EXPECT_FALSE(subtitle.IsActive()) << "pushed above the top, long before its hold";
}

TEST_F(SubtitleTest, TextRectangleAndBandFollowTheBlockHeight)
{
    // One line: 16 high; two lines: 16 + 18 - 6.
    struct Case {
        const char16_t* text;
        int imageHeight; // 0: no image
        float scaleY;
        int rectY;
    };
    // scaleY is block height over image height: 16 / 32, 28 / 32 and 16 / 64. rectY is -32 times
    // scaleY in all three cases.
    for (const Case c : {Case{u"xx", 0, 0.5f, -16}, Case{u"xx\nxx", 0, 0.875f, -28}, Case{u"xx", 64, 0.25f, -8}}) {
        if (c.imageHeight > 0)
            AddGrid("subtitle", 512, c.imageHeight);
        // No frame is run before the checks, so Show itself has to lay out the text and the band.
        subtitle.Show(c.text, 0, 640, 500, 0);
        EXPECT_FLOAT_EQ(subtitle.band.scaleY, c.scaleY);
        EXPECT_FLOAT_EQ(subtitle.band.scaleX, 2.5f);
        EXPECT_EQ(LayoutY(), c.rectY);
        DropImage();
    }
}

TEST_F(SubtitleTest, DrawsTheTextOnly)
{
    // Registered so that a drawn band would be recognised by its texture.
    const TextureGrid* band = AddGrid("subtitle", 512, 32);
    Show(10);
    Run(1);
    // Without a draw the loop below would pass without checking anything.
    ASSERT_FALSE(driver.draws.empty());
    for (const auto& draw : driver.draws)
        EXPECT_NE(draw.texture, band->slices[0].texture) << "the band is not drawn";
    EXPECT_FLOAT_EQ(subtitle.text.GetX(), 640);
    EXPECT_FLOAT_EQ(subtitle.text.GetY(), 495);
    subtitle.Stop();
    driver.Frame({&subtitle});
    EXPECT_TRUE(driver.draws.empty());
}

// A spoken line of forty characters: it slides in revealing its letters, holds and fades.
TEST_F(SubtitleTest, DrawsItsCourse)
{
    AddGrid("subtitle", 512, 64);
    DrawCourse course(shader, "Game/effects/records/subtitle.draws", "Subtitle", 0.25f);
    driver.course = &course;
    Show(40);
    // The limit of 900 frames is 15 s; the hold of 7.2 s and the fade of 0.6 s need about 470.
    ASSERT_TRUE(driver.RunUntilIdle(subtitle, 900));
    course.Check();
}

// A line shown after a delay, pushed up by the next one, then dismissed in its hold: it
// shows nothing while it waits and fades out at once when dismissed.
TEST_F(SubtitleTest, DrawsItsCourseWhenSlidAndDismissed)
{
    AddGrid("subtitle", 512, 64);
    DrawCourse course(shader, "Game/effects/records/subtitleslid.draws", "Subtitle", 0.1f);
    driver.course = &course;
    Show(20, 500, 0.3f);
    // 84 frames are 1.4 s: the 0.3 s delay, then 1.1 s that take the line past its fade-in and
    // into the hold.
    driver.Run(subtitle, 84);
    course.Note("slid up by 60");
    subtitle.SlideBy(0, -60);
    driver.Run(subtitle, 42);
    course.Note("dismissed");
    subtitle.Dismiss();
    ASSERT_TRUE(driver.RunUntilIdle(subtitle, 60));
    // Six more frames after the end put the idle subtitle on the course as well.
    driver.Run(subtitle, 6);
    course.Check();
}

} // namespace
