/*
 * Sizes a string from the stream's length, rewinds, fills it in one read and cuts it to the count
 * read.
 */
#pragma once
// Everything a stream holds, from its start.
#include "Strevan/Common/iiostream.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string ReadAll(IIOStream& stream)
{
    std::string bytes(static_cast<std::size_t>(stream.GetSize()), '\0');
    stream.Seek(0, seekFromStart);
    bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()))));
    return bytes;
}
