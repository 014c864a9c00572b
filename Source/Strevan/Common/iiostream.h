#pragma once
// A byte stream: memory, file or pack entry. Positions, sizes and counts are 32-bit
// signed byte counts.
#include <cstdint>

// Mode bits of a stream.
inline constexpr std::int32_t streamReadable = 1;
inline constexpr std::int32_t streamWritable = 2;

// Seek origins.
inline constexpr std::int32_t seekFromStart = 1;
inline constexpr std::int32_t seekFromPosition = 2;
inline constexpr std::int32_t seekFromEnd = 3; // the offset counts back from the end

class IIOStream {
public:
    virtual ~IIOStream() = default;
    // The full path text of the stream's name.
    virtual const char* GetName() const = 0;
    // Copies up to n bytes from the position and advances; returns the bytes read.
    virtual std::int32_t Read(void* buffer, std::int32_t n) = 0;
    // Writes up to n bytes at the position and advances; returns the bytes written.
    virtual std::int32_t Write(const void* buffer, std::int32_t n) = 0;
    // Returns the new position.
    virtual std::int32_t Seek(std::int32_t offset, std::int32_t origin) = 0;
    virtual std::int32_t GetPosition() const = 0;
    virtual std::int32_t GetSize() const = 0;
    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual bool IsOpen() const = 0;
    // The position is at or past the size.
    virtual bool IsEnd() const = 0;
};
