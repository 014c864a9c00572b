#pragma once
// A picture with a size in pixels: a surface in memory or textures on the card.
#include "Strevan/Resources/iresource.h"

#include <cstdint>

class ITexture : public IResource {
public:
    using IResource::IResource;

    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetHeight() const = 0;
};
