/*
 * Rewinds both streams and copies chunk by chunk until a read comes back short.
 */
#include "Strevan/Resources/passthroughcodec.h"

void PassThroughCodec::Decode(IIOStream* in, IIOStream* out)
{
    in->Seek(0, seekFromStart);
    out->Seek(0, seekFromStart);
    std::int32_t n = 0;
    // A length that is an exact multiple of chunkSize takes one more read, which writes nothing.
    do {
        n = in->Read(buffer_.data(), chunkSize);
        if (n > 0)
            out->Write(buffer_.data(), n);
    } while (n == chunkSize);
}
