/*
 * Blends two packed 32-bit colours byte by byte, alpha included.
 */
#include "Strevan/Graphics/color.h"

namespace Color {

std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = static_cast<float>((a >> shift) & 0xFF);
        const float to = static_cast<float>((b >> shift) & 0xFF);
        // The cast truncates: from 0 to 255 at t 0.5 gives 127.5, kept as 127.
        const auto channel = static_cast<std::int32_t>(from * (1.0f - t) + to * t);
        result |= (static_cast<std::uint32_t>(channel) & 0xFF) << shift;
    }
    return result;
}

} // namespace Color
