#pragma once
// The enchantress battles' saved bytes: 4-byte little-endian integers in a memory stream
// kept under the action's scene name.
#include "Strevan/Common/memorystream.h"

#include <cstdint>

MemoryStream ProgressStream();
void WriteInt32(MemoryStream& stream, std::int32_t value);
// Up to 4 bytes as the value's low-order bytes; the bytes not there stay as they were.
void ReadInt32(MemoryStream& stream, std::int32_t& value);
