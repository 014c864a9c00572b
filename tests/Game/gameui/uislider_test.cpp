/*
 * Checks a slider's geometry, dragging, hover effects and draws by placing the pointer, setting
 * the button and running a frame. Step does these three together, and whether a press is new or
 * merely held follows from the call before it. Each test starts from the same slider, 256 wide at
 * 528,300 with the value 0.5.
 */
#include "Game/gameui/uislider.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

class UISliderTest : public UITestBed {
protected:
    UISlider slider;

    UISliderTest()
    {
        AddSounds({"sfx.mouseover"});
        AddTexture("ui_dialog", 1024, 1024);
        slider.Setup(528, 300, 256, 32, 0.5f);
    }

    void Step(int x, int y, bool down)
    {
        MoveTo(x, y);
        if (down)
            Press();
        else
            Release();
        Frame({Widget(slider)});
    }
};

TEST_F(UISliderTest, SetupPlacesTheHitRectangleAroundTheTrack)
{
    EXPECT_EQ(slider.hitRect.x, 528);
    // The given y is the middle of the track, so the rectangle starts half its height above it:
    // 300 - 32 / 2 = 284.
    EXPECT_EQ(slider.hitRect.y, 284);
    EXPECT_EQ(slider.hitRect.width, 256);
    EXPECT_EQ(slider.hitRect.height, 32);
    EXPECT_EQ(slider.trackLength, 256);
    EXPECT_TRUE(slider.horizontal);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f);
}

TEST_F(UISliderTest, TheDraggedKnobFollowsThePointerWithinItsTravelUntilReleased)
{
    Step(656, 300, true); // a press on the slider starts the drag
    EXPECT_TRUE(slider.IsDragging());
    // The pointer's range runs from 552 to 760, so x 604 gives (604 - 552) / 208 = 0.25 and puts
    // the knob at 561 + 191 * 0.25 = 608.75. Points beyond either end are clamped, and y does not
    // matter during a drag.
    const struct {
        int x, y;
        float value;
    } rows[] = {{552, 300, 0}, {656, 300, 0.5f}, {760, 300, 1}, {900, 500, 1}, {400, 100, 0}, {604, 300, 0.25f}};
    for (const auto& row : rows) {
        Step(row.x, row.y, true);
        EXPECT_FLOAT_EQ(slider.GetValue(), row.value) << row.x;
        EXPECT_FLOAT_EQ(slider.knob.x, 561 + 191 * row.value) << row.x;
        EXPECT_FLOAT_EQ(slider.knob.y, 297);
        EXPECT_EQ(slider.glow.GetAlpha(0), 1) << "glows while dragged";
    }
    Step(604, 500, false);
    EXPECT_FALSE(slider.IsDragging());
    Step(700, 300, false);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f) << "released: the pointer no longer moves it";
}

TEST_F(UISliderTest, APressOutsideMovedOntoTheSliderDoesNotDrag)
{
    Step(400, 300, true);
    Step(700, 300, true);
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f);
    EXPECT_EQ(slider.glow.GetAlpha(0), 0) << "not hovered while the button is held";
    // The hover cursor still appears over the slider with the button held, though the glow does
    // not.
    EXPECT_EQ(mouse.cursorType, UISlider::hoverCursor);
}

TEST_F(UISliderTest, TheHoverSoundPlaysOncePerEntryAndNeverWithTheButtonHeld)
{
    // The counts are running totals. Returning to 600 after leaving adds a second sound; entering
    // with the button down adds none.
    const struct {
        int x;
        bool down;
        int sounds;
    } rows[] = {{600, false, 1}, {650, false, 1}, {400, false, 1}, {600, false, 2},
                {400, true, 2},  {600, true, 2},  {400, true, 2}};
    for (const auto& row : rows) {
        Step(row.x, 300, row.down);
        EXPECT_EQ(Playing("sfx.mouseover"), row.sounds) << row.x << (row.down ? " held" : "");
    }
    EXPECT_EQ(mouse.cursorType, 0);
}

TEST_F(UISliderTest, DrawsTrackKnobAndGlowAtItsAlpha)
{
    // Alpha is clamped, so 2 is stored as 1.
    slider.SetAlpha(2);
    EXPECT_EQ(slider.alpha, 1);
    Step(600, 300, false);
    EXPECT_EQ(draws.size(), 3u);
    slider.SetAlpha(0.4f);
    Step(400, 300, false);
    EXPECT_FLOAT_EQ(slider.knob.GetAlpha(0), 0.4f);
    EXPECT_EQ(draws.size(), 2u) << "no glow off the slider";
}

// Faded in by its owner, hovered, dragged past both ends and off the slider, released
// away from it, then a press from outside moved onto it.
TEST_F(UISliderTest, DrawsHoverDragAndRelease)
{
    DrawCourse drawn(shader, "Game/gameui/records/uislider.draws", "UISlider");
    course = &drawn;
    // The button state is set before the six frames, so a press begins in the first of them and is
    // held for the rest.
    const auto hold = [&](const char* note, int x, int y, bool down) {
        drawn.Note(note);
        MoveTo(x, y);
        down ? Press() : Release();
        Frames({Widget(slider)}, 6);
    };
    slider.SetAlpha(0.5f);
    hold("alpha 0.5, pointer away", 400, 400, false);
    slider.SetAlpha(1);
    hold("alpha 1", 400, 400, false);
    hold("pointer over the track", 600, 300, false);
    hold("pressed: the drag starts", 600, 300, true);
    hold("dragged to x 700", 700, 300, true);
    hold("dragged past the right end", 900, 300, true);
    hold("dragged off the slider past the left end", 400, 500, true);
    hold("released away from it", 400, 500, false);
    hold("pressed away from it", 400, 300, true);
    hold("moved onto it, still held", 700, 300, true);
    drawn.Check();
}

} // namespace
