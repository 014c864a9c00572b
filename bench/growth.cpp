// Many small appends to the wide string and the memory stream, against std::u16string and
// std::vector<char>, which grow geometrically. After the timing both sides' appends must
// give the same text and the same bytes.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/widestring.h"

#include "ratioreporter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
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

bool SameResults()
{
    WideString text;
    std::u16string referenceText;
    MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
    std::vector<char> referenceBytes;
    for (int i = 0; i < appendCount; ++i) {
        text.Append(piece);
        referenceText.append(piece);
        stream.Write(bytes, sizeof bytes);
        referenceBytes.insert(referenceBytes.end(), bytes, bytes + sizeof bytes);
    }
    const bool sameText = text.count == static_cast<std::int32_t>(referenceText.size()) &&
                          std::u16string_view(text.data, static_cast<std::size_t>(text.count)) == referenceText;
    const bool sameBytes = stream.GetSize() == static_cast<std::int32_t>(referenceBytes.size()) &&
                           std::memcmp(stream.Bytes(), referenceBytes.data(), referenceBytes.size()) == 0;
    std::printf("%d appends: the same text %s, the same bytes %s\n", appendCount, sameText ? "yes" : "NO",
                sameBytes ? "yes" : "NO");
    return sameText && sameBytes;
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"OursWideStringAppend", "ReferenceU16StringAppend"},
                                    {"OursMemoryStreamWrite", "ReferenceVectorInsert"}},
                                   SameResults);
}
