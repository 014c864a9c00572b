#pragma once
// One channel of the mixer: what it plays, where it reads, and how loud, where and how
// fast. A voice reads from a window of frames in which it can interpolate: the whole
// sample, a stream's block, or the two frames across an end (the last frame and the
// first of the next pass, or silence).
#include "Port/fmod/sample.h"
#include "Port/fmod/stream.h"

namespace port::fmod {

class Voice {
public:
    // Start from the first frame at the sound's own rate, full volume, centred, unpaused.
    void PlaySample(FSOUND_SAMPLE* sample, int outputRate);
    void PlayStream(FSOUND_STREAM* stream, int outputRate);
    void Stop();

    bool IsPlaying() const { return sample != nullptr || stream != nullptr; }
    FSOUND_SAMPLE* Sample() const { return sample; }
    FSOUND_STREAM* Stream() const { return stream; }

    void SetPaused(bool pause) { paused = pause; }
    void SetLoop(bool looping) { loop = looping; }
    void SetVolume(int volume);
    void SetPan(int pan);
    void SetFrequency(int hertz, int outputRate);

    // Adds frames of output at this voice's gains times scale into interleaved stereo,
    // moving the read position on; with no buffer it only moves on. A sound that ends
    // stops the voice.
    void Mix(float* stereo, int frames, float scale);

private:
    enum class Stage { Start, Body, Seam, Tail };

    // Moves to the window after the current one; false when the sound has ended.
    bool NextWindow();
    bool NextSampleWindow();
    bool NextStreamWindow();
    void EnterSeam(const float* lastFrame, const float* nextFrame);
    void UpdateGains();
    void MixRun(float* stereo, int frames, double start, float left, float right) const;

    FSOUND_SAMPLE* sample = nullptr;
    FSOUND_STREAM* stream = nullptr;
    Stage stage = Stage::Start;
    const float* window = nullptr;
    int windowFrames = 0;
    int channels = 1;
    double position = 0; // frames from the window's first frame
    double step = 1;     // source frames per output frame
    float seam[4] = {};

    bool paused = false;
    bool loop = false;
    int volume = 255;
    int pan = 128;
    float gainLeft = 1;
    float gainRight = 1;
};

} // namespace port::fmod
