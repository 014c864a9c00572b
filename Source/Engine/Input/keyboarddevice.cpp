/*
 * Keeps two copies of the key states: the window's writes go into the current one, and NextFrame
 * copies it over the previous one. A press is the difference between the two, so it lasts until
 * the next NextFrame.
 */
#include "Engine/Input/keyboarddevice.h"

#include <algorithm>
#include <iterator>

// Offered as the keyboard sink, the device receives the window's key writes until its destructor
// withdraws it.
KeyboardDevice::KeyboardDevice() : IInputDevice("keyboard") { InputSinks::Offer(InputSinks::Current().keyboard, this); }

KeyboardDevice::~KeyboardDevice() { InputSinks::Withdraw(InputSinks::Current().keyboard, this); }

std::int32_t KeyboardDevice::GetAxisCount() { return 0; }

std::int32_t KeyboardDevice::GetButtonCount() { return 255; }

std::int32_t KeyboardDevice::GetAxis(std::int32_t) { return 0; }

std::int32_t KeyboardDevice::GetButton(std::int32_t index) { return keys[IndexByte(index)]; }

void KeyboardDevice::NextFrame() { std::copy(std::begin(keys), std::end(keys), previousKeys); }

// The previous copy stays, so a key that was down there does not count as newly pressed until
// NextFrame has run.
void KeyboardDevice::Clear() { std::fill(std::begin(keys), std::end(keys), 0); }

void KeyboardDevice::PressKey(std::int32_t key)
{
    const std::uint8_t index = IndexByte(key);
    if (previousKeys[index] == 0)
        ++keysHeld;
    keys[index] = 1;
}

void KeyboardDevice::ReleaseKey(std::int32_t key)
{
    const std::uint8_t index = IndexByte(key);
    if (previousKeys[index] != 0)
        --keysHeld;
    keys[index] = 0;
}

bool KeyboardDevice::WasPressed(std::int32_t key)
{
    const std::uint8_t index = IndexByte(key);
    return keys[index] != 0 && previousKeys[index] == 0;
}
