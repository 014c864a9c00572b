#pragma once
// Whether the current profile has seen or done an objective.
#include <cstdint>

// False for an index below 0 (no objective).
bool IsObjectiveStateSet(std::int32_t objective);
