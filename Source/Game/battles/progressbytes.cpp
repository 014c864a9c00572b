/*
 * Turns integers into bytes in a fixed order and passes the stream to and from the game state. A
 * save writes first and then stores; a load restores first and then reads.
 */
#include "Game/battles/progressbytes.h"

#include "Game/core/gamestate.h"

MemoryStream ProgressStream() { return MemoryStream(FilePath(""), 0, 0, streamReadable | streamWritable); }

void StoreProgress(const WideString& scene, MemoryStream& stream)
{
    // Writing leaves the position at the end, so the stream is rewound before it is handed over.
    stream.Seek(0, seekFromStart);
    GetGameState()->StoreSceneData(scene, stream);
}

bool RestoreProgress(const WideString& scene, MemoryStream& stream)
{
    GetGameState()->LoadSceneData(scene, stream);
    if (stream.GetSize() < 4)
        return false;
    stream.Seek(0, seekFromStart);
    return true;
}

void WriteInt32(MemoryStream& stream, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    stream.Write(bytes, 4);
}

void ReadInt32(MemoryStream& stream, std::int32_t& value)
{
    std::uint8_t bytes[4] = {};
    const std::int32_t n = stream.Read(bytes, 4);
    auto v = static_cast<std::uint32_t>(value);
    // Only the bytes that arrived are replaced: one byte 5 read over 0x100 gives 0x105.
    for (std::int32_t i = 0; i < n; ++i)
        v = (v & ~(0xFFu << (8 * i))) | static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    value = static_cast<std::int32_t>(v);
}
