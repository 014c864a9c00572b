#pragma once
// Base of the process-wide objects made on first use. Constructing a T in any way makes
// it the instance, and destroying the instance clears it, so the accessor makes a new
// one on its next call. Instances made by the accessor are deleted at exit, in reverse
// order of creation, interleaved with the static objects by the same rule, also when a
// T constructed later took their place; one constructed otherwise is its owner's to
// delete, at exit too.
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
            made->earlierMade_ = newestMade_;
            newestMade_ = made;
            instance_.store(made, std::memory_order_release);
            std::atexit(DeleteNewestMade);
        }
        return static_cast<T*>(instance_.load(std::memory_order_relaxed));
    }

    // Deletes the instances the accessor made that are still alive, newest first, as the
    // exit would; the accessor makes a new one on its next call. One constructed
    // otherwise stays its owner's. Main thread only.
    static void DeleteMadeInstances()
    {
        while (newestMade_)
            delete newestMade_;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() { instance_.store(this, std::memory_order_release); }
    virtual ~Singleton()
    {
        Singleton* self = this;
        instance_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
        for (Singleton** link = &newestMade_; *link != nullptr; link = &(*link)->earlierMade_)
            if (*link == this) {
                *link = earlierMade_;
                break;
            }
    }

private:
    // Kept as the base pointer: a T* cannot be formed while T is still being built.
    static inline std::atomic<Singleton*> instance_{nullptr};
    // The instances the accessor made that are still alive, newest first, linked through
    // earlierMade_.
    static inline Singleton* newestMade_ = nullptr;
    Singleton* earlierMade_ = nullptr;

    // One exit handler per instance made: it deletes the newest still alive, so that
    // every one alive at exit goes, newest first.
    static void DeleteNewestMade() { delete newestMade_; }
};
