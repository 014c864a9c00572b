/*
 * Puts each device into the InputDevicePool for as long as it exists.
 */
#include "Engine/Input/iinputdevice.h"

#include "Engine/Input/inputdevicepool.h"

IInputDevice::IInputDevice(const char* deviceName) : name(deviceName) { InputDevicePool::Instance()->Add(this); }

IInputDevice::~IInputDevice() { InputDevicePool::Instance()->Remove(this); }
