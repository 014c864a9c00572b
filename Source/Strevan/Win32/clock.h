#pragma once
// The high-resolution clock and the interval timer every scene receives each frame.
#include <cstdint>

class IClock {
public:
    virtual void Now(std::int64_t& count) = 0;

protected:
    ~IClock() = default;
};

// The performance counter.
class CLK_QPERF : public IClock {
public:
    CLK_QPERF();
    void Now(std::int64_t& count) override;

    std::int64_t frequency; // counts per second
};

class Timer {
public:
    // Reads the frequency and the count; the delta starts at 0.
    Timer();

    float GetDeltaSeconds() const;
    // 1 / delta seconds; a delta of at most 2^-23 s counts as 1 s.
    float GetFrameRate() const;

    CLK_QPERF clock;
    std::int64_t lastCount;
    std::int64_t deltaTicks;
    double secondsPerTick;
    double microsecondsPerTick;
    double millisecondsPerTick;
};
