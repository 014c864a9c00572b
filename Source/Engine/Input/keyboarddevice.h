#pragma once
// The 256 virtual keys, indexed by their virtual-key code.
#include "Engine/Input/iinputdevice.h"
#include "Strevan/Win32/inputsink.h"

class KeyboardDevice : public IInputDevice, public IKeyboardSink {
public:
    KeyboardDevice();
    ~KeyboardDevice() override;

    std::int32_t GetAxisCount() override;
    std::int32_t GetButtonCount() override;
    std::int32_t GetAxis(std::int32_t index) override;
    std::int32_t GetButton(std::int32_t index) override;
    void NextFrame() override;
    void Clear() override;

    // Key down now; counts it as held when it was up in the previous copy.
    void PressKey(std::int32_t key) override;
    // Key up now; stops counting it when it was down in the previous copy.
    void ReleaseKey(std::int32_t key) override;
    bool WasPressed(std::int32_t key);

    std::int32_t keysHeld = 0;
    std::uint8_t keys[256] = {};
    std::uint8_t previousKeys[256] = {};
};
