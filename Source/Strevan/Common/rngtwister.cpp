/*
 * Draws pseudo-random numbers from a block of state words that is renewed as a whole once used up.
 * Seeding keeps the seed or key and passes through Reseed, which can thus restart the same
 * sequence later. Integer, float and double draws all go through NextUInt32, so each one advances
 * the same position and draw count.
 */
#include "Strevan/Common/rngtwister.h"

#include "Strevan/Common/exception.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* rngTwisterSource = "Source/Strevan/Common/rngtwister";
constexpr std::uint32_t shift = 397; // M of MT19937
constexpr std::uint32_t upperMask = 0x80000000;
constexpr std::uint32_t lowerMask = 0x7FFFFFFF;

std::uint32_t Temper(std::uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680;
    y ^= (y << 15) & 0xEFC60000;
    y ^= y >> 18;
    return y;
}

} // namespace

constinit RNGTwister globalRng;

float DrawToFloat(std::uint32_t draw) { return static_cast<float>(draw * (1.0 / 4294967296.0)); }

double DrawToDouble(std::uint32_t draw) { return draw / 4294967295.0; }

void RNGTwister::SeedFromArray(const std::uint32_t* seedKey, std::uint32_t length)
{
    if (length == 0)
        RaiseError("RNGTwister::SeedFromArray > empty key", rngTwisterSource, __LINE__);
    seed = 0;
    key.assign(seedKey, seedKey + length);
    keyLength = length;
    Reseed();
}

void RNGTwister::Seed(std::uint32_t value)
{
    key.clear();
    seed = value;
    keyLength = 1;
    Reseed();
}

// Writes keyLength words, for which out needs room; after Seed that is the seed alone.
void RNGTwister::GetKey(std::uint32_t* out) const
{
    for (std::uint32_t i = 0; i < keyLength; ++i)
        out[i] = key.empty() ? seed : key[i];
}

void RNGTwister::Reseed()
{
    drawCount = 0;
    if (key.empty()) {
        // Many generators are seeded and never drawn from: the state waits for a draw.
        statePending = true;
        // Sends the next draw into the refill branch, where the pending state is filled first.
        index = stateSize;
    } else
        InitFromKey();
}

void RNGTwister::InitFromSeed(std::uint32_t value)
{
    state[0] = value;
    for (std::uint32_t i = 1; i < stateSize; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    index = stateSize;
    statePending = false;
}

void RNGTwister::InitFromKey()
{
    // Also clears a pending fill left by Seed, which would otherwise overwrite the keyed state at
    // the first draw.
    InitFromSeed(19650218);
    const auto length = static_cast<std::uint32_t>(key.size());
    std::uint32_t i = 1;
    std::uint32_t j = 0;
    // Takes the larger of the two lengths, so a key longer than the state is still used to its
    // last word.
    for (std::uint32_t k = stateSize > length ? stateSize : length; k > 0; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1664525u)) + key[j] + j;
        if (++i >= stateSize) {
            // Word 0 takes the last word, so that state[i - 1] continues the chain when i restarts
            // at 1.
            state[0] = state[stateSize - 1];
            i = 1;
        }
        if (++j >= length)
            j = 0;
    }
    for (std::uint32_t k = stateSize - 1; k > 0; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1566083941u)) - i;
        if (++i >= stateSize) {
            state[0] = state[stateSize - 1];
            i = 1;
        }
    }
    // A set top bit keeps the state from being all zero, from which only zeros would follow.
    state[0] = 0x80000000;
}

void RNGTwister::Regenerate()
{
    auto next = [this](std::uint32_t current, std::uint32_t following, std::uint32_t distant) {
        const std::uint32_t y = (state[current] & upperMask) | (state[following] & lowerMask);
        state[current] = state[distant] ^ (y >> 1) ^ mag01[y & 1];
    };
    std::uint32_t k = 0;
    for (; k < stateSize - shift; ++k)
        next(k, k + 1, k + shift);
    // From word 227 on, the distant word wraps round to word 0 and on, already renewed in this
    // pass.
    for (; k < stateSize - 1; ++k)
        next(k, k + 1, k + shift - stateSize);
    next(stateSize - 1, 0, shift - 1);
    index = 0;
}

std::uint32_t RNGTwister::NextUInt32()
{
    ++drawCount;
    if (index >= stateSize) {
        if (statePending)
            InitFromSeed(seed);
        Regenerate();
    }
    return Temper(state[index++]);
}

void RNGTwister::CopyFrom(const RNGTwister& other)
{
    // The other generator stays pending; its fill is done here instead. This one's own seed, key
    // and draw count remain, so Reseed returns to its own sequence.
    if (other.statePending) {
        InitFromSeed(other.seed);
        return;
    }
    std::copy(std::begin(other.state), std::end(other.state), std::begin(state));
    index = other.index;
    statePending = false;
}

void RNGTwister::Discard(std::uint32_t n)
{
    for (; n > 0; --n)
        NextUInt32();
}

int RNGTwister::RandomRange(int a, int b)
{
    // Unsigned, so a wide range cannot overflow: -2 to 3 gives span 5, and a draw mod 6 added to
    // -2 lands in -2..3.
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
    if (span == 0)
        return a;
    // Here span + 1 would wrap to 0 and the remainder would divide by zero.
    if (span == 0xFFFFFFFF)
        return static_cast<int>(NextUInt32());
    return static_cast<int>(static_cast<std::uint32_t>(a) + NextUInt32() % (span + 1));
}

float RNGTwister::RandomFloat(float a, float b)
{
    // Computed in double so that b - a does not overflow a float; b itself can come out, as
    // NextFloat reaches 1.0.
    return static_cast<float>(a + static_cast<double>(NextFloat()) * (static_cast<double>(b) - a));
}

double RNGTwister::RandomDouble(double a, double b) { return a + NextDouble() * (b - a); }
