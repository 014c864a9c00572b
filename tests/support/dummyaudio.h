#pragma once
// For the tests that open an audio device: SDL's dummy driver, which needs no sound card
// and plays nothing, whatever driver the environment names.
#include <cstdlib>

inline void UseDummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
