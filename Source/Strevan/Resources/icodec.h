#pragma once
// Turns the bytes of a media file into what the resource makers read. Each codec lists
// itself with the codec pool while it lives, under a type word and file extensions.
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

class ICodec {
public:
    const char* typeWord;
    const char* const* extensions; // without the dot
    std::int32_t extensionCount;

    // Registers the codec with the pool.
    ICodec(const char* typeWord, const char* const* extensions, std::int32_t extensionCount);
    ICodec(const ICodec&) = delete;
    ICodec& operator=(const ICodec&) = delete;

    virtual void SetExtensions(const char* const* table, std::int32_t count);
    // Removes the codec from the pool.
    virtual ~ICodec();
    // Reads the whole input from its start and writes the result from the output's start.
    virtual void Decode(IIOStream* in, IIOStream* out);
    virtual void Encode(IIOStream* in, IIOStream* out);
};

// Reads the whole stream from its start into the buffer (kept by the codec, so its room
// serves the next file too); false on a short read.
bool ReadWholeStream(IIOStream* in, MemPodPool<std::uint8_t>& bytes);
