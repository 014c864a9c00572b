#pragma once
// Colour JPEG pictures through libjpeg, as 3-byte red, green, blue pixels. Greyscale and
// other component counts decode to nothing; so do pictures over the picture budget and
// any file libjpeg gives up on.
#include "Strevan/Resources/icodec.h"
#include "Strevan/Resources/jpegmemorysource.h"

#include <csetjmp>
#include <iterator>

class JpegCodec : public ICodec {
public:
    static constexpr const char* extensionTable[] = {"jpeg", "jpg"};

    // The standard error manager, whose error exit jumps back into the codec.
    struct ErrorManager {
        jpeg_error_mgr standard; // first: libjpeg holds a pointer to it
        std::jmp_buf recovery;
    };

    // Used by one decode at a time.
    jpeg_decompress_struct decompressor{};
    ErrorManager errors{};
    JpegMemorySource source{};

    JpegCodec() : ICodec("Image", extensionTable, std::size(extensionTable)) {}

    void Decode(IIOStream* in, IIOStream* out) override;
};
