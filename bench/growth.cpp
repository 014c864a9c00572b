// Many small appends: the string and the memory stream reserve exactly what each one
// needs, so every append reallocates. Measured against std::u16string and
// std::vector<char>, which grow geometrically.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/widestring.h"

#include "ratioreporter.h"

#include <string>
#include <vector>

namespace {

constexpr int appendCount = 100000;
constexpr char16_t piece[] = u"abc";
constexpr char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

void OursWideStringAppend(benchmark::State& state)
{
    for (auto _ : state) {
        WideString text;
        for (int i = 0; i < appendCount; ++i)
            text.Append(piece);
        benchmark::DoNotOptimize(text.data);
    }
    state.SetItemsProcessed(state.iterations() * appendCount);
}

void ReferenceU16StringAppend(benchmark::State& state)
{
    for (auto _ : state) {
        std::u16string text;
        for (int i = 0; i < appendCount; ++i)
            text.append(piece);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * appendCount);
}

void OursMemoryStreamWrite(benchmark::State& state)
{
    for (auto _ : state) {
        MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
        for (int i = 0; i < appendCount; ++i)
            stream.Write(bytes, sizeof bytes);
        benchmark::DoNotOptimize(stream.Bytes());
    }
    state.SetItemsProcessed(state.iterations() * appendCount);
}

void ReferenceVectorInsert(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<char> stream;
        for (int i = 0; i < appendCount; ++i)
            stream.insert(stream.end(), bytes, bytes + sizeof bytes);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetItemsProcessed(state.iterations() * appendCount);
}

BENCHMARK(OursWideStringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceU16StringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(OursMemoryStreamWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceVectorInsert)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"OursWideStringAppend", "ReferenceU16StringAppend"},
                                    {"OursMemoryStreamWrite", "ReferenceVectorInsert"}});
}
