#pragma once
// The registry of input devices by name. It does not own them.
#include "Strevan/Common/criticalsection.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/singleton.h"

class IInputDevice;
class KeyboardDevice;
class MouseDevice;
class TypingDevice;

class InputDevicePool : public Singleton<InputDevicePool> {
public:
    // Appends the device unless it is listed already.
    void Add(IInputDevice* device);
    void Remove(IInputDevice* device);
    // The first device whose name matches ignoring case; null when none.
    IInputDevice* GetDevice(const char* name);
    // The devices named "mouse", "keyboard" and "typing"; null when none is built.
    MouseDevice* GetMouse();
    KeyboardDevice* GetKeyboard();
    TypingDevice* GetTyping();

private:
    // The node holding the device, or -1.
    std::int32_t Find(IInputDevice* device) const;

    MemObjList<IInputDevice*> devices;
    CriticalSection lock;
};
