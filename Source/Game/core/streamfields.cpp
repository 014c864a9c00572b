/*
 * Writes and reads fields in a fixed byte layout that does not depend on the machine's byte order
 * for numbers. The reader compares each need with the bytes left and remembers the first failure:
 * from then on it takes nothing more from the stream, and its number and flag reads give zero or
 * false.
 */
#include "Game/core/streamfields.h"

#include "Strevan/Common/widestringio.h"

#include <cstring>

namespace {
std::uint32_t FloatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

void FieldWriter::Int32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    stream_.Write(bytes, 4);
}

void FieldWriter::Float(float value)
{
    Int32(static_cast<std::int32_t>(FloatBits(value)));
}

void FieldWriter::Flag(bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    stream_.Write(&byte, 1);
}

void FieldWriter::Text(const WideString& text)
{
    // The count is in UTF-16 units, so the reader expects twice as many bytes after it.
    Int32(text.count);
    WriteWideString(stream_, text);
}

void FieldWriter::Bytes(const void* bytes, std::int32_t n)
{
    if (n > 0)
        stream_.Write(bytes, n);
}

std::int64_t FieldReader::BytesLeft() const
{
    const std::int64_t left = std::int64_t{stream_.GetSize()} - stream_.GetPosition();
    return left > 0 ? left : 0;
}

bool FieldReader::Take(std::int64_t n)
{
    if (!failed_ && n > BytesLeft())
        failed_ = true;
    return !failed_;
}

std::int32_t FieldReader::Int32()
{
    std::uint8_t bytes[4];
    if (!Take(4) || stream_.Read(bytes, 4) != 4) {
        failed_ = true;
        return 0;
    }
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8
                                     | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

float FieldReader::Float()
{
    const auto bits = static_cast<std::uint32_t>(Int32());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool FieldReader::Flag()
{
    std::uint8_t byte = 0;
    if (!Take(1) || stream_.Read(&byte, 1) != 1) {
        failed_ = true;
        return false;
    }
    return byte != 0;
}

void FieldReader::Text(WideString& text)
{
    text.Assign(u"");
    const std::int32_t count = Int32();
    // Widened to 64 bits before doubling, so a huge stored count fails the check instead of
    // overflowing. A count of zero or less leaves the text empty without marking a failure.
    if (count <= 0 || !Take(std::int64_t{count} * 2))
        return;
    if (ReadWideString(stream_, text, count) != count * 2) {
        failed_ = true;
        text.Assign(u"");
    }
}

void FieldReader::Bytes(void* bytes, std::int32_t n)
{
    if (n > 0 && (!Take(n) || stream_.Read(bytes, n) != n))
        failed_ = true;
}

std::int32_t FieldReader::Count(std::int32_t bytesEach)
{
    const std::int32_t count = Int32();
    // Only checks that the elements could fit and takes none of them: 1000 elements of 84 bytes
    // with 500 bytes left fail and give 0. Zero and negative counts come back as read.
    if (count > 0 && !Take(std::int64_t{count} * bytesEach))
        return 0;
    return count;
}
