#include "Port/w32/picturerect.h"

#include <cstdint>

namespace port {

RECT PictureRect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return {0, 0, areaWidth, areaHeight};
    // Rounded up, so that an area within a pixel of the picture's shape is covered.
    const auto scaledUp = [](int length, int numerator, int denominator) {
        return static_cast<int>((static_cast<std::int64_t>(length) * numerator + denominator - 1) / denominator);
    };
    int width = areaWidth;
    int height = areaHeight;
    if (static_cast<std::int64_t>(areaWidth) * pictureHeight > static_cast<std::int64_t>(areaHeight) * pictureWidth)
        width = scaledUp(pictureWidth, areaHeight, pictureHeight); // bars at the sides
    else
        height = scaledUp(pictureHeight, areaWidth, pictureWidth); // bars above and below
    const int left = (areaWidth - width) / 2;
    const int top = (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

} // namespace port
