#pragma once
// A sample: a whole sound decoded at load, played from memory by any number of channels.
#include "Port/fmod/decoder.h"

struct FSOUND_SAMPLE {
    port::fmod::Pcm pcm;
    bool loop = false; // the loop mode a channel starts with
};
