/*
 * Encodes RGBA pixels as a PNG in memory: stb_image_write hands its output to a callback, which
 * appends it to the vector that is returned.
 */
#include "pngwriter.h"

#include <stb_image_write.h>

namespace {

void AppendTo(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

} // namespace

std::vector<std::uint8_t> MakePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> file;
    stbi_write_png_to_func(AppendTo, &file, width, height, 4, rgba.data(), width * 4);
    return file;
}
