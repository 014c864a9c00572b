/*
 * Resamples one sound by linear interpolation and adds it to the stereo mix. Mix reads from the
 * current window until the position reaches its last frame, then NextWindow supplies another: body
 * and seam in turn for a sample, refilled blocks and a silent tail for a stream. The position
 * counts from the window's first frame, so each change of window takes off the frames left behind.
 */
#include "Port/fmod/voice.h"

#include <algorithm>
#include <cmath>

namespace port::fmod {
namespace {
constexpr int minimumFrequency = 100;
constexpr int maximumFrequency = 705600;
}

void Voice::PlaySample(FSOUND_SAMPLE* played, int outputRate)
{
    // Comes first so that a stream still playing on this voice is told it has no channel any more.
    Stop();
    sample = played;
    channels = played->pcm.channels;
    window = played->pcm.samples.data();
    windowFrames = static_cast<int>(played->pcm.Frames());
    stage = Stage::Body;
    position = 0;
    loop = played->loop;
    paused = false;
    volume = 255;
    pan = 128;
    UpdateGains();
    SetFrequency(played->pcm.rate, outputRate);
}

void Voice::PlayStream(FSOUND_STREAM* played, int outputRate)
{
    Stop();
    stream = played;
    channels = played->Channels();
    window = nullptr;
    // An empty window makes the first Mix call NextWindow at once, and that call rewinds the
    // stream and decodes its first block.
    windowFrames = 0;
    stage = Stage::Start;
    position = 0;
    paused = false;
    volume = 255;
    pan = 128;
    UpdateGains();
    SetFrequency(played->Rate(), outputRate);
}

void Voice::Stop()
{
    if (stream != nullptr)
        stream->channel = -1;
    sample = nullptr;
    stream = nullptr;
    window = nullptr;
    windowFrames = 0;
}

void Voice::SetVolume(int value)
{
    volume = std::clamp(value, 0, 255);
    UpdateGains();
}

void Voice::SetPan(int value)
{
    pan = std::clamp(value, 0, 255);
    UpdateGains();
}

void Voice::SetFrequency(int hertz, int outputRate)
{
    // A 22050 Hz sound on a 44100 Hz output gets step 0.5, so each source frame lasts two output
    // frames. The output rate must not be 0.
    step = static_cast<double>(std::clamp(hertz, minimumFrequency, maximumFrequency)) / outputRate;
}

// Each side keeps full level up to the centre and falls linearly to 0 at the far side.
void Voice::UpdateGains()
{
    const float level = volume / 255.0f;
    const float p = pan / 255.0f;
    // Pan 128 lies just right of the exact middle, 127.5, so left gets about 0.996 and right is
    // capped at 1.
    gainLeft = level * std::min(1.0f, 2 * (1 - p));
    gainRight = level * std::min(1.0f, 2 * p);
}

void Voice::Mix(float* stereo, int frames, float scale)
{
    // A paused voice keeps its place and still counts as playing, so its channel is not handed out
    // as free.
    if (!IsPlaying() || paused)
        return;
    const float left = gainLeft * scale;
    const float right = gainRight * scale;
    int done = 0;
    while (done < frames) {
        // Interpolating reads frames i and i + 1, so the last frame only starts a seam.
        const int last = windowFrames - 1;
        if (position >= last) {
            if (!NextWindow()) {
                Stop();
                return;
            }
            // Tests the new window too, since a large step can already have passed the end of a
            // two-frame seam.
            continue;
        }
        const double start = position;
        int run = frames - done;
        // Counts the output frames that start before the last source frame: from 10.5 with last 12
        // and step 0.5 there are 3, at 10.5, 11 and 11.5.
        const double room = std::ceil((last - start) / step);
        if (room < run)
            run = static_cast<int>(room);
        // Rounding in the division can give one frame too many, which would make MixRun read past
        // the window.
        while (run > 1 && start + (run - 1) * step >= last)
            --run;
        if (stereo != nullptr)
            MixRun(stereo + 2 * done, run, start, left, right);
        // Multiplied from the start, as in MixRun, so rounding errors do not add up frame by
        // frame.
        position = start + run * step;
        done += run;
    }
}

void Voice::MixRun(float* stereo, int frames, double start, float left, float right) const
{
    const float* in = window;
    if (channels == 1) {
        for (int k = 0; k < frames; ++k) {
            const double at = start + k * step;
            const int i = static_cast<int>(at);
            const float t = static_cast<float>(at - i);
            const float s = in[i] + (in[i + 1] - in[i]) * t;
            stereo[2 * k] += s * left;
            stereo[2 * k + 1] += s * right;
        }
        return;
    }
    for (int k = 0; k < frames; ++k) {
        const double at = start + k * step;
        const int i = static_cast<int>(at);
        const float t = static_cast<float>(at - i);
        const float* a = in + 2 * i;
        stereo[2 * k] += (a[0] + (a[2] - a[0]) * t) * left;
        stereo[2 * k + 1] += (a[1] + (a[3] - a[1]) * t) * right;
    }
}

bool Voice::NextWindow() { return sample != nullptr ? NextSampleWindow() : NextStreamWindow(); }

void Voice::EnterSeam(const float* lastFrame, const float* nextFrame)
{
    static constexpr float silence[2] = {};
    std::copy_n(lastFrame, channels, seam);
    std::copy_n(nextFrame != nullptr ? nextFrame : silence, channels, seam + channels);
    // The old window's last frame is now frame 0: position 99.25 in a window of 100 frames becomes
    // 0.25.
    position -= windowFrames - 1;
    window = seam;
    windowFrames = 2;
}

bool Voice::NextSampleWindow()
{
    const Pcm& pcm = sample->pcm;
    if (stage == Stage::Body) {
        const float* lastFrame = pcm.samples.data() + (pcm.Frames() - 1) * channels;
        // The loop mode is read only when the body runs out, so a change during play counts from
        // the end of the current pass.
        EnterSeam(lastFrame, loop ? pcm.samples.data() : nullptr);
        stage = Stage::Seam;
        return true;
    }
    if (!loop)
        return false;
    // The seam's second frame is the sample's first, so 1.25 in the seam is 0.25 in the body.
    position -= 1;
    window = pcm.samples.data();
    windowFrames = static_cast<int>(pcm.Frames());
    stage = Stage::Body;
    return true;
}

// The voice's own loop flag plays no part here; a looping stream goes round inside Decode, so 0
// frames mean a real end.
bool Voice::NextStreamWindow()
{
    float* block = stream->block.data();
    if (stage == Stage::Start) {
        if (!stream->Rewind())
            return false;
        window = block;
        windowFrames = stream->Decode(block, FSOUND_STREAM::blockFrames);
        stage = Stage::Body;
        return windowFrames > 0;
    }
    if (stage == Stage::Tail)
        return false;
    // The block's last frame becomes the first of the next block.
    std::copy_n(block + (windowFrames - 1) * channels, channels, block);
    // Must follow the copy above, since decoding overwrites the old block from its second frame
    // on.
    const int got = stream->Decode(block + channels, FSOUND_STREAM::blockFrames);
    if (got == 0) {
        EnterSeam(block, nullptr);
        stage = Stage::Tail;
        return true;
    }
    // After a first block of 2048 frames, position 2047.5 becomes 0.5, between the carried frame
    // and the first new one.
    position -= windowFrames - 1;
    windowFrames = 1 + got;
    return true;
}

} // namespace port::fmod
