/*
 * Collects the window's mouse writes and answers the game's questions about them. Position and
 * wheel are running values, and button edges come from comparing the current copy with the one
 * NextFrame saved. The cursor request is separate state that neither NextFrame nor Clear touches.
 */
#include "Engine/Input/mousedevice.h"

#include <algorithm>
#include <iterator>

namespace {

// Index 3 reads the spare button but is past the axes, which gives 0; so does -1, which IndexByte
// turns into 255.
template <class T, std::size_t N>
T ReadOrZero(const T (&values)[N], std::uint8_t index)
{
    return index < N ? values[index] : T(0);
}

} // namespace

MouseDevice::MouseDevice() : IInputDevice("mouse") { InputSinks::Offer(InputSinks::Current().mouse, this); }

MouseDevice::~MouseDevice() { InputSinks::Withdraw(InputSinks::Current().mouse, this); }

void MouseDevice::MoveTo(std::int32_t x, std::int32_t y)
{
    axes[axisX] = x;
    axes[axisY] = y;
}

void MouseDevice::SetButton(std::int32_t button, std::uint8_t state) { buttons[button] = state; }

// Turns add up across frames until Clear; NextFrame does not reset the sum.
void MouseDevice::TurnWheel(std::int32_t delta) { axes[axisWheel] += delta; }

std::int32_t MouseDevice::GetAxisCount() { return 3; }

std::int32_t MouseDevice::GetButtonCount() { return 3; }

std::int32_t MouseDevice::GetAxis(std::int32_t index) { return ReadOrZero(axes, IndexByte(index)); }

std::int32_t MouseDevice::GetButton(std::int32_t index) { return ReadOrZero(buttons, IndexByte(index)); }

void MouseDevice::NextFrame()
{
    std::copy(std::begin(axes), std::end(axes), previousAxes);
    std::copy(std::begin(buttons), std::end(buttons), previousButtons);
}

void MouseDevice::Clear()
{
    std::fill(std::begin(axes), std::end(axes), 0);
    std::fill(std::begin(buttons), std::end(buttons), 0);
}

void MouseDevice::SetCursor(std::int32_t type, float priority)
{
    // With type 2 held at priority 1, type 5 at 1 is ignored and type 5 at 2 replaces it.
    if (priority > cursorPriority || cursorType == 0) {
        cursorType = type;
        cursorPriority = priority;
        cursorSet = true;
    } else if (type == cursorType) {
        cursorSet = true;
    }
}

void MouseDevice::ClearUnsetCursor()
{
    if (!cursorSet) {
        cursorType = 0;
        // The priority goes too, so that the next request starts afresh.
        cursorPriority = 0.0f;
    }
}

bool MouseDevice::WasPressed(std::int32_t button)
{
    const std::uint8_t index = IndexByte(button);
    return ReadOrZero(buttons, index) != 0 && ReadOrZero(previousButtons, index) == 0;
}

bool MouseDevice::WasReleased(std::int32_t button)
{
    const std::uint8_t index = IndexByte(button);
    return ReadOrZero(previousButtons, index) != 0 && ReadOrZero(buttons, index) == 0;
}

bool MouseDevice::AnyButtonDown() const
{
    return std::any_of(std::begin(buttons), std::end(buttons), [](std::uint8_t state) { return state != 0; });
}
