#pragma once
// The pointer: position in virtual-screen pixels, wheel, three buttons, and the cursor
// the game asks for in this frame.
#include "Engine/Input/iinputdevice.h"
#include "Strevan/Win32/inputsink.h"

class MouseDevice : public IInputDevice, public IMouseSink {
public:
    enum Axis { axisX, axisY, axisWheel };
    enum Button { buttonLeft, buttonRight, buttonMiddle };

    MouseDevice();
    ~MouseDevice() override;

    std::int32_t GetAxisCount() override;
    std::int32_t GetButtonCount() override;
    // 0 for an index past the stored axes or buttons.
    std::int32_t GetAxis(std::int32_t index) override;
    std::int32_t GetButton(std::int32_t index) override;
    void NextFrame() override;
    void Clear() override;

    // The request of highest priority in a frame wins; an equal one keeps the first. A
    // repeated request for the cursor already chosen marks it as set again.
    void SetCursor(std::int32_t type, float priority);
    // Drops a cursor nobody asked for since cursorSet was last cleared.
    void ClearUnsetCursor();
    bool WasPressed(std::int32_t button);
    bool WasReleased(std::int32_t button);
    bool AnyButtonDown() const override;

    // The window's writes.
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void SetButton(std::int32_t button, std::uint8_t state) override;
    void TurnWheel(std::int32_t delta) override;
    std::int32_t RequestedCursor() const override { return cursorType; }
    void MarkCursorUnset() override { cursorSet = false; }

    std::int32_t axes[3] = {};
    std::uint8_t buttons[4] = {}; // left, right, middle, spare; 2 = double click
    std::int32_t previousAxes[3] = {};
    std::uint8_t previousButtons[4] = {};
    std::int32_t cursorType = 0; // 0: none requested
    float cursorPriority = 0.0f;
    bool cursorSet = false;
};
