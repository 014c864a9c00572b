#include "Port/w32/closesignals.h"

#include <SDL.h>

#include <csignal>
#include <pthread.h>

void port::ListenForCloseSignals()
{
    // SDL's event loop takes both signals where nothing else has, and keeps them until exit.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    sigset_t closeSignals;
    sigemptyset(&closeSignals);
    sigaddset(&closeSignals, SIGINT);
    sigaddset(&closeSignals, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &closeSignals, nullptr);
}
