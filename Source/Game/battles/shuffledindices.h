#pragma once
// Orders drawn for the enchantress battles' orbs and symbols.
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

// 0, 1, ..., n - 1 in an order drawn from the global generator in five passes.
MemPodPool<std::int32_t> ShuffledIndices(std::int32_t n);
