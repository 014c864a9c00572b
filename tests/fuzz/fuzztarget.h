#pragma once
// A fuzz target: FUZZ_TARGET(name) { ... data, size ... }. In a fuzz build
// (STREVAN_LIBFUZZER) it is libFuzzer's entry point; in the normal build it is one of the
// targets whose checked-in corpus (tests/fuzz/corpus/<name>) the replay test runs, so an
// input that once found a fault keeps being tried.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;
using TargetFunction = void (*)(Bytes input);

bool RegisterTarget(const char* name, TargetFunction function);

struct RegisteredTarget {
    const char* name;
    TargetFunction function;
};
// In the order they registered.
const std::vector<RegisteredTarget>& RegisteredTargets();

// Runs body. A structured raise whose message is one of `documented` (a damage the game
// reports by raising) ends the body quietly; every other raise goes on and ends the
// process, which the fuzzer and the replay count as a finding.
void WithDocumentedRaises(std::initializer_list<std::string_view> documented, const std::function<void()>& body);

// Ends the process with the message when a property of the target does not hold.
void Require(bool holds, const char* what);

} // namespace fuzz

#ifdef STREVAN_LIBFUZZER
#define FUZZ_TARGET(name)                                                                        \
    static void FuzzOne(fuzz::Bytes input);                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)            \
    {                                                                                            \
        FuzzOne(fuzz::Bytes(data, size));                                                        \
        return 0;                                                                                \
    }                                                                                            \
    static void FuzzOne(fuzz::Bytes input)
#else
#define FUZZ_TARGET(name)                                                                        \
    static void FuzzOne_##name(fuzz::Bytes input);                                               \
    [[maybe_unused]] static const bool registered_##name = fuzz::RegisterTarget(#name, FuzzOne_##name); \
    static void FuzzOne_##name(fuzz::Bytes input)
#endif
