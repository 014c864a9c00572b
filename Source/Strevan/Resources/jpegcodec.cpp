#include "Strevan/Resources/jpegcodec.h"

#include "Port/w32/allocation.h"
#include "Strevan/Resources/decodedimage.h"

#include <cstdint>
#include <vector>

namespace {

struct RgbPicture {
    std::uint32_t width;
    std::uint32_t height;
    JSAMPLE* pixels; // port::Malloc'd rows without padding; null when nothing decoded
};

[[noreturn]] void ReturnToCodec(j_common_ptr decompressor)
{
    auto* errors = reinterpret_cast<JpegCodec::ErrorManager*>(decompressor->err);
    std::longjmp(errors->recovery, 1);
}

// The libjpeg calls, in one plain function over plain data: libjpeg's error exit jumps
// back into it, so nothing between here and libjpeg may need a destructor.
bool DecodeRgb(JpegCodec& codec, const std::uint8_t* bytes, std::size_t length, RgbPicture* picture)
{
    jpeg_decompress_struct* decompressor = &codec.decompressor;
    decompressor->err = jpeg_std_error(&codec.errors.standard);
    codec.errors.standard.error_exit = ReturnToCodec;
    picture->pixels = nullptr;
    if (setjmp(codec.errors.recovery)) {
        jpeg_destroy_decompress(decompressor);
        port::Free(picture->pixels);
        picture->pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(decompressor);
    codec.source.Install(decompressor, bytes, length);
    jpeg_read_header(decompressor, TRUE);
    jpeg_calc_output_dimensions(decompressor);
    const JDIMENSION width = decompressor->output_width;
    const JDIMENSION height = decompressor->output_height;
    if (decompressor->output_components != 3 || width > JpegCodec::maxSide || height > JpegCodec::maxSide) {
        jpeg_destroy_decompress(decompressor);
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    picture->width = width;
    picture->height = height;
    picture->pixels = static_cast<JSAMPLE*>(port::Malloc(rowBytes * height));
    if (!picture->pixels) {
        jpeg_destroy_decompress(decompressor);
        return false;
    }
    jpeg_start_decompress(decompressor);
    while (decompressor->output_scanline < height) {
        JSAMPROW row = picture->pixels + decompressor->output_scanline * rowBytes;
        jpeg_read_scanlines(decompressor, &row, 1);
    }
    jpeg_finish_decompress(decompressor);
    jpeg_destroy_decompress(decompressor);
    return true;
}

} // namespace

void JpegCodec::Decode(IIOStream* in, IIOStream* out)
{
    in->Seek(0, seekFromStart);
    out->Seek(0, seekFromStart);
    const std::int32_t size = in->GetSize();
    if (size < 0)
        return;
    std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
    if (in->Read(file.data(), size) != size)
        return;
    // Decoded whole before anything is written, so a failure leaves the output empty.
    RgbPicture picture{};
    if (!DecodeRgb(*this, file.data(), file.size(), &picture))
        return;
    WriteDecodedImageHeader(out, picture.width, picture.height, 3);
    out->Write(picture.pixels, static_cast<std::int32_t>(static_cast<std::size_t>(picture.width) * picture.height * 3));
    port::Free(picture.pixels);
}
