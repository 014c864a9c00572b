#pragma once
// A picture in CPU memory. Rows are padded to a multiple of 4 pixels.
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Resources/isurface.h"

#include <cstdint>

class Surface : public ISurface {
public:
    MemPodPool<std::uint8_t> pixels; // pitch x height bytes; undefined until written
    PixelFormat pixelFormat;
    bool locked = false;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A new process-wide stamp at every Lock and Create: a reading of the pixels taken
    // at one stamp is still good while the stamp stays.
    std::uint64_t changeStamp = 0;

    Surface(std::int32_t width, std::int32_t height, const PixelFormat& format, const char* name);

    std::int32_t GetWidth() const override { return width; }
    std::int32_t GetHeight() const override { return height; }
    void SetPixelFormat(const PixelFormat& format) override { Create(width, height, format); }
    // Keeps the bytes that still fit; never clears.
    void Create(std::int32_t width, std::int32_t height, const PixelFormat& format) override;
    void SetSize(std::int32_t width, std::int32_t height) override { Create(width, height, pixelFormat); }
    // Marks the pixels changed.
    std::uint8_t* Lock() override;
    void Unlock() override { locked = false; }
    bool IsLocked() const override { return locked; }
    const PixelFormat& GetPixelFormat() const override { return pixelFormat; }
    std::int32_t GetPitch() const override { return pitch; }
};
