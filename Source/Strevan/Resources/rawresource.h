#pragma once
// A file's bytes kept whole in memory under a resource name.
#include <cstdint>

#include "Strevan/Common/mempodpool.h"
#include "Strevan/Resources/iresource.h"

class RawResource : public IResource {
public:
    // The block of size bytes is allocated (zeroed) here; a size below 1 holds nothing.
    RawResource(const char* name, std::int32_t size);

    std::uint8_t* Data() { return block.data; }
    const std::uint8_t* Data() const { return block.data; }

    MemPodPool<std::uint8_t> block; // owned
    std::int32_t size;
};
