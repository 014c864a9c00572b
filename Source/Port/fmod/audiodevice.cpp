/*
 * Opens an SDL audio device and passes its requests for sound on to a plain render function. Open
 * leaves the device paused, so no sound is asked for until Start.
 */
#include "Port/fmod/audiodevice.h"

#include "Port/w32/audiosession.h"

#include <SDL.h>

namespace port::fmod {

std::unique_ptr<AudioDevice> AudioDevice::Open(int rate, Render render)
{
    if (!StartAudio()) {
        ReportNoAudioDevice(SDL_GetError());
        return nullptr;
    }
    // The object comes before the device because SDL keeps its address for the callback. If
    // opening fails, id stays 0 and the destructor skips the close but still releases the audio
    // subsystem.
    std::unique_ptr<AudioDevice> device(new AudioDevice(0, render));
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Callback;
    wanted.userdata = device.get();
    // No changes allowed: SDL converts to whatever the card wants.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->id == 0) {
        ReportNoAudioDevice(SDL_GetError());
        return nullptr;
    }
    return device;
}

AudioDevice::~AudioDevice()
{
    if (id != 0)
        SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start() { SDL_PauseAudioDevice(id, 0); }

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes)
{
    // SDL counts bytes, the render function frames: 4096 bytes are 1024 stereo frames.
    constexpr int frameBytes = 2 * sizeof(std::int16_t);
    static_cast<AudioDevice*>(self)->render(reinterpret_cast<std::int16_t*>(stream), bytes / frameBytes);
}

} // namespace port::fmod
