/*
 * Trims the caller's pick history and draws an index that the trimmed history does not hold.
 */
#include "Game/core/recentpicks.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::int32_t PickAvoidingRecent(MemPodPool<std::int32_t>& history, std::int32_t count, IRNG& rng)
{
    // Adding 0.5 before truncating rounds the half up: 5 gives 3, 4 gives 2.
    const std::int32_t kept = count == 1 ? 0 : static_cast<std::int32_t>(count / 2.0f + 0.5f);
    if (history.count > kept) {
        const std::int32_t dropped = history.count - kept;
        std::memmove(history.data, history.data + dropped, sizeof(std::int32_t) * static_cast<std::size_t>(kept));
        history.count = kept;
    }
    std::vector<std::int32_t> candidates;
    for (std::int32_t i = 0; i < count; ++i)
        if (std::find(history.data, history.data + history.count, i) == history.data + history.count)
            candidates.push_back(i);
    if (candidates.size() == 1)
        return candidates[0];
    // kept is below count, so at least one candidate remains and the modulo never divides by zero.
    return candidates[rng.NextUInt32() % candidates.size()];
}
