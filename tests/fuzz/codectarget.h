#pragma once
// The game's own picture codecs: a decode gives nothing, a GIF's header alone, or the
// header and every pixel it declares.
#include "fuzzinput.h"

#include "Strevan/Resources/decodedimage.h"
#include "Strevan/Resources/icodec.h"

#include <cstring>

namespace fuzz {

inline void DecodePicture(ICodec& codec, Bytes input, bool headerAlone)
{
    InputStream in(input);
    MemoryStream out(FilePath("decoded"), 16384, 0, streamReadable | streamWritable);
    codec.Decode(&in.Stream(), &out);
    const std::int64_t size = out.GetSize();
    if (size == 0 || (headerAlone && size == decodedImageHeaderSize))
        return;
    Require(size >= decodedImageHeaderSize, "a decoded picture has its header");
    std::uint32_t header[3];
    std::memcpy(header, out.Bytes(), sizeof header);
    Require(std::uint64_t{header[0]} * header[1] * header[2] + decodedImageHeaderSize == static_cast<std::uint64_t>(size),
            "a decoded picture holds every pixel it declares");
}

} // namespace fuzz
