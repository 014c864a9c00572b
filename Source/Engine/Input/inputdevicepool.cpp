/*
 * Keeps a linked list of device pointers that devices join and leave as they are built and
 * destroyed. Lookups walk it from the head, so of two devices with one name the earlier is found.
 */
#include "Engine/Input/inputdevicepool.h"

#include "Engine/Input/iinputdevice.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Input/typingdevice.h"

#include <strings.h>

void InputDevicePool::Add(IInputDevice* device)
{
    CriticalSection::Guard guard(lock);
    if (Find(device) == -1)
        devices.PushBack(device);
}

void InputDevicePool::Remove(IInputDevice* device)
{
    CriticalSection::Guard guard(lock);
    const std::int32_t node = Find(device);
    if (node != -1)
        devices.Remove(node);
}

IInputDevice* InputDevicePool::GetDevice(const char* name)
{
    CriticalSection::Guard guard(lock);
    for (std::int32_t i = devices.head; i != -1; i = devices.node(i).next) {
        IInputDevice* device = devices[i];
        if (strcasecmp(device->name, name) == 0)
            return device;
    }
    return nullptr;
}

MouseDevice* InputDevicePool::GetMouse() { return static_cast<MouseDevice*>(GetDevice("mouse")); }

// The cast goes by the name alone: a device named "keyboard" must be a KeyboardDevice.
KeyboardDevice* InputDevicePool::GetKeyboard() { return static_cast<KeyboardDevice*>(GetDevice("keyboard")); }

TypingDevice* InputDevicePool::GetTyping() { return static_cast<TypingDevice*>(GetDevice("typing")); }

// Takes no lock itself; Add and Remove hold it across the search and the change.
std::int32_t InputDevicePool::Find(IInputDevice* device) const
{
    for (std::int32_t i = devices.head; i != -1; i = devices.node(i).next) {
        if (devices[i] == device)
            return i;
    }
    return -1;
}
