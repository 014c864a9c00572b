#pragma once
// The test clock as the end-to-end driver runs it. It starts at a fixed time, so that
// whatever the game derives from the clock (random seeds) is the same on every run.
// Sleep moves it on as the test clock does; at the start of each frame it moves on to
// a tick (a multiple of 1/60 s after the start):
//   frame 0 starts at the first tick at or after the clock's time;
//   frame n starts at the first tick at or after the clock's time and at least the
//   pace (1 unless set) after the tick of frame n-1.
// So a frame lasts pace/60 s, and at pace 1 frame n starts at start + n/60 s, as long as
// nothing sleeps a frame's length or more within one frame (or before frame 0).
#include <atomic>
#include <cstdint>

namespace port::e2e {

class FrameClock {
public:
    static constexpr std::int64_t startNanoseconds = 1'000'000'000'000; // 1000 s
    static constexpr std::int64_t ticksPerSecond = 60;

    // Switches the port's test clock on at the start; the destructor switches it off.
    FrameClock();
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // The next frame starts; its number.
    int BeginFrame();
    // The frame running; -1 before the first.
    int Frame() const { return frame_; }
    // Ticks from the start of this frame to the start of the next, and of the later ones.
    void SetPace(int ticks) { pace_ = ticks; }

    // The time of a tick: start + tick/60 s, to the nanosecond below.
    static std::int64_t TickTime(std::int64_t tick);

private:
    std::atomic<int> frame_{-1};
    std::int64_t tick_ = -1;
    std::int64_t pace_ = 1;
};

} // namespace port::e2e
