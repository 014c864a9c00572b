#pragma once
// The last character typed: one UTF-16 unit, or -1 for none.
#include "Engine/Input/iinputdevice.h"
#include "Strevan/Win32/inputsink.h"

class TypingDevice : public IInputDevice, public ITypingSink {
public:
    TypingDevice();
    ~TypingDevice() override;

    std::int32_t GetAxisCount() override;
    std::int32_t GetButtonCount() override;
    std::int32_t GetAxis(std::int32_t index) override;
    // The last character, whatever the index.
    std::int32_t GetButton(std::int32_t index) override;
    void NextFrame() override;
    void Clear() override;
    // The window's write: the character typed.
    void Type(std::int32_t character) override;

    std::int32_t lastChar = -1;
};
