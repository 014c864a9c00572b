/*
 * Turns elapsed port clock time into a count of output frames and moves the mixer's voices on by
 * those not yet done.
 */
#include "Port/fmod/nullsink.h"

#include <algorithm>

#include "Port/w32/clock.h"

namespace port::fmod {

void NullSink::Start(int outputRate)
{
    rate = outputRate;
    startNanoseconds = ClockNanoseconds();
    framesDone = 0;
}

std::int64_t NullSink::FramesSinceStart() const
{
    constexpr std::int64_t second = 1000000000;
    const std::int64_t elapsed = ClockNanoseconds() - startNanoseconds;
    // Whole seconds and the rest are scaled apart to keep the products small: 2.5 seconds at 44100
    // Hz give 88200 + 22050 = 110250 frames.
    return elapsed / second * rate + elapsed % second * rate / second;
}

void NullSink::CatchUp(Mixer& mixer)
{
    const std::int64_t frames = FramesSinceStart();
    if (frames < framesDone) {
        // The clock was switched (to or from a test clock): count from now.
        Start(rate);
        return;
    }
    for (std::int64_t left = frames - framesDone; left > 0;) {
        // Mix takes an int, so a long gap is split into runs that fit.
        const int run = static_cast<int>(std::min<std::int64_t>(left, 1 << 20));
        mixer.Mix(nullptr, run);
        left -= run;
    }
    framesDone = frames;
}

} // namespace port::fmod
