#include "support/main/processreset.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Made on first use: the steps register while the static objects are built.
std::vector<std::pair<int, void (*)()>>& RegisteredSteps()
{
    static std::vector<std::pair<int, void (*)()>> steps;
    return steps;
}
} // namespace

ProcessReset::ProcessReset(int layer, void (*step)())
{
    auto& steps = RegisteredSteps();
    steps.emplace_back(layer, step);
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
}

void ResetProcessState()
{
    for (const auto& [layer, step] : RegisteredSteps())
        step();
}
