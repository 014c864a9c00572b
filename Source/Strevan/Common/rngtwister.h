#pragma once
// The 32-bit Mersenne Twister MT19937 with its published seeding (init_genrand,
// init_by_array) and tempering. A generator that was never seeded draws only zeros.
#include "Strevan/Common/irng.h"

#include <cstdint>
#include <vector>

// The draw as a fraction: draw × 2^-32 rounded to single precision (the 128 largest
// draws give 1.0), and draw / (2^32 - 1).
float DrawToFloat(std::uint32_t draw);
double DrawToDouble(std::uint32_t draw);

class RNGTwister : public IRNG {
public:
    static constexpr std::uint32_t stateSize = 624;

    std::uint32_t drawCount = 0;
    std::uint32_t seed = 0;
    std::vector<std::uint32_t> key; // a copy of the seed array; empty after Seed
    std::uint32_t keyLength = 0;
    std::uint32_t state[stateSize] = {};
    std::uint32_t index = 0; // next state word to temper; stateSize: regenerate first
    bool statePending = false; // Seed fills the state words at the first draw
    std::uint32_t mag01[2] = {0, 0x9908B0DF};

    // Unseeded; constant, so a static generator is ready before any constructor runs.
    constexpr RNGTwister() = default;

    // An empty key raises.
    void SeedFromArray(const std::uint32_t* seedKey, std::uint32_t length) override;
    void Seed(std::uint32_t value) override;
    std::uint32_t GetKeyLength() const override { return keyLength; }
    void GetKey(std::uint32_t* out) const override;
    std::uint32_t GetSeed() const override { return seed; }
    std::uint32_t GetDrawCount() const override { return drawCount; }
    void Discard(std::uint32_t n) override;
    // a when a == b, without a draw; a plain draw over the whole int range; else
    // a + draw mod (b - a + 1).
    int RandomRange(int a, int b) override;
    std::uint32_t NextUInt32() override;
    float RandomFloat(float a, float b) override;
    float NextFloat() override { return DrawToFloat(NextUInt32()); }
    double RandomDouble(double a, double b) override;
    double NextDouble() override { return DrawToDouble(NextUInt32()); }
    void Reseed() override;
    // Takes the other generator's state words and position, so both draw alike from here.
    void CopyFrom(const RNGTwister& other);

private:
    void InitFromSeed(std::uint32_t value);
    void InitFromKey();
    void Regenerate();
};

// The game's generator, seeded at start-up.
extern constinit RNGTwister globalRng;
