#pragma once
// How large a picture file may decode, for the D3DX stand-in and the game's own codecs:
// every side at most 16384 pixels and at most 4096 x 4096 pixels in all (64 MB at four
// bytes a pixel), sixteen times the game's largest picture. Checked before anything is
// allocated, so a forged header of a few bytes cannot ask for gigabytes. Kept on the
// lowest layer of the port, which both the D3DX stand-in and the codecs stand on.
#include <cstdint>

namespace port {

inline constexpr std::uint64_t largestPictureSide = 16384;
inline constexpr std::uint64_t largestPicturePixels = 4096 * 4096;

inline bool FitsPictureBudget(std::uint64_t width, std::uint64_t height)
{
    return width <= largestPictureSide && height <= largestPictureSide && width * height <= largestPicturePixels;
}

} // namespace port
