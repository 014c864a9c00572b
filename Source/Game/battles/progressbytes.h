#pragma once
// The battles' saved bytes: 4-byte little-endian integers in a memory stream
// kept under the action's scene name.
#include "Strevan/Common/memorystream.h"

#include <cstdint>

class WideString;

MemoryStream ProgressStream();
// The bytes written so far, kept under the scene's name.
void StoreProgress(const WideString& scene, MemoryStream& stream);
// The bytes kept under the scene's name, rewound for reading; false when fewer than 4.
bool RestoreProgress(const WideString& scene, MemoryStream& stream);
void WriteInt32(MemoryStream& stream, std::int32_t value);
// Up to 4 bytes as the value's low-order bytes; the bytes not there stay as they were.
void ReadInt32(MemoryStream& stream, std::int32_t& value);
