// The hash map (4096 buckets, path-like UTF-16 keys) against std::unordered_map. Both
// sides keep how many keys their last timed filling holds, or how many of the keys their
// last timed lookups found, which must be the same: every key, once.
#include "Strevan/Common/hashmap.h"

#include "ratioreporter.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Each count is both a benchmark argument and part of the names main pairs up, so the
// registrations and main must go on using the same array.
const std::int64_t keyCounts[] = {10000, 30000, 100000};

// The same keys in the same order in each side's own string type, so that no conversion falls
// inside a timed loop.
struct Keys {
    std::vector<std::u16string> texts;
    std::vector<WideString> strings;
};

// "/Scenes/Room<i>/Objects/Item<j>", as the XML path index sees them.
const Keys& PathKeys(std::int64_t n)
{
    // Kept for the whole run, so each count is built once and both sides read the same keys.
    // Adding another count leaves earlier returned references valid, because unordered_map does
    // not move its elements when it rehashes.
    static std::unordered_map<std::int64_t, Keys> made;
    Keys& keys = made[n];
    if (keys.texts.empty()) {
        keys.strings.reserve(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) {
            // i = 12345 gives "/Scenes/Room123/Objects/Item45". Quotient and remainder together
            // fix i, so no key repeats and a full map holds exactly n entries.
            const std::string path = "/Scenes/Room" + std::to_string(i / 100) + "/Objects/Item" + std::to_string(i % 100);
            // Widens char by char, which is enough because the path is pure ASCII.
            keys.texts.emplace_back(path.begin(), path.end());
            keys.strings.emplace_back(keys.texts.back().c_str());
        }
    }
    return keys;
}

using OursMap = HashMap<WideString, void*>;
using ReferenceMap = std::unordered_map<std::u16string, void*>;

void OursSet(benchmark::State& state)
{
    const Keys& keys = PathKeys(state.range(0));
    std::int32_t held = 0;
    for (auto _ : state) {
        // Building the map is kept out of the time; only the insertions count.
        state.PauseTiming();
        auto map = std::make_unique<OursMap>(4096);
        state.ResumeTiming();
        for (const WideString& key : keys.strings)
            map->Set(key, nullptr);
        benchmark::DoNotOptimize(map->entryCount);
        state.PauseTiming();
        // Must be read before the reset below destroys the map.
        held = map->entryCount;
        // Destroyed here while the clock is stopped; left to the end of the scope, the freeing of
        // all entries would be timed.
        map.reset();
        state.ResumeTiming();
    }
    KeepWork(state, held);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReferenceSet(benchmark::State& state)
{
    const Keys& keys = PathKeys(state.range(0));
    std::size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Starts with the default bucket count, so the rehashing as it grows is part of the timed
        // filling.
        auto map = std::make_unique<ReferenceMap>();
        state.ResumeTiming();
        for (const std::u16string& key : keys.texts)
            (*map)[key] = nullptr;
        benchmark::DoNotOptimize(map->size());
        state.PauseTiming();
        held = map->size();
        map.reset();
        state.ResumeTiming();
    }
    KeepWork(state, static_cast<double>(held));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void OursFind(benchmark::State& state)
{
    const Keys& keys = PathKeys(state.range(0));
    OursMap map(4096);
    for (const WideString& key : keys.strings)
        map.Set(key, nullptr);
    std::int64_t found = 0;
    for (auto _ : state) {
        // Starts again each pass, so the kept number is one pass's hits (n when every key is
        // found), whatever the iteration count.
        found = 0;
        // Looks keys up in the order they were inserted, and all of them are present, so misses
        // are not measured. Find gives -1 for a missing key.
        for (const WideString& key : keys.strings)
            found += map.Find(key) != -1;
        benchmark::DoNotOptimize(found);
    }
    KeepWork(state, static_cast<double>(found));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReferenceFind(benchmark::State& state)
{
    const Keys& keys = PathKeys(state.range(0));
    ReferenceMap map;
    for (const std::u16string& key : keys.texts)
        map[key] = nullptr;
    std::int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::u16string& key : keys.texts)
            found += map.find(key) != map.end();
        benchmark::DoNotOptimize(found);
    }
    KeepWork(state, static_cast<double>(found));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Arg adds "/" and the count to the reported name, as in "OursSet/10000".
BENCHMARK(OursSet)->Arg(keyCounts[0])->Arg(keyCounts[1])->Arg(keyCounts[2])->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceSet)->Arg(keyCounts[0])->Arg(keyCounts[1])->Arg(keyCounts[2])->Unit(benchmark::kMillisecond);
BENCHMARK(OursFind)->Arg(keyCounts[0])->Arg(keyCounts[1])->Arg(keyCounts[2])->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceFind)->Arg(keyCounts[0])->Arg(keyCounts[1])->Arg(keyCounts[2])->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Six pairs, such as "OursSet/10000" with "ReferenceSet/10000". The names are put together
    // from text, so renaming a benchmark function means changing them here too.
    std::vector<BenchmarkPair> pairs;
    for (const char* operation : {"Set", "Find"})
        for (std::int64_t n : keyCounts)
            pairs.push_back({std::string("Ours") + operation + "/" + std::to_string(n),
                             std::string("Reference") + operation + "/" + std::to_string(n)});
    return RunBenchmarksWithRatios(argc, argv, pairs);
}
