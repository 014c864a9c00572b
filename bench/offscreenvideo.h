#pragma once
// The benchmarks draw on SDL's offscreen video driver unless another one is asked for.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

inline bool StartOffscreenVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    return true;
}
