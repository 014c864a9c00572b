#pragma once
// Seeds of the generators that particle emitters and position generators own:
// timeGetTime() plus a process-wide counter of each kind.
#include <cstdint>

// The emitters' counter starts at 10000, the position generators' at 0; each call
// takes the next value.
std::uint32_t NextEmitterSeed();
std::uint32_t NextGeneratorSeed();

// Test aid: while fixed, every seed handed out is the given value, so one seed gives
// the same particles on every run. The counters keep counting.
struct ParticleSeedHook {
    static void Fix(std::uint32_t seed);
    static void Release();
};
