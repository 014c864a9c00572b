#pragma once
// How far a story action has come: the interactions of its scene already complete.
#include <cstdint>
#include <limits>

class IAction;

// Of the action's first `first` interactions (all by default), those complete.
std::int32_t CountCompleteActs(const IAction& action,
                               std::int32_t first = std::numeric_limits<std::int32_t>::max());
