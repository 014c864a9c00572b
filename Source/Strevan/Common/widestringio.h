#pragma once
// Moving a WideString through a byte stream as UTF-16LE units, without terminator or
// length: length prefixes, where a format has them, are the caller's.
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

// Reads n units into target; n is capped by the bytes left in the stream, and after a
// short read the count is the units read. Returns the bytes read (callers compare it
// with 2n); n < 1 returns 0 and leaves target unchanged.
std::int32_t ReadWideString(IIOStream& stream, WideString& target, std::int32_t n);

// Writes count * 2 bytes; returns the stream's result, or the count when it is <= 0.
std::int32_t WriteWideString(IIOStream& stream, const WideString& source);
