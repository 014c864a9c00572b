#pragma once
// What the timed iterations made, kept for the checks after the timing. After its timed
// loop a benchmark keeps what its last iteration made: a digest of the bytes, or an
// amount such as a sum of pixels. The runner (ratioreporter.h) then checks it. Nothing
// made is kept as 0, which never passes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// FNV-1a over bytes, cut to 52 bits so that a double holds it exactly; 0 while nothing
// was added.
class WorkDigest {
public:
    WorkDigest& Add(const void* bytes, std::size_t size)
    {
        const auto* byte = static_cast<const std::uint8_t*>(bytes);
        for (std::size_t k = 0; k < size; ++k)
            hash_ = (hash_ ^ byte[k]) * 0x100000001B3ull;
        added_ = added_ || size > 0;
        return *this;
    }

    template <class T>
        requires std::is_trivially_copyable_v<T>
    WorkDigest& Add(const T& value)
    {
        return Add(&value, sizeof value);
    }

    template <class T>
    WorkDigest& AddAll(const std::vector<T>& values)
    {
        return Add(values.data(), values.size() * sizeof(T));
    }

    double Value() const { return added_ ? static_cast<double>(hash_ >> 12 | 1) : 0; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
    bool added_ = false;
};

// The sum of the colour channels of a picture of 4-byte pixels, pitch bytes a row, the
// fourth byte (alpha) left out: the amount a drawing or decoding keeps.
inline std::uint64_t ColourSum(const std::uint8_t* pixels, int width, int height, std::size_t pitch)
{
    std::uint64_t sum = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x)
            sum += row[4 * x] + row[4 * x + 1] + row[4 * x + 2];
    }
    return sum;
}

// The counter that carries the kept work to the runner, which hides it.
inline constexpr char keptWorkCounter[] = "kept work";

inline void KeepWork(benchmark::State& state, double work) { state.counters[keptWorkCounter] = work; }

inline void KeepWork(benchmark::State& state, const WorkDigest& digest) { KeepWork(state, digest.Value()); }

// What a benchmark without another side doing the same work must have kept.
struct ExpectedWork {
    std::string benchmark; // as the ratio table names it
    double work;
    double tolerance = 0; // relative
};
