// TGA pictures through the game's own decoder.
#include "codectarget.h"

#include "Strevan/Resources/tgacodec.h"

FUZZ_TARGET(tga)
{
    static TgaCodec codec;
    fuzz::DecodePicture(codec, input, false);
}
