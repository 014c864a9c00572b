#pragma once
// The software mixer: a fixed row of voices summed in float at the output rate, scaled
// by the master volume and clamped when turned into 16-bit samples.
#include <cstdint>
#include <vector>

#include "Port/fmod/voice.h"

namespace port::fmod {

class Mixer {
public:
    static constexpr int maximumChannels = 256;

    void Open(int channels, int outputRate);
    void Close();

    int Channels() const { return static_cast<int>(voices.size()); }
    int Rate() const { return rate; }
    // Null when the index is not a channel.
    Voice* Channel(int index);
    // The first channel that plays nothing, or -1.
    int FreeChannel() const;
    std::vector<Voice>& Voices() { return voices; }

    void SetMasterVolume(int volume);

    // Mixes frames of interleaved stereo into out (overwritten); with no buffer every
    // voice only moves on.
    void Mix(float* out, int frames);

private:
    std::vector<Voice> voices;
    int rate = 0;
    float master = 1;
};

// Clamps to full scale and rounds to 16-bit samples.
void ToPcm16(const float* in, std::int16_t* out, int samples);

} // namespace port::fmod
