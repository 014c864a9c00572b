/*
 * A stream over memory that works either on its own growing buffer or on a block handed in by the
 * caller. Both kinds share one position and size; Read stops at the size, while Write extends it
 * only for the stream's own buffer. Seek may leave the position past the end, and a later Write
 * then fills the gap with zeros if the buffer is its own. End positions are worked out in 64 bits
 * so that sums cannot overflow before they are clamped.
 */
#include "Strevan/Common/memorystream.h"

#include "Strevan/Common/exception.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* memoryStreamSource = "Source/Strevan/Common/memorystream";
}

MemoryStream::MemoryStream(const FilePath& name, std::int32_t initialCapacity, std::int32_t maxSize, std::int32_t mode)
    : IOStreamBase(name, mode), maxSize(maxSize), buffer(initialCapacity > 0 ? initialCapacity : 0, 0)
{
}

// The bytes are used in place, not copied, so they must outlive the stream. The whole length
// counts as content from the start.
MemoryStream::MemoryStream(void* bytes, std::int32_t length, std::int32_t mode)
    : IOStreamBase(FilePath(""), mode), maxSize(length), size(length), external(static_cast<char*>(bytes))
{
}

std::int32_t MemoryStream::Read(void* target, std::int32_t n)
{
    if (n <= 0 || position >= size)
        return 0;
    n = static_cast<std::int32_t>(std::min<std::int64_t>(n, size - position));
    std::memcpy(target, Bytes() + position, static_cast<std::size_t>(n));
    position += n;
    return n;
}

std::int32_t MemoryStream::Write(const void* source, std::int32_t n)
{
    if (n <= 0)
        return 0;
    if (external) {
        // Negative when the position is past the end; the check below then returns 0.
        n = static_cast<std::int32_t>(std::min<std::int64_t>(n, std::int64_t{size} - position));
    } else {
        std::int64_t end = std::min<std::int64_t>(std::int64_t{position} + n, INT32_MAX);
        if (maxSize > 0 && end > maxSize)
            end = maxSize;
        MakeRoomFor(end);
        n = static_cast<std::int32_t>(end - position);
        // Size 10, position 20 and 4 bytes to write: bytes 10 to 19 are cleared and the size
        // becomes 24.
        if (n > 0 && position > size)
            std::memset(buffer.data + size, 0, static_cast<std::size_t>(position - size));
    }
    if (n <= 0)
        return 0;
    std::memcpy(Bytes() + position, source, static_cast<std::size_t>(n));
    position += n;
    if (!external && size < position)
        size = position;
    return n;
}

void MemoryStream::Reserve(std::int32_t end)
{
    // Only storage is set aside; size and position stay as they are.
    if (!external)
        buffer.Reserve(maxSize > 0 ? std::min(end, maxSize) : end);
}

void MemoryStream::MakeRoomFor(std::int64_t end)
{
    if (buffer.capacity >= end)
        return;
    // Doubling keeps many small writes linear; the maximum still bounds the buffer.
    std::int64_t grown = std::max<std::int64_t>(end, std::int64_t{buffer.capacity} * 2);
    // With capacity 100, end 101 and a maximum of 150, the doubled 200 is held to 150.
    grown = std::min<std::int64_t>(grown, maxSize > 0 ? maxSize : INT32_MAX);
    buffer.Reserve(static_cast<std::int32_t>(grown));
}

std::int32_t MemoryStream::Seek(std::int32_t offset, std::int32_t origin)
{
    std::int64_t target = position;
    switch (origin) {
    case seekFromStart: target = offset; break;
    case seekFromPosition: target = std::int64_t{position} + offset; break;
    case seekFromEnd: target = std::int64_t{size} - offset; break;
    default: break;
    }
    // Held to the int range but not to the size, so a position past the end is kept.
    position = static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, INT32_MAX));
    return position;
}

void MemoryStream::SetSize(std::int32_t n)
{
    // A caller's buffer bounds the size even when its length is 0.
    const bool bounded = maxSize > 0 || external;
    if (n < 0 || (bounded && n > maxSize))
        RaiseError("MemoryStream::SetSize > invalid size", memoryStreamSource, 176);
    if (!external)
        buffer.Reserve(n);
    // Clears the added range, which may still hold bytes from before an earlier shrink.
    if (n > size)
        std::memset(Bytes() + size, 0, static_cast<std::size_t>(n - size));
    size = n;
    if (position > n)
        position = n;
}
