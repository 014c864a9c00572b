#pragma once
// Base of the process-wide objects made on first use. Constructing a T in any way makes
// it the instance, and destroying it clears the instance, so the accessor makes a new
// one on its next call. Instances made by the accessor are deleted at exit, in reverse
// order of creation, interleaved with the static objects by the same rule; one
// constructed otherwise is its owner's to delete, at exit too.
//
// The first call of each accessor must come from the main thread.
#include "Strevan/Common/criticalsection.h"

#include <atomic>
#include <cstdlib>

template <class T>
class Singleton {
public:
    static T* Instance()
    {
        if (Singleton* existing = instance_.load(std::memory_order_acquire))
            return static_cast<T*>(existing);
        static CriticalSection lock; // destroyed at exit, after every instance made under it
        CriticalSection::Guard guard(lock);
        if (!instance_.load(std::memory_order_relaxed)) {
            Singleton* made = new T();
            made_ = made;
            instance_.store(made, std::memory_order_release);
            std::atexit(DeleteInstance);
        }
        return static_cast<T*>(instance_.load(std::memory_order_relaxed));
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() { instance_.store(this, std::memory_order_release); }
    virtual ~Singleton()
    {
        instance_.store(nullptr, std::memory_order_release);
        if (made_ == this)
            made_ = nullptr;
    }

private:
    // Kept as the base pointer: a T* cannot be formed while T is still being built.
    static inline std::atomic<Singleton*> instance_{nullptr};
    // The last one the accessor made, until it is deleted.
    static inline Singleton* made_ = nullptr;

    static void DeleteInstance()
    {
        Singleton* existing = instance_.load(std::memory_order_acquire);
        if (existing != nullptr && existing == made_)
            delete existing;
    }
};
