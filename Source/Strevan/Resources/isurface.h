#pragma once
// A picture in memory that can be resized, locked and read row by row.
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/pixelformat.h"

#include <cstdint>

class ISurface : public ITexture {
public:
    using ITexture::ITexture;

    virtual void SetPixelFormat(const PixelFormat& format) = 0;
    virtual void Create(std::int32_t width, std::int32_t height, const PixelFormat& format) = 0;
    virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual std::uint8_t* Lock() = 0;
    virtual void Unlock() = 0;
    virtual bool IsLocked() const = 0;
    virtual const PixelFormat& GetPixelFormat() const = 0;
    // Bytes per row.
    virtual std::int32_t GetPitch() const = 0;
};
