/*
 * Checks a button with four state images: how the pointer and the left mouse button turn into
 * states, clicks, sounds and cursor requests, and how images and texts follow the state. The
 * fixture's button covers x 110 to 189 and y 100 to 139, its rectangle moved by its offset, and
 * pointer positions are chosen against that area. Step sets the pointer and the mouse button and
 * then runs one frame, so a click takes a frame with the button down and a later one with it up.
 * An unfinished press carries over from one Step to the next.
 */
#include "Game/gameui/buttonview.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ButtonViewTest : public UITestBed {
protected:
    ButtonView button;

    ButtonViewTest()
    {
        AddSounds({"sfx.buttonover", "sfx.buttonclick"});
        button.SetRect(100, 100, 80, 40);
        button.SetOffset(10, 0);
    }

    // The pointer and the left button in, one frame.
    void Step(int x, int y, bool down, std::vector<UIWidget> widgets = {})
    {
        MoveTo(x, y);
        if (down)
            Press();
        else
            Release();
        // No list means that the fixture's own button is the one widget of the frame.
        if (widgets.empty())
            widgets = {Widget(button)};
        Frame(widgets);
    }

    // One frame of input and what the button must report after it. State 0 is normal, 1 over and 2
    // down; the cursor is 4 while the button is hovered and 0 otherwise.
    struct FrameRow {
        int x, y;
        bool down;
        std::int32_t state;
        bool hover, clicked;
        int hoverSounds, clickSounds, cursor; // sounds playing after the frame
    };

    void RunRows(const std::vector<FrameRow>& rows)
    {
        // The rows run in order on the same button, so a row depends on the press and hover left
        // by those before it and cannot be moved alone.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const FrameRow& row = rows[i];
            Step(row.x, row.y, row.down);
            EXPECT_EQ(button.state, row.state) << "frame " << i;
            EXPECT_EQ(button.IsHover(), row.hover) << "frame " << i;
            EXPECT_EQ(button.IsClicked(), row.clicked) << "frame " << i;
            EXPECT_EQ(Playing("sfx.buttonover"), row.hoverSounds) << "frame " << i;
            EXPECT_EQ(Playing("sfx.buttonclick"), row.clickSounds) << "frame " << i;
            EXPECT_EQ(mouse.cursorType, row.cursor) << "frame " << i;
        }
    }

    void WithImages()
    {
        // Each state image gets a texture of its own, with an area of 80 by 40 to match the
        // button's rectangle.
        for (std::int32_t i = 0; i < ButtonView::elementCount; ++i)
            button.SetElementImageRect(i, AddTexture(("button" + std::to_string(i)).c_str(), 128, 64), 0, 0, 80, 40, 3);
    }
};

// A press that starts off the button does not count for it. In frame 1 the state stays 0 although
// the pointer is over the button, and the release in frame 2 moves the state to 1 without a click.
TEST_F(ButtonViewTest, AClickIsAPressOnTheButtonReleasedOnIt)
{
    // A press outside, held while moving in, then released inside: no click, no sound.
    RunRows(            {{50, 50, true, 0, false, false, 0, 0, 0},
             {150, 120, true, 0, true, false, 0, 0, 4},
             {150, 120, false, 1, true, false, 0, 0, 4},
             {150, 120, false, 1, true, false, 0, 0, 4}});
}

TEST_F(ButtonViewTest, APressDraggedOffAndBackIsOneClick)
{
    // The press survives the drag: in frame 2 the state stays 2 while hover and cursor go back.
    // The release in frame 4 is a click because press and release both fell on the button.
    // IsClicked holds for that one frame and is false again in frame 5.
    RunRows(            {{150, 120, false, 1, true, false, 1, 0, 4},
             {150, 120, true, 2, true, false, 1, 0, 4},
             {300, 300, true, 2, false, false, 1, 0, 0},
             {150, 120, true, 2, true, false, 1, 0, 4},
             {150, 120, false, 1, true, true, 1, 1, 4},
             {150, 120, false, 1, true, false, 1, 1, 4},
             {300, 300, false, 0, false, false, 1, 1, 0}});
}

TEST_F(ButtonViewTest, TheOffsetMovesTheRectangleWithItsRightAndBottomEdgesOutside)
{
    // The left edge, 100 + 10 = 110, is inside; the right edge, 110 + 80 = 190, is outside. In the
    // same way y 139 hits and 140 misses. The last point lies in the rectangle as it was before
    // the offset and must miss.
    const struct {
        int x, y;
        bool hits;
    } points[] = {{110, 120, true}, {109, 120, false}, {189, 120, true}, {190, 120, false},
                  {150, 100, true}, {150, 139, true},  {150, 140, false}, {100, 120, false}};
    for (const auto& point : points) {
        Step(point.x, point.y, false);
        EXPECT_EQ(button.IsHover(), point.hits) << point.x << ", " << point.y;
    }
}

TEST_F(ButtonViewTest, UnderTheScenesZoomThePointerHitsTheButtonWhereItIsDrawn)
{
    // The window gives the pointer in zoomed canvas pixels; the button is drawn unzoomed.
    shader.SetScreenTransform(0, 0, 2, 2);
    // Scaled by 2, the pointer at 75, 60 stands for 150, 120, which is on the button. Without the
    // zoom the same point is left of 110 and misses.
    Step(75, 60, false);
    EXPECT_TRUE(button.IsHover());
    shader.RestoreTransform(2);
    Step(75, 60, false);
    EXPECT_FALSE(button.IsHover());
}

// The limit goes by the sound, not by the button. The second button covers x 200 to 279 and has
// the same hover sound, so entering it one frame after the first starts nothing new. At the last
// entry the running sound is older than a tenth of a second, so another starts beside it and two
// are playing.
TEST_F(ButtonViewTest, AHoverSoundPlayingAtMostATenthOfASecondIsNotStartedAgain)
{
    ButtonView second;
    second.SetRect(190, 100, 80, 40);
    second.SetOffset(10, 0);
    const std::vector<UIWidget> both = {Widget(button), Widget(second)};
    Step(150, 120, false, both);
    Step(230, 120, false, both); // the second button one frame later
    EXPECT_TRUE(second.IsHover());
    EXPECT_EQ(Playing("sfx.buttonover"), 1);
    Frames(both, 6); // still on the second: 0.13 s after the first entry
    Step(150, 120, false, both);
    EXPECT_EQ(Playing("sfx.buttonover"), 2) << "an entry 0.15 s after the first sound started";
}

TEST_F(ButtonViewTest, ADisabledButtonShowsItsBaseAndDisabledImagesAndTakesNoInput)
{
    WithImages();
    button.SetEnabled(false);
    EXPECT_EQ(button.state, ButtonView::stateDisabled);
    // Read before a frame has run: SetEnabled puts the disabled image at full alpha and the over
    // and down images at zero at once, without a fade.
    EXPECT_EQ(button.elements[1].sprite.GetAlpha(0), 0);
    EXPECT_EQ(button.elements[2].sprite.GetAlpha(0), 0);
    EXPECT_EQ(button.elements[3].sprite.GetAlpha(0), 1);
    Step(150, 120, true);
    Step(150, 120, false);
    EXPECT_EQ(button.state, ButtonView::stateDisabled);
    EXPECT_FALSE(button.IsHover());
    EXPECT_FALSE(button.IsClicked());
    EXPECT_EQ(mouse.cursorType, 0);
    EXPECT_EQ(Playing("sfx.buttonclick"), 0);
    EXPECT_EQ(draws.size(), 2u) << "the normal and the disabled image";

    button.SetEnabled(true);
    EXPECT_EQ(button.state, ButtonView::stateNormal);
    // The press and release made while disabled leave nothing behind, so the button hovers as
    // usual.
    Step(150, 120, false);
    EXPECT_TRUE(button.IsHover());
}

TEST_F(ButtonViewTest, OverlappingButtonsRequestTheCursorAtTheHigherDepthInEitherOrder)
{
    ButtonView front;
    front.SetRect(100, 100, 80, 40);
    front.SetOffset(10, 0);
    front.SetDepth(10);
    button.SetDepth(5);
    // Both buttons cover the same area. The request at depth 10 must win whether it is made before
    // or after the one at depth 5. The step to 600, 600 shows that a request lasts no longer than
    // the hover behind it.
    for (const auto& order : {std::vector<UIWidget>{Widget(button), Widget(front)},
                              std::vector<UIWidget>{Widget(front), Widget(button)}}) {
        Step(150, 120, false, order);
        EXPECT_EQ(mouse.cursorType, ButtonView::hoverCursor);
        EXPECT_EQ(mouse.cursorPriority, 10);
        Step(600, 600, false, order);
        EXPECT_EQ(mouse.cursorType, 0) << "nothing hovered, nothing requested";
        EXPECT_EQ(mouse.cursorPriority, 0);
    }
}

TEST_F(ButtonViewTest, LayoutFadesTheStateImageInAndTheOnesAboveItOut)
{
    WithImages();
    button.SetAlpha(0.8f);
    Step(150, 120, false); // over
    // The frame run by Step may have moved the fades already, so the starting alphas are set by
    // hand.
    button.elements[1].sprite.SetAlpha(0, 0);
    button.elements[2].sprite.SetAlpha(0, 1); // as after a press
    shader.LockVertexBuffers();
    // A whole fade takes a twelfth of a second, so 1/24 s moves an alpha by 0.5: image 1 rises
    // from 0 to 0.5 and image 2 falls from 1 to 0.5. The base image stands at the button's 0.8.
    // Layout is called outside a frame here, so the test locks the vertex buffers around it.
    button.Layout(1.0f / 24);
    shader.UnlockVertexBuffers();
    EXPECT_FLOAT_EQ(button.elements[0].sprite.GetAlpha(0), 0.8f);
    EXPECT_FLOAT_EQ(button.elements[1].sprite.GetAlpha(0), 0.5f);
    EXPECT_FLOAT_EQ(button.elements[2].sprite.GetAlpha(0), 0.5f);
    EXPECT_FLOAT_EQ(button.elements[3].sprite.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(button.elements[1].sprite.x, 10);
}

TEST_F(ButtonViewTest, TheTextOfTheStateIsDrawnTheDisabledOneAtHalfAlpha)
{
    for (std::int32_t i = 0; i < ButtonView::elementCount; ++i)
        button.SetElementFont(i, font, textAlignLeft | textDefaultFlag);
    button.SetText(u"Go");
    button.SetElementTextOffset(0, 5, 6);
    button.SetAlpha(0.8f);
    Step(600, 600, false);
    EXPECT_FLOAT_EQ(button.elements[0].text.GetAlpha(), 0.8f);
    std::int32_t x, y, width, height;
    // The text's box lies at the rectangle plus the text offset, 100 + 5 and 100 + 6, while the
    // button's own offset of 10 goes into the text's position.
    button.elements[0].text.GetRect(x, y, width, height);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 106);
    EXPECT_EQ(button.elements[0].text.GetX(), 10) << "placed at the offset";
    const std::size_t normalDraws = draws.size();
    EXPECT_EQ(normalDraws, 2u) << "one text: a quad per glyph";

    button.SetEnabled(false);
    Step(600, 600, false);
    // Half of the button's 0.8. The number of draws stays at 2 because the disabled text replaces
    // the normal one and is not drawn on top of it.
    EXPECT_FLOAT_EQ(button.elements[3].text.GetAlpha(), 0.4f);
    EXPECT_EQ(draws.size(), normalDraws);
}

// Every state in turn, a picture per state image, the text on all four, at a button
// alpha of 0.8: each fade takes a twelfth of a second.
TEST_F(ButtonViewTest, DrawsEveryStateInTurn)
{
    const char* pictures[ButtonView::elementCount] = {"test.normal", "test.over", "test.down", "test.disabled"};
    for (std::int32_t i = 0; i < ButtonView::elementCount; ++i) {
        button.SetElementImageRect(i, AddTexture(pictures[i], 128, 64), 0, 0, 80, 40, 3);
        button.SetElementFont(i, font, textAlignLeft | textDefaultFlag);
        // SetRect does not move the images, so each gets the rectangle's corner as its own offset
        // and is drawn where the pointer hits.
        button.SetElementOffset(i, 100, 100);
    }
    button.SetText(u"Go");
    button.SetElementTextOffset(0, 25, 12);
    button.SetAlpha(0.8f);
    DrawCourse drawn(shader, "Game/gameui/records/buttonview.draws", "ButtonView", 1.0f / 30);
    course = &drawn;
    const auto hold = [&](const char* note, int x, int y, bool down, int frames) {
        drawn.Note(note);
        MoveTo(x, y);
        down ? Press() : Release();
        Frames({Widget(button)}, frames);
    };
    // At sixty frames a second a fade takes five frames, so a hold of six or eight lets it end
    // before the next change.
    hold("pointer away", 300, 300, false, 6);
    hold("pointer over the button", 150, 120, false, 8);
    hold("left button down on it", 150, 120, true, 8);
    hold("dragged off, still held", 300, 300, true, 6);
    hold("back on it and released: a click", 150, 120, false, 8);
    hold("pointer away", 300, 300, false, 8);
    button.SetEnabled(false);
    hold("disabled, pointer over it", 150, 120, false, 6);
    button.SetEnabled(true);
    hold("enabled again", 150, 120, false, 6);
    drawn.Check();
}

TEST_F(ButtonViewTest, WithoutARectangleTheFirstImageGivesItsSize)
{
    ButtonView sized;
    sized.SetOffset(20, 30);
    sized.SetElementImageRect(0, AddTexture("sheet", 256, 256), 64, 0, 48, 24, 3);
    // This image is larger, yet the size stays 48 by 24, that of image 0. Image 0's place in the
    // texture, 64, 0, does not move the rectangle either, which starts at 0, 0.
    sized.SetElementImageRect(1, sized.elements[0].sprite.image.texture, 0, 0, 96, 96, 3);
    const Rect rect = sized.GetRect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 48);
    EXPECT_EQ(rect.height, 24);
    Step(20, 30, false, {Widget(sized)});
    EXPECT_TRUE(sized.IsHover());
}

TEST_F(ButtonViewTest, SoundsAreTheButtonsOwnCopiesAndAnEmptyNamePlaysNothing)
{
    EXPECT_STREQ(button.hoverSound.data, "sfx.buttonover");
    EXPECT_STREQ(button.clickSound.data, "sfx.buttonclick");
    AddSounds({"sfx.other"});
    // The string is destroyed at the end of this statement, so a stored pointer would dangle by
    // the time of the click. The button has to hold the characters itself.
    button.SetClickSound(std::string("sfx.other").c_str()); // a temporary
    button.SetHoverSound("");
    Step(150, 120, false);
    Step(150, 120, true);
    Step(150, 120, false);
    EXPECT_TRUE(button.IsClicked());
    EXPECT_EQ(Playing("sfx.other"), 1);
    EXPECT_EQ(sound.Playing().size(), 1u) << "no hover sound";
}

TEST_F(ButtonViewTest, ResetClearsThePressAndHidesTheUpperImages)
{
    WithImages();
    Step(150, 120, true);
    Frames({Widget(button)}, 3);
    EXPECT_TRUE(button.IsHeld());
    button.SetAlpha(0.3f);
    // Disabling brings the disabled image to full alpha, so Reset has an upper image to hide
    // besides putting the alpha and the enabled flag back.
    button.SetEnabled(false);
    button.Reset();
    EXPECT_EQ(button.state, ButtonView::stateNormal);
    EXPECT_FALSE(button.IsHeld());
    EXPECT_TRUE(button.IsEnabled());
    EXPECT_EQ(button.GetAlpha(), 1);
    for (std::int32_t i = 1; i < ButtonView::elementCount; ++i)
        EXPECT_EQ(button.elements[i].sprite.GetAlpha(0), 0) << i;
}

} // namespace
