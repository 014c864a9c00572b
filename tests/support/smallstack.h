#pragma once
// Runs a function on a thread with a small stack of its own, so that a recursion that
// would need a deep input to exhaust the main thread's stack shows with a small one.
#include <pthread.h>

#include <cstddef>
#include <functional>

inline void RunOnSmallStack(std::size_t stackBytes, const std::function<void()>& body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    auto run = [](void* function) -> void* {
        (*static_cast<const std::function<void()>*>(function))();
        return nullptr;
    };
    if (pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)) == 0)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}
