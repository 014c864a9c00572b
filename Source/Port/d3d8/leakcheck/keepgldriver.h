#pragma once
// Keeps the GL driver and the EGL libraries that load it in memory until exit
// (keepgldriver.cpp says why).
#include <string>

namespace port::leakcheck {

// Where Mesa loads the DRI driver file from: the first folder of driversPath (a
// colon-separated list, as LIBGL_DRIVERS_PATH gives it, which Mesa then searches alone)
// that holds it; without such a list, the "dri" folder in mesaFolder (Mesa's own library
// folder, empty when unknown). Empty when the driver is in none of them.
std::string FindGlDriver(const char* driverFile, const char* driversPath, const std::string& mesaFolder);

// Loads the driver found as FindGlDriver finds it, for the rest of the program. When it
// cannot, one line on stderr names the driver and why; false then.
bool KeepGlDriverLoaded(const char* driverFile, const char* driversPath, const std::string& mesaFolder);

} // namespace port::leakcheck
