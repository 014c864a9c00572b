/*
 * Devices enter the shared InputDevicePool when constructed and leave it when destroyed, and these
 * tests look them up there by name. The pool outlives a test, so the devices are locals whose
 * destruction empties it for the next one.
 */
#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Input/typingdevice.h"

#include <gtest/gtest.h>

namespace {

TEST(InputDevicePool, FindsDevicesByNameIgnoringCase)
{
    MouseDevice mouse;
    KeyboardDevice keyboard;
    TypingDevice typing;
    InputDevicePool* pool = InputDevicePool::Instance();
    EXPECT_EQ(pool->GetDevice("MOUSE"), &mouse);
    EXPECT_EQ(pool->GetDevice("keyboard"), &keyboard);
    EXPECT_EQ(pool->GetDevice("Typing"), &typing);
    EXPECT_EQ(pool->GetDevice("joystick"), nullptr);
}

TEST(InputDevicePool, DoubleAddListsOnceAndDestructionRemoves)
{
    InputDevicePool* pool = InputDevicePool::Instance();
    {
        MouseDevice mouse;
        // The constructor has already listed the mouse, so this Add must change nothing.
        pool->Add(&mouse);
        pool->Remove(&mouse);
        EXPECT_EQ(pool->GetDevice("mouse"), nullptr); // listed once, so gone after one removal
        pool->Add(&mouse);
        EXPECT_EQ(pool->GetDevice("mouse"), &mouse);
    }
    EXPECT_EQ(pool->GetDevice("mouse"), nullptr);
}

TEST(InputDevicePool, FirstRegisteredOfTheSameNameWins)
{
    MouseDevice first;
    MouseDevice second;
    // Both answer to "mouse"; the one constructed earlier is found.
    EXPECT_EQ(InputDevicePool::Instance()->GetDevice("mouse"), &first);
}

} // namespace
