#pragma once
// The puzzles' tables that live for the whole run, built before main and destroyed after
// it returns.
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

// A target of the spiderling puzzle's rounds.
struct SpiderlingTarget {
    float values[8];
};

inline constexpr std::int32_t spiderlingTableCount = 5;

struct PuzzleTables {
    MemObjPoolFixed<SpiderlingTarget> spiderlingTargets[spiderlingTableCount];
};

extern PuzzleTables puzzleTables;
