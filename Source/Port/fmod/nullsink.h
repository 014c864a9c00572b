#pragma once
// The output with no device: on each catch-up it moves every voice on by the frames
// the port clock has counted since the last one, so sounds still end when they would.
#include <cstdint>

#include "Port/fmod/mixer.h"

namespace port::fmod {

class NullSink {
public:
    void Start(int outputRate);
    void CatchUp(Mixer& mixer);

private:
    std::int64_t FramesSinceStart() const;

    int rate = 0;
    std::int64_t startNanoseconds = 0;
    std::int64_t framesDone = 0;
};

} // namespace port::fmod
