/*
 * Holds one typed character between the window's write and the next NextFrame or Clear. There is
 * no queue: a second character in the same frame replaces the first.
 */
#include "Engine/Input/typingdevice.h"

TypingDevice::TypingDevice() : IInputDevice("typing") { InputSinks::Offer(InputSinks::Current().typing, this); }

TypingDevice::~TypingDevice() { InputSinks::Withdraw(InputSinks::Current().typing, this); }

std::int32_t TypingDevice::GetAxisCount() { return 0; }

std::int32_t TypingDevice::GetButtonCount() { return 1; }

std::int32_t TypingDevice::GetAxis(std::int32_t) { return 0; }

// Unlike other devices' buttons, none is -1 and not 0, so a test for nonzero does not tell whether
// something was typed.
std::int32_t TypingDevice::GetButton(std::int32_t) { return lastChar; }

void TypingDevice::NextFrame() { lastChar = -1; }

void TypingDevice::Clear() { lastChar = -1; }

void TypingDevice::Type(std::int32_t character) { lastChar = character; }
