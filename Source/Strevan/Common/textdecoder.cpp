#include "Strevan/Common/textdecoder.h"

#include "Strevan/Common/memorystream.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "units are written as they lie in memory");

namespace {

constexpr std::int32_t chunkSize = 4096;
constexpr char16_t replacementUnit = 0xFFFD;

// Where the decoded units go: a buffer written to the destination, or, for a memory
// stream that has room behind its position, straight into its bytes.
class UnitSink {
public:
    explicit UnitSink(IIOStream& destination, MemoryStream* memory = nullptr) : destination_(destination), memory_(memory) {}

    // Room for n units, to be followed by Commit.
    char16_t* Room(std::int32_t n)
    {
        direct_ = memory_ && HasRoom(2 * n);
        return direct_ ? reinterpret_cast<char16_t*>(memory_->Bytes() + memory_->position) : buffer_;
    }

    void Commit(std::int32_t n)
    {
        const std::int32_t bytes = 2 * n;
        if (!direct_) {
            destination_.Write(buffer_, bytes);
            return;
        }
        memory_->position += bytes;
        memory_->size = std::max(memory_->size, memory_->position);
    }

    static constexpr std::int32_t capacity = chunkSize + 3;

private:
    IIOStream& destination_;
    MemoryStream* memory_;
    bool direct_ = false;
    char16_t buffer_[capacity];

    // Bytes written there would land where Write puts them: a caller's buffer only up
    // to its length, a growing one only from within its size.
    bool HasRoom(std::int32_t bytes)
    {
        const std::int64_t end = std::int64_t{memory_->position} + bytes;
        if (memory_->external)
            return end <= memory_->size;
        if (memory_->position > memory_->size || end > INT32_MAX || (memory_->maxSize > 0 && end > memory_->maxSize))
            return false;
        memory_->buffer.Reserve(static_cast<std::int32_t>(end));
        return true;
    }
};

// Reads each chunk to where(), then calls convert(n, last); the first short read is the
// last chunk.
template <class Where, class Convert>
void ForEachChunk(IIOStream& source, Where where, Convert convert)
{
    std::int32_t n = 0;
    do {
        n = source.Read(where(), chunkSize);
        if (n < 0)
            n = 0;
        convert(n, n < chunkSize);
    } while (n == chunkSize);
}

void CopyLittleEndian(IIOStream& source, UnitSink& sink)
{
    ForEachChunk(source, [&] { return sink.Room(chunkSize / 2); }, [&](std::int32_t n, bool) {
        sink.Commit(n / 2);
    });
}

void SwapBigEndian(IIOStream& source, UnitSink& sink)
{
    std::uint8_t chunk[chunkSize];
    ForEachChunk(source, [&] { return chunk; }, [&](std::int32_t n, bool) {
        char16_t* units = sink.Room(n / 2);
        for (std::int32_t i = 0; i < n / 2; ++i)
            units[i] = static_cast<char16_t>(chunk[2 * i] << 8 | chunk[2 * i + 1]);
        sink.Commit(n / 2);
    });
}

void WidenBytes(const std::uint8_t* bytes, std::int32_t n, char16_t* units)
{
    for (std::int32_t i = 0; i < n; ++i)
        units[i] = bytes[i];
}

void WidenEachByte(IIOStream& source, UnitSink& sink, const std::uint8_t (&head)[2])
{
    WidenBytes(head, 2, sink.Room(2));
    sink.Commit(2);
    std::uint8_t chunk[chunkSize];
    ForEachChunk(source, [&] { return chunk; }, [&](std::int32_t n, bool) {
        WidenBytes(chunk, n, sink.Room(n));
        sink.Commit(n);
    });
}

// The bytes a UTF-8 lead byte needs after it, with the range its first follower must
// lie in (which rules out overlong forms, surrogates and values above U+10FFFF).
struct Utf8Lead {
    std::int32_t followers; // 0: not a lead byte of a multi-byte sequence
    std::uint8_t low;
    std::uint8_t high;
    std::uint32_t bits;
};

Utf8Lead ClassifyLead(std::uint8_t b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {1, 0x80, 0xBF, b & 0x1Fu};
    if (b >= 0xE0 && b <= 0xEF)
        return {2, static_cast<std::uint8_t>(b == 0xE0 ? 0xA0 : 0x80), static_cast<std::uint8_t>(b == 0xED ? 0x9F : 0xBF),
                b & 0x0Fu};
    if (b >= 0xF0 && b <= 0xF4)
        return {3, static_cast<std::uint8_t>(b == 0xF0 ? 0x90 : 0x80), static_cast<std::uint8_t>(b == 0xF4 ? 0x8F : 0xBF),
                b & 0x07u};
    return {0, 0, 0, 0};
}

// Decodes bytes[0, n) into units and returns how many units were written. Unless last,
// a sequence cut by the end is left undecoded; *consumed tells where decoding stopped.
std::int32_t DecodeUtf8(const std::uint8_t* bytes, std::int32_t n, bool last, char16_t* units, std::int32_t* consumed)
{
    std::int32_t written = 0;
    std::int32_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Plain ASCII, sixteen bytes at a time.
        if (n - i >= 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            if (_mm_movemask_epi8(sixteen) == 0) {
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(units + written), _mm_unpacklo_epi8(sixteen, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(units + written + 8), _mm_unpackhi_epi8(sixteen, zero));
                written += 16;
                i += 16;
                continue;
            }
        }
#endif
        // Plain ASCII, eight bytes at a time.
        std::uint64_t eight = 0;
        if (n - i >= 8 && (std::memcpy(&eight, bytes + i, 8), (eight & 0x8080808080808080u) == 0)) {
            for (std::int32_t k = 0; k < 8; ++k)
                units[written + k] = bytes[i + k];
            written += 8;
            i += 8;
            continue;
        }
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            units[written++] = b;
            ++i;
            continue;
        }
        const Utf8Lead lead = ClassifyLead(b);
        if (lead.followers > 0 && i + lead.followers >= n && !last)
            break; // completed by the next chunk
        bool valid = lead.followers > 0 && i + lead.followers < n && bytes[i + 1] >= lead.low && bytes[i + 1] <= lead.high;
        for (std::int32_t k = 2; valid && k <= lead.followers; ++k)
            valid = (bytes[i + k] & 0xC0) == 0x80;
        if (!valid) {
            units[written++] = replacementUnit;
            ++i;
            continue;
        }
        std::uint32_t value = lead.bits;
        for (std::int32_t k = 1; k <= lead.followers; ++k)
            value = value << 6 | (bytes[i + k] & 0x3Fu);
        i += lead.followers + 1;
        if (value >= 0x10000) {
            value -= 0x10000;
            units[written++] = static_cast<char16_t>(0xD800 + (value >> 10));
            units[written++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            units[written++] = static_cast<char16_t>(value);
        }
    }
    *consumed = i;
    return written;
}

void DecodeUtf8Stream(IIOStream& source, UnitSink& sink)
{
    constexpr std::int32_t maxCarry = 3; // a cut sequence is at most a lead byte and two followers
    static_assert(UnitSink::capacity >= maxCarry + chunkSize, "a byte gives at most one unit");
    std::uint8_t bytes[maxCarry + chunkSize];
    std::int32_t carried = 0;
    // Each chunk is read right behind the bytes carried over from the last.
    ForEachChunk(source, [&] { return bytes + carried; }, [&](std::int32_t n, bool last) {
        const std::int32_t available = carried + n;
        std::int32_t consumed = 0;
        sink.Commit(DecodeUtf8(bytes, available, last, sink.Room(available), &consumed));
        carried = available - consumed;
        std::memmove(bytes, bytes + consumed, static_cast<std::size_t>(carried));
    });
}

void DecodeText(IIOStream& source, UnitSink& sink)
{
    std::uint8_t head[2] = {0, 0};
    source.Read(head, 2);
    if (head[0] == 0xFF && head[1] == 0xFE) {
        CopyLittleEndian(source, sink);
    } else if (head[0] == 0xFE && head[1] == 0xFF) {
        SwapBigEndian(source, sink);
    } else if (head[0] == 0xEF && head[1] == 0xBB) {
        std::uint8_t third = 0;
        source.Read(&third, 1);
        if (third == 0xBF)
            DecodeUtf8Stream(source, sink);
    } else {
        WidenEachByte(source, sink, head);
    }
}

} // namespace

void DecodeTextStream(IIOStream& source, IIOStream& destination)
{
    UnitSink sink(destination);
    DecodeText(source, sink);
}

void DecodeTextToMemory(IIOStream& source, MemoryStream& destination)
{
    UnitSink sink(destination, &destination);
    DecodeText(source, sink);
}
