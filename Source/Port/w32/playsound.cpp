/*
 * Answers alias requests by synthesising a mono tone in memory and queueing it on the default SDL
 * audio device. The entry point only checks the request; the playing routine then starts audio,
 * opens its own device, waits the sound out and closes the device, on the calling thread or a
 * detached one.
 */
#include "Port/w32/playsound.h"

#include "Port/w32/audiosession.h"

#include <SDL.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr int chimeRate = 44100;
constexpr int chimeMilliseconds = 300;

// Two falling tones with a quick fade, as a warning chime.
std::vector<float> MakeChime()
{
    const int frames = chimeRate * chimeMilliseconds / 1000;
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / chimeRate;
        const double pitch = i < frames / 2 ? 880.0 : 660.0;
        // The fade runs once per tone: of 13230 frames it falls from 1 towards 0 over the first
        // 6615, then starts again at 1.
        const double fade = 1.0 - static_cast<double>(i % (frames / 2)) / (frames / 2);
        samples[i] = static_cast<float>(0.25 * fade * std::sin(2.0 * M_PI * pitch * t));
    }
    return samples;
}

void PlayChime()
{
    if (!port::StartAudio())
        return;
    SDL_AudioSpec wanted{};
    wanted.freq = chimeRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device != 0) {
        const std::vector<float> chime = MakeChime();
        SDL_QueueAudio(device, chime.data(), static_cast<Uint32>(chime.size() * sizeof(float)));
        SDL_PauseAudioDevice(device, 0);
        // Closing the device drops whatever is still queued, so wait out the 300 ms and 50 more.
        SDL_Delay(chimeMilliseconds + 50);
        SDL_CloseAudioDevice(device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

BOOL PlaySoundA(const char* sound, HMODULE, DWORD flags)
{
    if (!sound || !(flags & SND_ALIAS))
        return FALSE;
    if (flags & SND_ASYNC)
        std::thread(PlayChime).detach();
    else
        PlayChime();
    return TRUE;
}
