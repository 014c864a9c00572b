// stb_image, kept to this file as the reference decoder of the picture tests.
#include "support/image/imagefixtures.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

std::optional<ReferencePicture> DecodeWithReference(const Bytes& file)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds; channels receives the
    // file's own count, which is not used here.
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
    if (!pixels)
        return std::nullopt;
    // Copies the pixels, so stb_image's buffer can be freed before returning. The cast makes the
    // byte count a size_t product, beyond int's range.
    ReferencePicture picture{width, height, Bytes(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
    stbi_image_free(pixels);
    return picture;
}
