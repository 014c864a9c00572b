#pragma once
// The game's six codecs, built (and so registered) in the order the pool tries them,
// and destroyed in reverse. The program holds one such object for its whole run.
#include "Strevan/Resources/gifcodec.h"
#include "Strevan/Resources/jpegcodec.h"
#include "Strevan/Resources/maskcodec.h"
#include "Strevan/Resources/oggcodec.h"
#include "Strevan/Resources/rawcodec.h"
#include "Strevan/Resources/tgacodec.h"

struct Codecs {
    GifCodec gif;
    JpegCodec jpeg;
    MaskCodec mask;
    OggCodec ogg;
    RawCodec raw;
    TgaCodec tga;
};
