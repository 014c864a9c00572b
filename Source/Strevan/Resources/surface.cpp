/*
 * Holds pixels in a byte pool whose layout Create works out from size and format. Construction,
 * resizing and format changes all go through Create, which takes a new change stamp, as Lock does.
 */
#include "Strevan/Resources/surface.h"

#include "Strevan/Common/exception.h"

#include <atomic>
#include <limits>

namespace {

// Surfaces are made on the loader thread too.
std::atomic<std::uint64_t> lastChangeStamp{0};

std::uint64_t NextChangeStamp()
{
    // fetch_add returns the old value, so the first stamp is 1 and 0 is left for a surface not yet
    // created.
    return lastChangeStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

Surface::Surface(std::int32_t width, std::int32_t height, const PixelFormat& format, const char* name)
    : ISurface(name)
{
    Create(width, height, format);
}

void Surface::Create(std::int32_t newWidth, std::int32_t newHeight, const PixelFormat& format)
{
    changeStamp = NextChangeStamp();
    width = newWidth;
    height = newHeight;
    pixelFormat = format;
    // Rounds up to a multiple of 4: width 5 gives 8, or 32 bytes a row at 4 bytes per pixel. The
    // 64-bit arithmetic lets the size be checked before it is narrowed.
    const std::int64_t paddedWidth = (static_cast<std::int64_t>(newWidth) + 3) & ~std::int64_t{3};
    const std::int64_t rowBytes = paddedWidth * format.bytesPerPixel;
    const std::int64_t bytes = rowBytes * newHeight;
    // A buffer the pool cannot index is memory we cannot have.
    if (rowBytes < 0 || bytes < 0 || bytes > std::numeric_limits<std::int32_t>::max())
        RaiseError(outOfMemoryMessage, memPodPoolSource, 239);
    pitch = static_cast<std::int32_t>(rowBytes);
    pixels.Reserve(static_cast<std::int32_t>(bytes));
    pixels.count = static_cast<std::int32_t>(bytes);
}

std::uint8_t* Surface::Lock()
{
    locked = true;
    changeStamp = NextChangeStamp();
    return pixels.data;
}
