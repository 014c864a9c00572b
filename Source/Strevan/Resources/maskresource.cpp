/*
 * Builds alpha masks from a surface or a stream and tests points and other masks against them.
 * Build and Load both start from Clear and leave a box, a centre and a row width that describe the
 * alpha bytes. The point tests undo the drawing transform with ToMaskPixels, reject what lies
 * outside the box and only then index the alpha through PixelIndex. Overlaps runs the same test
 * for the other mask's pixels, limited to those near enough to matter. Box, row width and alpha
 * must change together, since the index is derived from all three.
 */
#include "Strevan/Resources/maskresource.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/alphapixels.h"
#include "Strevan/Resources/isurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::int32_t outlineMode = 2;
constexpr float outlineThreshold = 0.2f;
constexpr std::int32_t alphaByte = 3; // of a 32-bit pixel

// The fixed part of a serialised mask, as it lies in the file.
struct MaskHeader {
    std::int32_t left, top, width, height;
    float halfWidth, halfHeight;
    std::int32_t rowWidth;
    std::int32_t count;
};
static_assert(sizeof(MaskHeader) == 32);

// A short read counts as failure, so a partly filled target is never accepted.
bool ReadExactly(IIOStream* stream, void* target, std::int32_t n) { return stream->Read(target, n) == n; }

// Reads a u32 count of items of itemSize bytes and then the items; false when the
// stream ends first or the count claims more than the bytes left.
template <class T>
bool ReadCountedArray(IIOStream* stream, MemPodPool<T>& items)
{
    std::uint32_t n = 0;
    if (!ReadExactly(stream, &n, sizeof n))
        return false;
    const std::int64_t bytesLeft = std::int64_t{stream->GetSize()} - stream->GetPosition();
    // The product needs 64 bits: 0x40000000 items of 4 bytes would wrap to 0 in 32 bits and pass.
    // Checking before Reserve also keeps a false count from causing a huge allocation.
    if (std::int64_t{n} * std::int64_t{sizeof(T)} > bytesLeft)
        return false;
    items.Reserve(static_cast<std::int32_t>(n));
    items.count = static_cast<std::int32_t>(n);
    return ReadExactly(stream, items.data, static_cast<std::int32_t>(n * sizeof(T)));
}

// The box of the solid pixels and the centre must lie on the alpha rows (computed in 64
// bits: the stored values are anything a forged file holds). A mask with no solid
// pixel keeps the box -1, -1, 1, 1 that Build gives it.
bool FitsAlpha(const MaskHeader& header, std::int32_t alphaCount)
{
    // A row width of 0 is accepted only without alpha bytes; the division below depends on it.
    if (header.rowWidth < 0 || (alphaCount > 0 && header.rowWidth == 0))
        return false;
    // Only whole rows count: 10 bytes at a row width of 4 give 2 rows, and the box may not reach
    // into the remaining 2 bytes.
    const std::int64_t rows = header.rowWidth > 0 ? alphaCount / header.rowWidth : 0;
    const bool noSolidPixel = header.left == -1 && header.top == -1 && header.width == 1 && header.height == 1;
    const bool boxInside = header.left >= 0 && header.top >= 0 && header.width >= 0 && header.height >= 0 &&
                           std::int64_t{header.left} + header.width <= header.rowWidth &&
                           std::int64_t{header.top} + header.height <= rows;
    // Written as comparisons that must hold, so a NaN half size fails.
    const bool centreInside = header.halfWidth >= 0 && header.halfWidth <= static_cast<float>(header.rowWidth) &&
                              header.halfHeight >= 0 && header.halfHeight <= static_cast<float>(rows);
    return (noSolidPixel || boxInside) && centreInside;
}

} // namespace

// Resets only the counts of the two arrays; nothing may read their data beyond count.
void MaskResource::Clear()
{
    left = top = width = height = 0;
    alpha.count = 0;
    points.count = 0;
    rowWidth = 0;
    halfWidth = halfHeight = 0;
    count = 0;
}

std::int32_t MaskResource::Build(ISurface* surface, std::int32_t x, std::int32_t y, std::int32_t regionWidth,
                                 std::int32_t regionHeight)
{
    Clear();
    if (!surface)
        return 0;
    // The centre may fall within a pixel: a region 5 wide has its centre at 2.5.
    halfWidth = static_cast<float>(regionWidth) * 0.5f;
    halfHeight = static_cast<float>(regionHeight) * 0.5f;
    rowWidth = regionWidth;
    CollectAlphaPixels(surface, x, y, regionWidth, regionHeight, outlineMode, outlineThreshold, points);

    // These starting values let the first non-zero pixel set all four limits without a special
    // case.
    std::int32_t minColumn = std::numeric_limits<std::int32_t>::max(), maxColumn = -1;
    std::int32_t minRow = std::numeric_limits<std::int32_t>::max(), maxRow = -1;
    const std::uint8_t* pixels = surface->Lock();
    const std::int32_t pitch = surface->GetPitch();
    // Each side is clamped before multiplying, because two negative sizes would give a positive
    // product.
    alpha.Reserve(std::max(regionWidth, 0) * std::max(regionHeight, 0));
    for (std::int32_t row = 0; row < regionHeight; ++row) {
        const std::uint8_t* pixel = pixels + static_cast<std::ptrdiff_t>(y + row) * pitch + std::ptrdiff_t{x} * 4;
        for (std::int32_t column = 0; column < regionWidth; ++column, pixel += 4) {
            const std::uint8_t value = pixel[alphaByte];
            alpha.PushBack(value);
            // An alpha of 1 already widens the box; the thresholds of the hit tests play no part
            // here.
            if (value == 0)
                continue;
            ++count;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    surface->Unlock();

    // This box spans -1 up to but not including 0, outside the region, so no point on the picture
    // falls in it. The returned width is then 1, not 0.
    if (count == 0) {
        left = top = -1;
        width = height = 1;
    } else {
        left = minColumn;
        top = minRow;
        // Both limits are inclusive, hence the 1: columns 3 to 7 give a width of 5.
        width = maxColumn - minColumn + 1;
        height = maxRow - minRow + 1;
    }
    return width;
}

void MaskResource::Load(IIOStream* stream)
{
    Clear();
    MaskHeader header{};
    // The order of the terms is the order of the data in the stream, and FitsAlpha comes last
    // because it needs the alpha count just read.
    if (!ReadExactly(stream, &header, sizeof header) || !ReadCountedArray(stream, points) ||
        !ReadCountedArray(stream, alpha) || !FitsAlpha(header, alpha.count)) {
        // The arrays may already be filled when a later check fails, so they are emptied again.
        Clear();
        return;
    }
    left = header.left;
    top = header.top;
    width = header.width;
    height = header.height;
    halfWidth = header.halfWidth;
    halfHeight = header.halfHeight;
    rowWidth = header.rowWidth;
    count = header.count;
}

// Undoes the drawing in reverse order: move, turn, scale, mirror. With halfWidth 16, posX 100,
// scaleX 2 and no turn, a point at px 110 and py equal to posY gives dx 10, then 5, so x is 21, or
// 11 when mirrored.
bool MaskResource::ToMaskPixels(float px, float py, float posX, float posY, float scaleX, float scaleY, float angle,
                                bool mirror, float& x, float& y) const
{
    // The negated form also rejects NaN scales, and the divisions below never see 0.
    if (!(scaleX > 0) || !(scaleY > 0) || alpha.count == 0)
        return false;
    float dx = px - posX;
    float dy = py - posY;
    Rotate2D(-angle, dx, dy);
    dx /= scaleX;
    dy /= scaleY;
    if (mirror)
        dx = -dx;
    x = halfWidth + dx;
    y = halfHeight + dy;
    return true;
}

// Both parts are truncated before they are combined: x 3.9 and y 2.7 at a row width of 10 give 2 *
// 10 + 3 = 23.
std::int64_t MaskResource::PixelIndex(float x, float y) const
{
    return static_cast<std::int64_t>(y) * rowWidth + static_cast<std::int64_t>(x);
}

std::int32_t MaskResource::GetAlphaAt(float px, float py, float posX, float posY, float scaleX, float scaleY,
                                      float angle, bool mirror) const
{
    float x = 0, y = 0;
    if (!ToMaskPixels(px, py, posX, posY, scaleX, scaleY, angle, mirror, x, y))
        return 0;
    const float boxLeft = static_cast<float>(left), boxTop = static_cast<float>(top);
    // Must precede PixelIndex: it turns away NaN and far-off values, which cannot be converted to
    // an integer.
    if (!(x >= boxLeft) || !(x - boxLeft < static_cast<float>(width)) || !(y >= boxTop) ||
        !(y - boxTop < static_cast<float>(height)))
        return 0;
    const std::int64_t index = PixelIndex(x, y);
    if (index < 0 || index >= alpha.count)
        return -1;
    return alpha[static_cast<std::int32_t>(index)];
}

bool MaskResource::HitTestEx(float px, float py, float posX, float posY, float scaleX, float scaleY, float angle,
                             bool mirror, std::int32_t threshold) const
{
    float x = 0, y = 0;
    return ToMaskPixels(px, py, posX, posY, scaleX, scaleY, angle, mirror, x, y) && IsSolidAt(x, y, threshold);
}

// The box is half open: left 3 and width 5 accept x from 3 up to but not including 8. The right
// and bottom edges are added in 64 bits so that the sum cannot overflow.
bool MaskResource::IsSolidAt(float x, float y, std::int32_t threshold) const
{
    if (!(x >= static_cast<float>(left) && x < static_cast<float>(std::int64_t{left} + width) &&
          y >= static_cast<float>(top) && y < static_cast<float>(std::int64_t{top} + height)))
        return false;
    const std::int64_t index = PixelIndex(x, y);
    if (index < 0 || index >= alpha.count)
        return false;
    return alpha[static_cast<std::int32_t>(index)] >= threshold;
}

bool MaskResource::Overlaps(const MaskResource& other, bool mirrorOther, float posX, float posY, float scaleX,
                            float scaleY, float angle, bool mirror, std::int32_t threshold) const
{
    // The test for a negative left or top also turns away another mask without a solid pixel,
    // whose box starts at -1.
    if (!(scaleX > 0) || !(scaleY > 0) || count <= 0 || alpha.count == 0 || other.left < 0 || other.top < 0 ||
        other.width <= 0 || other.height <= 0)
        return false;
    // Only the other's pixels within reach of this mask's box, wherever it is turned, can
    // hit it: a square round the place, one pixel wider.
    const float reachX = std::max(halfWidth - static_cast<float>(left),
                                  static_cast<float>(std::int64_t{left} + width) - halfWidth);
    const float reachY = std::max(halfHeight - static_cast<float>(top),
                                  static_cast<float>(std::int64_t{top} + height) - halfHeight);
    // The distance from the centre to the farthest box corner, which holds for every angle.
    // Reaches of 16 and 12 give 20; at scale 2 that is 40, plus 1 for rounding.
    const float reach = std::sqrt(reachX * reachX + reachY * reachY) * std::max(scaleX, scaleY) + 1;
    // The loop runs over unmirrored columns, so mirroring the other mask moves the place to the
    // opposite side: halfWidth 10 and posX 4 give column 14, or 6 when mirrored.
    const float centreX = other.halfWidth + (mirrorOther ? -posX : posX);
    const float centreY = other.halfHeight + posY;
    const auto firstOf = [](float from, std::int32_t low) {
        return static_cast<std::int32_t>(std::max(std::floor(from), static_cast<float>(low)));
    };
    // The end is exclusive: 20.4 rounds up to 21 and becomes 22, so column 21 is still tested.
    const auto endOf = [](float to, std::int64_t high) {
        return static_cast<std::int32_t>(std::min(std::ceil(to) + 1, static_cast<float>(high)));
    };
    const std::int32_t firstRow = firstOf(centreY - reach, other.top);
    const std::int32_t endRow = endOf(centreY + reach, std::int64_t{other.top} + other.height);
    const std::int32_t firstColumn = firstOf(centreX - reach, other.left);
    const std::int32_t endColumn = endOf(centreX + reach, std::int64_t{other.left} + other.width);

    // Each pixel centre of the other mask goes into this mask's pixels as HitTestEx takes
    // a point, with the turn worked out once.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (std::int32_t row = firstRow; row < endRow; ++row) {
        const float dy = static_cast<float>(row) + 0.5f - other.halfHeight - posY;
        for (std::int32_t column = firstColumn; column < endColumn; ++column) {
            const std::int64_t index = std::int64_t{row} * other.rowWidth + column;
            // Only the upper bound needs a test, as row and column start at the other's top and
            // left, which are not negative here. Testing the threshold first saves the transform
            // for pixels that cannot hit.
            if (index >= other.alpha.count || other.alpha[static_cast<std::int32_t>(index)] < threshold)
                continue;
            const float px = static_cast<float>(column) + 0.5f - other.halfWidth;
            const float dx = (mirrorOther ? -px : px) - posX;
            float x = (dx * c - dy * s) / scaleX;
            const float y = (dy * c + dx * s) / scaleY;
            if (mirror)
                x = -x;
            if (IsSolidAt(halfWidth + x, halfHeight + y, threshold))
                return true;
        }
    }
    return false;
}

// Ignores the box and scans all the alpha. The caller needs the returned row width to split an
// index: 23 at width 10 is row 2, column 3.
std::int32_t MaskResource::CollectPixels(std::int32_t threshold, MemPodPool<std::int32_t>& out) const
{
    out.count = 0;
    for (std::int32_t i = 0; i < alpha.count; ++i)
        if (alpha[i] >= threshold)
            out.PushBack(i);
    return rowWidth;
}
