#pragma once
// An index buffer resource.
#include "Strevan/Resources/iresource.h"

#include <cstdint>

class IndexBuffer : public IResource {
public:
    using IResource::IResource;

    // The whole buffer; null when it is locked already.
    virtual std::uint8_t* Lock(std::uint32_t flags) = 0;
    virtual void Unlock() = 0;
    // size: bytes per index, 2 or 4.
    virtual void Create(std::int32_t count, std::int32_t size, std::uint32_t usage, std::int32_t pool) = 0;
};
