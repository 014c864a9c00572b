#include "Port/w32/audiosession.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace port {
namespace {

// ALSA's handler for its error texts (snd_lib_error_set_handler), taken from the library
// SDL loads, so the same library instance keeps it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa()
{
    static const bool silenced = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL); // kept for the run
        if (!alsa)
            return false;
        auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(IgnoreAlsaError) == 0;
    }();
    (void)silenced;
}

std::atomic<bool> noDeviceReported{false};

} // namespace

bool StartAudio()
{
    SilenceAlsa();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void ReportNoAudioDevice(const char* reason)
{
    if (!noDeviceReported.exchange(true))
        std::fprintf(stderr, "no audio device (%s): the game plays without sound\n", reason);
}

} // namespace port
