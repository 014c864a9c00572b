#pragma once
// Placeholder sounds: one waveform at a level, faded in and out so that a loop of it
// does not click.
#include <cstdint>
#include <vector>

inline constexpr int synthRate = 44100;
// The fade at each end, shortened to a quarter of a short sound.
inline constexpr double fadeSeconds = 0.01;

enum class Waveform { sine, square, noise };

struct Tone {
    double seconds = 0;
    Waveform waveform = Waveform::sine;
    double hertz = 0;  // noise: how often a new random level is drawn
    double volume = 0; // the peak, 0 to 1
};

// Mono 16-bit samples at synthRate: seconds x synthRate of them, rounded.
std::vector<std::int16_t> Synthesise(const Tone& tone);
