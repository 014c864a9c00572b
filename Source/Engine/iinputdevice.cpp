/*
 * Ties a device's membership of the shared InputDevicePool to its own lifetime.
 */
#include "Engine/iinputdevice.h"

#include "Engine/inputdevicepool.h"

IInputDevice::IInputDevice(const char* deviceName) : name(deviceName) { InputDevicePool::Instance()->Add(this); }

IInputDevice::~IInputDevice() { InputDevicePool::Instance()->Remove(this); }
