#pragma once
// Paths reach the port written with '\'; the system wants '/'.
#include <string>

namespace port {

// The path with every '\' turned into '/'.
std::string NativePath(const char* path);

} // namespace port
