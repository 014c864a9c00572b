#include "Engine/Input/typingdevice.h"

TypingDevice::TypingDevice() : IInputDevice("typing") {}

std::int32_t TypingDevice::GetAxisCount() { return 0; }

std::int32_t TypingDevice::GetButtonCount() { return 1; }

std::int32_t TypingDevice::GetAxis(std::int32_t) { return 0; }

std::int32_t TypingDevice::GetButton(std::int32_t) { return lastChar; }

void TypingDevice::NextFrame() { lastChar = -1; }

void TypingDevice::Clear() { lastChar = -1; }
