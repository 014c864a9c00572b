/*
 * Reads files of the built media tree and answers questions about their colours. Font colours come
 * from text stored in the atlas file, while pixel queries decode a picture once, keep it for the
 * whole run and walk a clipped rectangle of it. The last functions work on bare colours, mixing
 * two or measuring their contrast. An unreadable file gives empty or default results, so callers
 * that care must check for them.
 */
#include "content/inks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

std::string ReadMedia(const std::string& relative)
{
    std::ifstream file(std::string(DEMO_MEDIA_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::u16string MediaText(const std::string& relative)
{
    std::u16string latin1;
    for (const char c : ReadMedia(relative))
        latin1 += static_cast<char16_t>(static_cast<unsigned char>(c));
    return latin1;
}

const ReferencePicture& MediaPicture(const std::string& relative)
{
    // Map entries stay put as others are added, so returned references remain valid. A failed
    // decode is kept too, as an empty picture, and is not tried again.
    static std::map<std::string, ReferencePicture> decoded;
    auto found = decoded.find(relative);
    if (found == decoded.end()) {
        const std::string file = ReadMedia(relative);
        found = decoded.emplace(relative, DecodeWithReference(Bytes(file.begin(), file.end())).value_or(ReferencePicture{}))
                    .first;
    }
    return found->second;
}

namespace {

// The colour after the word in the font atlas's image id.
std::optional<std::uint32_t> AtlasColour(const char* font, const std::string& word)
{
    const std::string atlas = ReadMedia(std::string("fonts/") + font + ".tga");
    if (atlas.size() < 18)
        return std::nullopt;
    // A TGA header is 18 bytes long; its first byte gives the length of the image id that follows.
    const std::string id = atlas.substr(18, static_cast<std::uint8_t>(atlas[0]));
    const std::size_t at = id.find(word + " ");
    if (at == std::string::npos)
        return std::nullopt;
    // Skips the word and its space, then reads six hex digits: for "ink 30A0FF" they start at 4.
    return static_cast<std::uint32_t>(std::stoul(id.substr(at + word.size() + 1, 6), nullptr, 16));
}

} // namespace

std::uint32_t InkOf(const char* font) { return AtlasColour(font, "ink").value_or(0xFFFFFF); }

std::optional<std::uint32_t> OutlineOf(const char* font) { return AtlasColour(font, "outline"); }

std::uint32_t PaperOf(const char* picture, int x, int y)
{
    const std::vector<std::uint32_t> pixels = PapersOf(picture, x, y, 1, 1, 1);
    // A point outside the picture also gives 0, the same as a black pixel.
    return pixels.empty() ? 0 : pixels.front();
}

namespace {

// Calls visit with each pixel's four bytes at every step-th column and row of the
// rectangle, clipped to the picture; false when the picture cannot be read.
template <typename Visit>
bool VisitMediaPixels(const char* picture, int x, int y, int width, int height, int step, Visit visit)
{
    const ReferencePicture& decoded = MediaPicture(picture);
    if (decoded.rgba.empty())
        return false;
    const int right = std::min(x + width, decoded.width);
    const int bottom = std::min(y + height, decoded.height);
    // Clipping comes before stepping, so a rectangle starting at -3 with step 2 visits 0, 2, 4.
    // The step must be positive or the loops never end.
    for (int row = std::max(y, 0); row < bottom; row += step)
        for (int column = std::max(x, 0); column < right; column += step)
            visit(&decoded.rgba[static_cast<std::size_t>((row * decoded.width + column) * 4)]);
    return true;
}

} // namespace

std::vector<std::uint32_t> PapersOf(const char* picture, int x, int y, int width, int height, int step)
{
    std::vector<std::uint32_t> pixels;
    VisitMediaPixels(picture, x, y, width, height, step, [&pixels](const std::uint8_t* pixel) {
        pixels.push_back(static_cast<std::uint32_t>(pixel[0]) << 16 | pixel[1] << 8 | pixel[2]);
    });
    return pixels;
}

std::vector<std::uint32_t> PixelsOf(const char* picture, int x, int y, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    VisitMediaPixels(picture, x, y, width, height, 1, [&pixels](const std::uint8_t* pixel) {
        // Red is widened before the shift because 0x80 or more moved up 24 bits would not fit a
        // signed int.
        pixels.push_back(static_cast<std::uint32_t>(pixel[0]) << 24 | pixel[1] << 16 | pixel[2] << 8 | pixel[3]);
    });
    return pixels;
}

std::vector<double> OpacitiesOf(const char* picture, int x, int y, int width, int height)
{
    std::vector<double> opacities;
    VisitMediaPixels(picture, x, y, width, height, 1,
                     [&opacities](const std::uint8_t* pixel) { opacities.push_back(pixel[3] / 255.0); });
    return opacities;
}

namespace {

// Relative luminance of an sRGB colour.
double Luminance(std::uint32_t colour)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = ((colour >> (16 - 8 * c)) & 0xFF) / 255.0;
        // Undoes the sRGB curve, since the weights apply to linear light; they sum to 1, so white
        // gives 1.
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
        // Alpha must lie in 0 to 1, or a channel could spill into its neighbours. Half of FF over
        // 00 is 127.5, rounded to 80 hex.
        mixed |= static_cast<std::uint32_t>(std::lround(c)) << shift;
    }
    return mixed;
}

std::uint32_t Lit(std::uint32_t light, std::uint32_t paper, double strength)
{
    std::uint32_t lit = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double c = ((paper >> shift) & 0xFF) + strength * ((light >> shift) & 0xFF);
        // Without the cap, a sum such as 192 + 100 = 292 would carry into the next channel.
        lit |= static_cast<std::uint32_t>(std::min(255L, std::lround(c))) << shift;
    }
    return lit;
}

double Contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Lighter over darker makes the argument order irrelevant; white against black is 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
