#pragma once
// libjpeg's input from a file held in memory: the whole file on the first request,
// then an end-of-image marker, so that a cut file still ends its image.
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

struct JpegMemorySource {
    jpeg_source_mgr manager; // first: libjpeg holds a pointer to it
    const JOCTET* bytes;
    std::size_t length;
    bool handedOut;

    // Points the decompressor at the bytes, which must outlive the decode.
    void Install(j_decompress_ptr decompressor, const JOCTET* bytes, std::size_t length);
};
