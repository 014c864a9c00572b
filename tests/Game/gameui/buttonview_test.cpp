#include "Game/gameui/buttonview.h"

#include "Engine/Input/mousedevice.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

namespace {

class ButtonViewTest : public testing::Test {
protected:
    RecordingShaderManager shader;
    ResourceLoader loader;
    MouseDevice mouse;
    ButtonView button;

    ButtonViewTest()
    {
        button.SetRect(10, 10, 20, 20);
        button.SetOffset(100, 200);
    }

    // One frame with the pointer at (x, y) and the left button down or up.
    void Frame(int x, int y, bool down)
    {
        mouse.NextFrame();
        mouse.axes[MouseDevice::axisX] = x;
        mouse.axes[MouseDevice::axisY] = y;
        mouse.buttons[MouseDevice::buttonLeft] = down ? 1 : 0;
        mouse.cursorType = 0;
        mouse.cursorSet = false;
        button.Update();
    }
};

TEST_F(ButtonViewTest, ClickIsAPressAndAReleaseInsideTheMovedRectangle)
{
    Frame(115, 215, false);
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(button.state, ButtonView::stateOver);
    EXPECT_EQ(mouse.cursorType, ButtonView::hoverCursor);
    Frame(115, 215, true);
    EXPECT_EQ(button.state, ButtonView::stateDown);
    EXPECT_FALSE(button.IsClicked());
    Frame(116, 216, false);
    EXPECT_TRUE(button.IsClicked());
    Frame(116, 216, false);
    EXPECT_FALSE(button.IsClicked()) << "one frame only";

    Frame(15, 15, false);
    EXPECT_FALSE(button.IsHover()) << "the rectangle is moved by the offset";
}

TEST_F(ButtonViewTest, NoClickForAPressOutsideOrADisabledButton)
{
    Frame(50, 50, true);
    Frame(115, 215, true); // dragged in while held
    Frame(115, 215, false);
    EXPECT_FALSE(button.IsClicked());

    Frame(115, 215, true);
    Frame(300, 300, true); // dragged off: stays down
    EXPECT_EQ(button.state, ButtonView::stateDown);
    Frame(300, 300, false);
    EXPECT_FALSE(button.IsClicked());

    button.SetEnabled(false);
    Frame(115, 215, true);
    Frame(115, 215, false);
    EXPECT_FALSE(button.IsClicked());
    EXPECT_EQ(button.state, ButtonView::stateDisabled);
    button.Reset();
    EXPECT_TRUE(button.enabled);
    EXPECT_EQ(button.alpha, 1);
}

} // namespace
