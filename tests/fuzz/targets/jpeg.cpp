// JPEG pictures through the game's codec over libjpeg.
#include "codectarget.h"

#include "Strevan/Resources/jpegcodec.h"

FUZZ_TARGET(jpeg)
{
    static JpegCodec codec;
    fuzz::DecodePicture(codec, input, false);
}
