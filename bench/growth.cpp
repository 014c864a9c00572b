// Many small appends to the wide string and the memory stream. The wide string against
// std::u16string, which grows geometrically. The memory stream against a plain buffer
// grown the same way: doubled through realloc when a write passes its end, from nothing,
// so both sides make the same allocations and copy the same bytes (std::vector, which
// always moves to a fresh block, made the stream look many times faster on some runs).
// Both sides keep a digest of the text or bytes of their last timed run, which must be
// the same.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/widestring.h"

#include "ratioreporter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int appendCount = 100000;
constexpr char16_t piece[] = u"abc";
constexpr char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

void OursWideStringAppend(benchmark::State& state)
{
    std::optional<WideString> text;
    for (auto _ : state) {
        text.emplace();
        for (int i = 0; i < appendCount; ++i)
            text->Append(piece);
        benchmark::DoNotOptimize(text->data);
    }
    if (text)
        KeepWork(state, WorkDigest().Add(text->data, sizeof(char16_t) * static_cast<std::size_t>(text->count)));
    state.SetItemsProcessed(state.iterations() * appendCount);
}

void ReferenceU16StringAppend(benchmark::State& state)
{
    std::optional<std::u16string> text;
    for (auto _ : state) {
        text.emplace();
        for (int i = 0; i < appendCount; ++i)
            text->append(piece);
        benchmark::DoNotOptimize(text->data());
    }
    if (text)
        KeepWork(state, WorkDigest().Add(text->data(), sizeof(char16_t) * text->size()));
    state.SetItemsProcessed(state.iterations() * appendCount);
}

void OursMemoryStreamWrite(benchmark::State& state)
{
    std::optional<MemoryStream> stream;
    for (auto _ : state) {
        stream.emplace(FilePath(""), 0, 0, streamReadable | streamWritable);
        for (int i = 0; i < appendCount; ++i)
            stream->Write(bytes, sizeof bytes);
        benchmark::DoNotOptimize(stream->Bytes());
    }
    if (stream)
        KeepWork(state, WorkDigest().Add(stream->Bytes(), static_cast<std::size_t>(stream->GetSize())));
    state.SetItemsProcessed(state.iterations() * appendCount);
}

// Bytes appended to a block that doubles through realloc when a write passes its end;
// a call a write, as the stream's writes are.
class ReallocBuffer {
public:
    ReallocBuffer() = default;
    ReallocBuffer(const ReallocBuffer&) = delete;
    ReallocBuffer& operator=(const ReallocBuffer&) = delete;
    ~ReallocBuffer() { std::free(bytes_); }

    [[gnu::noinline]] void Write(const void* source, std::size_t n)
    {
        if (size_ + n > capacity_) {
            capacity_ = std::max(size_ + n, capacity_ * 2);
            bytes_ = static_cast<char*>(std::realloc(bytes_, capacity_));
            if (!bytes_)
                std::abort();
        }
        std::memcpy(bytes_ + size_, source, n);
        size_ += n;
    }

    const char* Bytes() const { return bytes_; }
    std::size_t Size() const { return size_; }

private:
    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

void ReferenceReallocWrite(benchmark::State& state)
{
    std::optional<ReallocBuffer> stream;
    for (auto _ : state) {
        stream.emplace();
        for (int i = 0; i < appendCount; ++i)
            stream->Write(bytes, sizeof bytes);
        benchmark::DoNotOptimize(stream->Bytes());
    }
    if (stream)
        KeepWork(state, WorkDigest().Add(stream->Bytes(), stream->Size()));
    state.SetItemsProcessed(state.iterations() * appendCount);
}

BENCHMARK(OursWideStringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceU16StringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(OursMemoryStreamWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceReallocWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"OursWideStringAppend", "ReferenceU16StringAppend"},
                                    {"OursMemoryStreamWrite", "ReferenceReallocWrite"}});
}
