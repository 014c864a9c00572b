// GIF pictures through the game's own LZW decoder.
#include "codectarget.h"

#include "Strevan/Resources/gifcodec.h"

FUZZ_TARGET(gif)
{
    static GifCodec codec;
    fuzz::DecodePicture(codec, input, true);
}
