/*
 * Computes a tone sample by sample: the waveform gives a level from -1 to 1, then volume and the
 * fade's gain scale it to 16 bits. The noise generator starts from the same state in each call, so
 * equal tones give equal samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// A fixed sequence of levels in -1 .. 1, the same on every run.
class NoiseLevels {
public:
    double Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, divided by 8388608 give 0 to just under 2, then -1 to
        // just under 1.
        return (state_ >> 8) / static_cast<double>(1u << 23) - 1;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

} // namespace

std::vector<std::int16_t> Synthesise(const Tone& tone)
{
    const auto count = static_cast<std::size_t>(std::lround(tone.seconds * synthRate));
    // One second fades over 441 samples, a sound of 100 samples over 25.
    const double fade = std::min(fadeSeconds * synthRate, count / 4.0);
    std::vector<std::int16_t> samples(count);
    NoiseLevels noise;
    // Noise moves in straight lines between random levels, hertz of them a second.
    const double noiseStep = std::max(1.0, synthRate / tone.hertz);
    double from = noise.Next(), to = noise.Next(), along = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = 2 * std::numbers::pi * tone.hertz * static_cast<double>(i) / synthRate;
        double value = 0;
        switch (tone.waveform) {
        case Waveform::sine:
            value = std::sin(phase);
            break;
        case Waveform::square:
            value = std::sin(phase) >= 0 ? 1 : -1;
            break;
        case Waveform::noise:
            if (along >= noiseStep) {
                // Keeping the remainder holds the average spacing: at 1000 Hz the step is 44.1,
                // and 45 becomes 0.9.
                along -= noiseStep;
                from = std::exchange(to, noise.Next());
            }
            value = from + (to - from) * along / noiseStep;
            along += 1;
            break;
        }
        // Distance to the nearer end; it is 0 at the first and last sample, so both are silent.
        const double edge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
        const double gain = fade > 0 ? std::min(1.0, edge / fade) : 1.0;
        samples[i] = static_cast<std::int16_t>(std::lround(value * tone.volume * gain * 32767));
    }
    return samples;
}
