/*
 * Exercises the mouse device without a window by writing its axes, buttons and cursor fields
 * directly. The cursor is settled by requests with priorities and expires unless renewed, while
 * button edges come from comparing the current frame with the one that NextFrame closed.
 */
#include "Engine/Input/mousedevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CursorRequest {
    std::int32_t type;
    float priority;
};

struct CursorCase {
    const char* name;
    std::vector<CursorRequest> requests;
    std::int32_t expectedType;
    float expectedPriority;
};

// Each case sends its requests in order to a new mouse. A later request must have a strictly
// higher priority to replace an earlier one: 2.5 beats 2.0, another 2.0 does not.
TEST(MouseDevice, CursorRequestOfHighestPriorityWins)
{
    const CursorCase cases[] = {
        {"equal priority keeps the first", {{4, 2.0f}, {5, 2.0f}}, 4, 2.0f},
        {"higher priority replaces", {{4, 2.0f}, {5, 2.5f}}, 5, 2.5f},
        {"lower priority is ignored", {{4, 2.0f}, {5, 1.0f}}, 4, 2.0f},
        {"none yet takes even priority 0", {{7, 0.0f}}, 7, 0.0f},
    };
    for (const CursorCase& c : cases) {
        MouseDevice mouse;
        for (const CursorRequest& r : c.requests)
            mouse.SetCursor(r.type, r.priority);
        EXPECT_EQ(mouse.cursorType, c.expectedType) << c.name;
        EXPECT_EQ(mouse.cursorPriority, c.expectedPriority) << c.name;
        EXPECT_TRUE(mouse.cursorSet) << c.name;
    }
}

TEST(MouseDevice, RepeatedRequestKeepsTheCursorAlive)
{
    MouseDevice mouse;
    mouse.SetCursor(4, 2.0f);
    mouse.cursorSet = false; // the frame ended
    // Another type with a lower priority neither replaces the cursor nor renews it.
    mouse.SetCursor(5, 1.0f);
    EXPECT_FALSE(mouse.cursorSet);
    // The current type renews the cursor even at 1.0, below the 2.0 it was set with, so
    // ClearUnsetCursor leaves it in place.
    mouse.SetCursor(4, 1.0f);
    EXPECT_TRUE(mouse.cursorSet);
    mouse.ClearUnsetCursor();
    EXPECT_EQ(mouse.cursorType, 4);

    mouse.cursorSet = false;
    // Nobody renewed the cursor this time, so its type and priority go back to 0 and a request of
    // any priority above that can win again.
    mouse.ClearUnsetCursor();
    EXPECT_EQ(mouse.cursorType, 0);
    EXPECT_EQ(mouse.cursorPriority, 0.0f);
}

TEST(MouseDevice, PressAndReleaseEdgesLastOneFrame)
{
    MouseDevice mouse;
    mouse.buttons[MouseDevice::buttonLeft] = 1;
    EXPECT_TRUE(mouse.WasPressed(0));
    EXPECT_TRUE(mouse.AnyButtonDown());
    mouse.NextFrame();
    EXPECT_FALSE(mouse.WasPressed(0));
    mouse.buttons[MouseDevice::buttonLeft] = 0;
    EXPECT_TRUE(mouse.WasReleased(0));
    EXPECT_FALSE(mouse.AnyButtonDown());
    mouse.NextFrame();
    EXPECT_FALSE(mouse.WasReleased(0));
}

TEST(MouseDevice, IndexesPastTheArraysReadZero)
{
    MouseDevice mouse;
    mouse.axes[0] = 11;
    mouse.buttons[1] = 1;
    mouse.buttons[3] = 1;
    EXPECT_EQ(mouse.GetAxis(256), 11); // the low byte
    EXPECT_EQ(mouse.GetButton(257), 1);
    // The + 1 asks for buttons 4, 6 and 256, passing over button 3, which is set. 256 has the low
    // byte 0, and button 0 is up.
    for (std::int32_t index : {3, 5, 255}) {
        EXPECT_EQ(mouse.GetAxis(index), 0) << index;
        EXPECT_FALSE(mouse.WasPressed(index + 1)) << index;
    }
    EXPECT_EQ(mouse.GetButton(5), 0);
    EXPECT_EQ(mouse.GetButton(255), 0);
}

TEST(MouseDevice, ClearZeroesStateButKeepsTheCursor)
{
    MouseDevice mouse;
    mouse.axes[2] = 120;
    mouse.buttons[2] = 2;
    mouse.SetCursor(3, 1.0f);
    mouse.Clear();
    EXPECT_EQ(mouse.GetAxis(2), 0);
    EXPECT_EQ(mouse.GetButton(2), 0);
    EXPECT_EQ(mouse.cursorType, 3);
}

} // namespace
