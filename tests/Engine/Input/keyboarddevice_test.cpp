/*
 * Drives the keyboard and typing devices by hand, setting their state directly and calling
 * NextFrame to end a frame. Edges such as WasPressed depend on that call.
 */
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/typingdevice.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardDevice, ButtonIndexIsTakenModulo256)
{
    KeyboardDevice keyboard;
    keyboard.keys[2] = 1;
    // 258 % 256 is 2, the key set above.
    EXPECT_EQ(keyboard.GetButton(258), 1);
    EXPECT_EQ(keyboard.GetButton(2), 1);
    EXPECT_EQ(keyboard.GetButtonCount(), 255);
    EXPECT_EQ(keyboard.GetAxis(0), 0);
}

TEST(KeyboardDevice, HeldCountFollowsPressAndRelease)
{
    KeyboardDevice keyboard;
    keyboard.PressKey('A');
    // From here on the key counts as down in the previous frame too, so WasPressed turns false.
    keyboard.NextFrame();
    keyboard.PressKey('A'); // still down: not counted again
    EXPECT_EQ(keyboard.keysHeld, 1);
    EXPECT_FALSE(keyboard.WasPressed('A'));
    keyboard.ReleaseKey('A');
    EXPECT_EQ(keyboard.keysHeld, 0);
    keyboard.NextFrame();
    keyboard.ReleaseKey('A'); // was up: nothing to uncount
    EXPECT_EQ(keyboard.keysHeld, 0);
}

TEST(TypingDevice, LastCharForAnyIndexUntilNextFrame)
{
    TypingDevice typing;
    // -1 stands for no character typed in this frame.
    EXPECT_EQ(typing.GetButton(0), -1);
    typing.lastChar = 0x6F22;
    EXPECT_EQ(typing.GetButton(0), 0x6F22);
    EXPECT_EQ(typing.GetButton(77), 0x6F22);
    typing.NextFrame();
    EXPECT_EQ(typing.GetButton(0), -1);
}

} // namespace
