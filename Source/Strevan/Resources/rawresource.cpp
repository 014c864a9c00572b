/*
 * Clamps a negative size to 0, then sets the block's count to match and zeroes its bytes.
 */
#include "Strevan/Resources/rawresource.h"

#include <algorithm>
#include <cstring>

RawResource::RawResource(const char* name, std::int32_t size)
    : IResource(name), block(std::max(size, 0)), size(std::max(size, 0))
{
    block.count = this->size;
    if (this->size > 0)
        std::memset(block.data, 0, static_cast<std::size_t>(this->size));
}
