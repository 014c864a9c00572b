/*
 * Keeps the row of voices and adds them into one float buffer, which ToPcm16 turns into 16-bit
 * samples. Open must size the row before Channel or FreeChannel can find a voice.
 */
#include "Port/fmod/mixer.h"

#include <algorithm>
#include <cmath>

namespace port::fmod {

void Mixer::Open(int channels, int outputRate)
{
    voices.assign(static_cast<std::size_t>(std::clamp(channels, 0, maximumChannels)), Voice{});
    rate = outputRate;
    master = 1;
}

void Mixer::Close()
{
    // Stop also resets the channel number held by a playing stream, which clearing the row alone
    // would leave pointing at a lost voice.
    for (Voice& voice : voices)
        voice.Stop();
    voices.clear();
    rate = 0;
}

Voice* Mixer::Channel(int index)
{
    return index >= 0 && index < Channels() ? &voices[static_cast<std::size_t>(index)] : nullptr;
}

int Mixer::FreeChannel() const
{
    const auto idle = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.IsPlaying(); });
    return idle == voices.end() ? -1 : static_cast<int>(idle - voices.begin());
}

void Mixer::SetMasterVolume(int volume) { master = std::clamp(volume, 0, 255) / 255.0f; }

void Mixer::Mix(float* out, int frames)
{
    if (out != nullptr)
        std::fill_n(out, 2 * static_cast<std::size_t>(frames), 0.0f);
    for (Voice& voice : voices)
        voice.Mix(out, frames, master);
}

void ToPcm16(const float* in, std::int16_t* out, int samples)
{
    // Voices that add up past full scale are clamped before scaling, so 1.5 becomes 32767 instead
    // of wrapping round.
    for (int i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}

} // namespace port::fmod
