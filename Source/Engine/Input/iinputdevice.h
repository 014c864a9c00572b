#pragma once
// A named input device: its state is written by the window's message handler and read
// by the game. Building a device registers it with the InputDevicePool; destroying it
// unregisters it. Indexes are taken modulo 256.
#include <cstdint>

class IInputDevice {
public:
    explicit IInputDevice(const char* name);
    virtual ~IInputDevice();

    virtual std::int32_t GetAxisCount() = 0;
    virtual std::int32_t GetButtonCount() = 0;
    virtual std::int32_t GetAxis(std::int32_t index) = 0;
    virtual std::int32_t GetButton(std::int32_t index) = 0;
    // The current state becomes the previous state.
    virtual void NextFrame() = 0;
    virtual void Clear() = 0;

    IInputDevice(const IInputDevice&) = delete;
    IInputDevice& operator=(const IInputDevice&) = delete;

    const char* name;

protected:
    // The low byte of an index.
    static std::uint8_t IndexByte(std::int32_t index) { return static_cast<std::uint8_t>(index); }
};
