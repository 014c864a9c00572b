#pragma once
// Paths read from data files name files below a base folder and must stay there.
#include <string_view>

// True for a path with a ".." part, a leading '/' or '\', or a ':'.
bool LeavesFolder(std::string_view path);
