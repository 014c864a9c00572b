#pragma once
// A source of random numbers. Every conversion draws exactly one 32-bit value.
#include <cstdint>

class IRNG {
public:
    virtual ~IRNG() = default;
    virtual void SeedFromArray(const std::uint32_t* key, std::uint32_t length) = 0;
    virtual void Seed(std::uint32_t seed) = 0;
    // Words of the seed: 1 after Seed.
    virtual std::uint32_t GetKeyLength() const = 0;
    // Writes GetKeyLength() words.
    virtual void GetKey(std::uint32_t* out) const = 0;
    // The single seed; 0 after SeedFromArray.
    virtual std::uint32_t GetSeed() const = 0;
    // 32-bit values drawn since the last seeding.
    virtual std::uint32_t GetDrawCount() const = 0;
    virtual void Discard(std::uint32_t n) = 0;
    // In [a, b], both ends included; callers pass a <= b.
    virtual int RandomRange(int a, int b) = 0;
    virtual std::uint32_t NextUInt32() = 0;
    virtual float RandomFloat(float a, float b) = 0;
    // In [0, 1].
    virtual float NextFloat() = 0;
    virtual double RandomDouble(double a, double b) = 0;
    // In [0, 1].
    virtual double NextDouble() = 0;
    // Seeds again from the stored seed or key: the sequence starts over.
    virtual void Reseed() = 0;
};
