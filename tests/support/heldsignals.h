#pragma once
// Holds signals back in the calling thread while it lives; then the thread's mask is as
// before. A program started meanwhile would begin with them held back, unless the starter
// clears its mask.
#include <csignal>
#include <initializer_list>
#include <pthread.h>

class SignalsHeldBack {
public:
    explicit SignalsHeldBack(std::initializer_list<int> signalNumbers)
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : signalNumbers)
            sigaddset(&held, signalNumber);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

    // Whether the calling thread holds the signal back now.
    static bool IsHeldBack(int signalNumber)
    {
        sigset_t current;
        pthread_sigmask(SIG_BLOCK, nullptr, &current);
        return sigismember(&current, signalNumber) == 1;
    }

private:
    sigset_t previous_;
};
