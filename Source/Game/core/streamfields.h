#pragma once
// Fields of the saved progress, written and read one by one: 32-bit little-endian
// integers and floats, one-byte flags, and texts as an int32 count of UTF-16 units
// followed by the units.
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class FieldWriter {
public:
    explicit FieldWriter(IIOStream& stream) : stream_(stream) {}

    void Int32(std::int32_t value);
    void Float(float value);
    void Flag(bool value);
    void Text(const WideString& text);
    void Bytes(const void* bytes, std::int32_t n);

private:
    IIOStream& stream_;
};

// Every read is checked against the bytes left in the stream. The first one that does
// not fit fails the reader; from then on every read gives 0, false or an empty text.
class FieldReader {
public:
    explicit FieldReader(IIOStream& stream) : stream_(stream) {}

    std::int32_t Int32();
    float Float();
    bool Flag();
    // A count of 0 or below is an empty text with nothing behind it.
    void Text(WideString& text);
    void Bytes(void* bytes, std::int32_t n);
    // A count of elements that take at least bytesEach bytes each. A negative count
    // stands (its loop runs no times); one that cannot fit fails the reader and gives 0.
    std::int32_t Count(std::int32_t bytesEach);

    bool Failed() const { return failed_; }
    // Fails the reader for a value it read that cannot be right.
    void Fail() { failed_ = true; }

private:
    IIOStream& stream_;
    bool failed_ = false;

    std::int64_t BytesLeft() const;
    // Fails the reader unless n bytes are left.
    bool Take(std::int64_t n);
};
