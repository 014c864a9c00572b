#pragma once
// Random picks that avoid what was picked recently: of n choices, the newest half
// (rounded half up; none when there is only one choice) stay out of the next pick.
#include "Strevan/Common/irng.h"
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

// Shortens history (oldest first) to the newest entries that are kept out, then picks
// one of the other indices in [0, count): the only one without a draw, else by
// NextUInt32 modulo their number. count must be at least 1. The pick is not recorded:
// callers append it once it is really used.
std::int32_t PickAvoidingRecent(MemPodPool<std::int32_t>& history, std::int32_t count, IRNG& rng);
