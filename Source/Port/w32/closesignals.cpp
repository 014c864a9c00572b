#include "Port/w32/closesignals.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <pthread.h>

bool port::StartSdlEvents() { return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }

void port::ListenForCloseSignals(bool (*startEvents)())
{
    // SDL's event loop takes both signals where nothing else has, and keeps them until exit.
    if (!startEvents()) {
        std::fprintf(stderr, "SIGINT and SIGTERM do not ask the game to close: SDL's events did not start (%s)\n",
                     SDL_GetError());
        return;
    }
    sigset_t closeSignals;
    sigemptyset(&closeSignals);
    sigaddset(&closeSignals, SIGINT);
    sigaddset(&closeSignals, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &closeSignals, nullptr);
}
