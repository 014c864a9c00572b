#pragma once
// Test aids of the sound library: mixing without a device, outputs that fail, and sound
// on the port clock.
#include <cstdint>

namespace port::fmod {

// Runs the mix the device would run for frames frames of interleaved 16-bit stereo,
// moving every voice on; meant for output 0, whose clock then stays still.
void MixOffline(std::int16_t* stereo, int frames);

// FSOUND_Init fails for every output whose bit (1 << output) is set, as with no card.
void SetFailingOutputs(unsigned outputMask);

// While on, every output FSOUND_Init opens plays into no device: the voices move on by the
// port clock, as under FSOUND_OUTPUT_NOSOUND, so on a test clock a sound ends in the same
// frame on every run, however fast the machine.
void KeepToTheClock(bool on);

} // namespace port::fmod
