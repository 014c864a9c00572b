#pragma once
// The sound card through SDL2: 16-bit stereo at the mixing rate, 1024-frame buffers,
// filled on SDL's audio thread by a render function.
#include <cstdint>
#include <memory>

namespace port::fmod {

class AudioDevice {
public:
    using Render = void (*)(std::int16_t* stereo, int frames);

    // Null when there is no device to open.
    static std::unique_ptr<AudioDevice> Open(int rate, Render render);
    // Returns when the audio thread has stopped calling the render function.
    ~AudioDevice();

    void Start();

private:
    AudioDevice(unsigned id, Render render) : id(id), render(render) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned id;
    Render render;
};

} // namespace port::fmod
