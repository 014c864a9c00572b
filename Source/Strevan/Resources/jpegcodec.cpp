#include "Strevan/Resources/jpegcodec.h"

#include "Port/w32/picturebudget.h"
#include "Strevan/Resources/decodedimage.h"

#include <cstdint>

namespace {

[[noreturn]] void ReturnToCodec(j_common_ptr decompressor)
{
    auto* errors = reinterpret_cast<JpegCodec::ErrorManager*>(decompressor->err);
    std::longjmp(errors->recovery, 1);
}

// The libjpeg calls, in one plain function over plain data: libjpeg's error exit jumps
// back into it, so nothing between here and libjpeg may need a destructor. The picture
// goes to pixels, which are reserved only for a picture within the budget; false when
// there is none.
bool DecodeRgb(JpegCodec& codec, const MemPodPool<std::uint8_t>& file, MemPodPool<JSAMPLE>& pixels,
               std::uint32_t* width, std::uint32_t* height)
{
    jpeg_decompress_struct* decompressor = &codec.decompressor;
    decompressor->err = jpeg_std_error(&codec.errors.standard);
    codec.errors.standard.error_exit = ReturnToCodec;
    if (setjmp(codec.errors.recovery)) {
        jpeg_destroy_decompress(decompressor);
        return false;
    }
    jpeg_create_decompress(decompressor);
    codec.source.Install(decompressor, file.data, static_cast<std::size_t>(file.count));
    jpeg_read_header(decompressor, TRUE);
    jpeg_calc_output_dimensions(decompressor);
    *width = decompressor->output_width;
    *height = decompressor->output_height;
    if (decompressor->output_components != 3 || !port::FitsPictureBudget(*width, *height)) {
        jpeg_destroy_decompress(decompressor);
        return false;
    }
    const std::size_t rowBytes = std::size_t{*width} * 3;
    pixels.Reserve(static_cast<std::int32_t>(rowBytes * *height));
    jpeg_start_decompress(decompressor);
    while (decompressor->output_scanline < *height) {
        JSAMPROW row = pixels.data + decompressor->output_scanline * rowBytes;
        jpeg_read_scanlines(decompressor, &row, 1);
    }
    jpeg_finish_decompress(decompressor);
    jpeg_destroy_decompress(decompressor);
    return true;
}

} // namespace

void JpegCodec::Decode(IIOStream* in, IIOStream* out)
{
    out->Seek(0, seekFromStart);
    MemPodPool<std::uint8_t> file;
    if (!ReadWholeStream(in, file))
        return;
    // Decoded whole before anything is written, so a failure leaves the output empty.
    MemPodPool<JSAMPLE> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!DecodeRgb(*this, file, pixels, &width, &height))
        return;
    WriteDecodedImageHeader(out, width, height, 3);
    out->Write(pixels.data, static_cast<std::int32_t>(std::size_t{width} * height * 3));
}
