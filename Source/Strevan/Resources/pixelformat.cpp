/*
 * Derives each channel's shift from its mask by counting the zero bits below the lowest set bit.
 */
#include "Strevan/Resources/pixelformat.h"

#include <bit> // countr_zero of 0 is 32: the empty mask's shift

PixelFormat::PixelFormat(std::int32_t formatId, std::int32_t bytesPerPixel, std::uint32_t alphaMask,
                         std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
    : formatId(formatId), bytesPerPixel(bytesPerPixel), alphaShift(std::countr_zero(alphaMask)),
      redShift(std::countr_zero(redMask)), greenShift(std::countr_zero(greenMask)), blueShift(std::countr_zero(blueMask)),
      alphaMask(alphaMask), redMask(redMask), greenMask(greenMask), blueMask(blueMask)
{
}

// The masks give shifts of 24, 16, 8 and 0; 0xFF0000, for instance, has 16 zero bits below its
// lowest set bit.
PixelFormat PixelFormat::A8R8G8B8() { return PixelFormat(2, 4, 0xFF000000, 0xFF0000, 0xFF00, 0xFF); }
