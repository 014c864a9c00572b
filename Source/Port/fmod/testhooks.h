#pragma once
// Test aids of the sound library: mixing without a device, and outputs that fail.
#include <cstdint>

namespace port::fmod {

// Runs the mix the device would run for frames frames of interleaved 16-bit stereo,
// moving every voice on; meant for output 0, whose clock then stays still.
void MixOffline(std::int16_t* stereo, int frames);

// FSOUND_Init fails for every output whose bit (1 << output) is set, as with no card.
void SetFailingOutputs(unsigned outputMask);

} // namespace port::fmod
