#include "content/inks.h"

#include "support/image/imagefixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

std::string ReadMedia(const std::string& relative)
{
    std::ifstream file(std::string(DEMO_MEDIA_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t InkOf(const char* font)
{
    const std::string atlas = ReadMedia(std::string("fonts/") + font + ".tga");
    if (atlas.size() < 22)
        return 0xFFFFFF;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(atlas[18 + i])); };
    return byte(2) << 16 | byte(1) << 8 | byte(0);
}

std::uint32_t PaperOf(const char* picture, int x, int y)
{
    const std::string file = ReadMedia(picture);
    const std::optional<ReferencePicture> decoded = DecodeWithReference(Bytes(file.begin(), file.end()));
    if (!decoded)
        return 0;
    const std::uint8_t* pixel = &decoded->rgba[static_cast<std::size_t>((y * decoded->width + x) * 4)];
    return static_cast<std::uint32_t>(pixel[0]) << 16 | pixel[1] << 8 | pixel[2];
}

namespace {

// Relative luminance of an sRGB colour.
double Luminance(std::uint32_t colour)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = ((colour >> (16 - 8 * c)) & 0xFF) / 255.0;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

} // namespace

std::uint32_t Over(std::uint32_t ink, std::uint32_t paper, double alpha)
{
    std::uint32_t mixed = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double c = alpha * ((ink >> shift) & 0xFF) + (1 - alpha) * ((paper >> shift) & 0xFF);
        mixed |= static_cast<std::uint32_t>(std::lround(c)) << shift;
    }
    return mixed;
}

double Contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
