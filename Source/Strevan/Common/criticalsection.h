#pragma once
// A re-entrant lock that remembers whether it was entered through it.
#include <mutex>

class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    ~CriticalSection()
    {
        if (held_)
            Leave();
    }

    void Enter()
    {
        section_.lock();
        held_ = true;
    }

    // The flag is cleared while the section is still held, so no other thread sees it.
    void Leave()
    {
        held_ = false;
        section_.unlock();
    }

    bool IsHeld() const { return held_; }

    // Enters for the life of a scope, left also when an exception passes.
    class Guard {
    public:
        explicit Guard(CriticalSection& section) : section_(section) { section_.Enter(); }
        ~Guard() { section_.Leave(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CriticalSection& section_;
    };

private:
    bool held_ = false;
    std::recursive_mutex section_;
};
