/*
 * Implements the FSOUND calls on one shared library object that holds the mixer, its voices and
 * the output. With a device, SDL's audio thread pulls sound through Render; without one, calls
 * that take Library::Lock first advance the voices to the present by the clock. Either way the
 * voices are worked on under the same lock. Output settings are accepted only while the library is
 * closed, FSOUND_Init opens the mixer and output, and FSOUND_Close undoes that. Samples are
 * decoded whole when loaded, while streams keep a decoder that is read as they play.
 */
#include "Port/fmod/fmod.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "Port/fmod/audiodevice.h"
#include "Port/fmod/mixer.h"
#include "Port/fmod/nullsink.h"
#include "Port/fmod/testhooks.h"

namespace port::fmod {
namespace {

// The library's one instance. Whatever the mixing thread reads changes only under the
// lock, and the mixing thread holds it for a whole buffer, so a call that returns has
// its effect and no voice reads what a free or close gives back.
struct Library {
    std::mutex lock;
    Mixer mixer;
    NullSink nullSink;
    std::unique_ptr<AudioDevice> device;
    // Room for 1024 stereo frames of float samples; Render splits longer requests to fit.
    std::vector<float> mixBuffer = std::vector<float>(2 * 1024);
    int output = FSOUND_OUTPUT_DSOUND;
    bool open = false;
    // One bit for each output number; a set bit makes FSOUND_Init fail for that output.
    unsigned failingOutputs = 0;
    // When set, FSOUND_Init opens no device even if the output asks for one, so the voices follow
    // the clock.
    bool keepToTheClock = false;

    // Takes the lock; without a device, first brings the voices up to the clock.
    std::unique_lock<std::mutex> Lock()
    {
        // The catch-up comes before the caller's change, so that time already past is mixed with
        // the old settings. The lock is handed to the caller and must be kept for as long as it
        // touches voices.
        std::unique_lock<std::mutex> held(lock);
        if (open && !device)
            nullSink.CatchUp(mixer);
        return held;
    }

    // Calls action on one channel or, for FSOUND_ALL, on every channel; false when
    // the channel does not exist.
    template <typename Action> bool ForChannels(int channel, Action action)
    {
        // The lock is held while the action runs, so an action must not call anything that takes
        // it again: the mutex is not recursive.
        const auto held = Lock();
        if (channel == FSOUND_ALL) {
            for (Voice& voice : mixer.Voices())
                action(voice);
            return open;
        }
        // A null voice covers a channel number the mixer does not have.
        Voice* voice = mixer.Channel(channel);
        if (voice == nullptr)
            return false;
        action(*voice);
        return true;
    }

    // The voice a play goes to: the one named or, for FSOUND_FREE, the first idle one.
    int PickChannel(int channel) const
    {
        return channel == FSOUND_FREE ? mixer.FreeChannel() : channel;
    }
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

void Render(std::int16_t* stereo, int frames)
{
    Library& library = TheLibrary();
    const std::lock_guard<std::mutex> held(library.lock);
    const int chunk = static_cast<int>(library.mixBuffer.size() / 2);
    // Mixes in pieces no longer than the mix buffer: 2500 frames become runs of 1024, 1024 and
    // 452. Positions in the output are doubled because each frame is two samples.
    for (int done = 0; done < frames; done += chunk) {
        const int run = std::min(chunk, frames - done);
        library.mixer.Mix(library.mixBuffer.data(), run);
        ToPcm16(library.mixBuffer.data(), stereo + 2 * done, 2 * run);
    }
}

// Set-up calls only change what the next FSOUND_Init opens.
bool WhileClosed() { return !TheLibrary().open; }

} // namespace

// Goes the same way as the audio thread, lock included, so it moves the voices forward just as
// playback does.
void MixOffline(std::int16_t* stereo, int frames) { Render(stereo, frames); }

void SetFailingOutputs(unsigned outputMask) { TheLibrary().failingOutputs = outputMask; }

void KeepToTheClock(bool on) { TheLibrary().keepToTheClock = on; }

} // namespace port::fmod

using port::fmod::TheLibrary;
using port::fmod::Voice;

bool FSOUND_SetHWND(void*) { return port::fmod::WhileClosed(); }

// Driver 0 is the only one accepted.
bool FSOUND_SetDriver(int driver) { return port::fmod::WhileClosed() && driver == 0; }

bool FSOUND_SetMixer(int) { return port::fmod::WhileClosed(); }

bool FSOUND_SetOutput(int output)
{
    if (!port::fmod::WhileClosed() || output < FSOUND_OUTPUT_NOSOUND || output > FSOUND_OUTPUT_DSOUND)
        return false;
    TheLibrary().output = output;
    return true;
}

bool FSOUND_Init(int mixRate, int channels, unsigned)
{
    auto& library = TheLibrary();
    // The shift binds before the &, so this tests the bit of the chosen output: a mask of 4 fails
    // output number 2. A second init without a close in between is refused as well.
    if (library.open || mixRate <= 0 || channels < 0 || (library.failingOutputs >> library.output & 1) != 0)
        return false;
    // Kept local until it has opened, so that a failure leaves the library closed and unchanged,
    // and the caller can choose another output and try again.
    std::unique_ptr<port::fmod::AudioDevice> device;
    if (library.output != FSOUND_OUTPUT_NOSOUND && !library.keepToTheClock) {
        device = port::fmod::AudioDevice::Open(mixRate, port::fmod::Render);
        if (!device)
            return false;
    }
    {
        const std::lock_guard<std::mutex> held(library.lock);
        library.mixer.Open(channels, mixRate);
        library.nullSink.Start(mixRate);
        library.device = std::move(device);
        library.open = true;
    }
    // The device starts only once the mixer is open and the lock is released, since its thread
    // calls Render, which needs both.
    if (library.device)
        library.device->Start();
    return true;
}

void FSOUND_Close()
{
    auto& library = TheLibrary();
    std::unique_ptr<port::fmod::AudioDevice> device;
    {
        const std::lock_guard<std::mutex> held(library.lock);
        library.mixer.Close();
        library.open = false;
        // Moved out so that the device outlives the lock; destroying it waits for the audio
        // thread.
        device = std::move(library.device);
    }
    // Closed outside the lock: the audio thread may be waiting for it.
    device.reset();
}

int FSOUND_GetMaxChannels()
{
    const auto held = TheLibrary().Lock();
    return TheLibrary().mixer.Channels();
}

int FSOUND_GetOutputRate()
{
    const auto held = TheLibrary().Lock();
    return TheLibrary().mixer.Rate();
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample)
{
    auto& library = TheLibrary();
    const auto held = library.Lock();
    // Picking and starting happen under one lock, so no other call can take the idle channel in
    // between.
    const int picked = library.PickChannel(channel);
    Voice* voice = library.mixer.Channel(picked);
    if (sample == nullptr || voice == nullptr)
        return -1;
    voice->PlaySample(sample, library.mixer.Rate());
    return picked;
}

bool FSOUND_StopSound(int channel)
{
    return TheLibrary().ForChannels(channel, [](Voice& voice) { voice.Stop(); });
}

bool FSOUND_IsPlaying(int channel)
{
    bool playing = false;
    // For FSOUND_ALL the answer is true if at least one voice plays. For a missing channel the
    // action never runs and the answer stays false.
    TheLibrary().ForChannels(channel, [&](Voice& voice) { playing = playing || voice.IsPlaying(); });
    return playing;
}

bool FSOUND_SetPaused(int channel, bool paused)
{
    return TheLibrary().ForChannels(channel, [=](Voice& voice) { voice.SetPaused(paused); });
}

bool FSOUND_SetLoopMode(int channel, unsigned loopMode)
{
    const bool loop = (loopMode & FSOUND_LOOP_NORMAL) != 0;
    return TheLibrary().ForChannels(channel, [=](Voice& voice) { voice.SetLoop(loop); });
}

bool FSOUND_SetVolume(int channel, int volume)
{
    return TheLibrary().ForChannels(channel, [=](Voice& voice) { voice.SetVolume(volume); });
}

bool FSOUND_SetPan(int channel, int pan)
{
    return TheLibrary().ForChannels(channel, [=](Voice& voice) { voice.SetPan(pan); });
}

bool FSOUND_SetFrequency(int channel, int hertz)
{
    auto& library = TheLibrary();
    return library.ForChannels(channel, [&](Voice& voice) { voice.SetFrequency(hertz, library.mixer.Rate()); });
}

void FSOUND_SetSFXMasterVolume(int volume)
{
    const auto held = TheLibrary().Lock();
    TheLibrary().mixer.SetMasterVolume(volume);
}

// Taking the lock is the whole work: without a device it brings the voices up to the clock, and
// with one it changes nothing.
void FSOUND_Update() { const auto held = TheLibrary().Lock(); }

FSOUND_SAMPLE* FSOUND_Sample_Load(int, const char* data, unsigned mode, int offset, int length)
{
    if ((mode & FSOUND_LOADMEMORY) == 0 || data == nullptr || offset < 0 || length <= 0)
        return nullptr;
    // Decoding runs without the lock, as no voice can know this sample yet; a long file therefore
    // does not hold up the mixing thread. The samples are a decoded copy, so playing them does not
    // read data again.
    auto sample = std::make_unique<FSOUND_SAMPLE>();
    if (!port::fmod::DecodeWhole(reinterpret_cast<const unsigned char*>(data) + offset,
                                 static_cast<std::size_t>(length), sample->pcm))
        return nullptr;
    sample->loop = (mode & FSOUND_LOOP_NORMAL) != 0;
    return sample.release();
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample)
{
    if (sample == nullptr)
        return;
    {
        // Every voice on this sample must stop before the delete, or the mixing thread would read
        // freed memory. One sample may play on several channels, so the search does not end at the
        // first match.
        const auto held = TheLibrary().Lock();
        for (Voice& voice : TheLibrary().mixer.Voices())
            if (voice.Sample() == sample)
                voice.Stop();
    }
    delete sample;
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority)
{
    if (sample == nullptr)
        return false;
    // The order must match that of the outputs below. Only the rate comes from the sample; a null
    // output is skipped.
    const int defaults[] = {sample->pcm.rate, 255, 128, 255};
    int* const outputs[] = {frequency, volume, pan, priority};
    for (int i = 0; i < 4; ++i)
        if (outputs[i] != nullptr)
            *outputs[i] = defaults[i];
    return true;
}

unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample)
{
    return sample == nullptr ? 0 : static_cast<unsigned>(sample->pcm.Frames());
}

// Streams decode in small blocks on the mixing thread, so there is no buffer to size.
bool FSOUND_Stream_SetBufferSize(int) { return true; }

FSOUND_STREAM* FSOUND_Stream_Open(const char* data, unsigned mode, int offset, int length)
{
    if ((mode & FSOUND_LOADMEMORY) == 0 || data == nullptr || offset < 0 || length <= 0)
        return nullptr;
    // The decoder reads from the caller's memory as the stream plays, so data must stay alive
    // until the stream is closed.
    auto decoder = port::fmod::OpenDecoder(reinterpret_cast<const unsigned char*>(data) + offset,
                                           static_cast<std::size_t>(length));
    if (!decoder)
        return nullptr;
    return new FSOUND_STREAM(std::move(decoder), (mode & FSOUND_LOOP_NORMAL) != 0);
}

int FSOUND_Stream_GetOpenState(FSOUND_STREAM* stream) { return stream == nullptr ? -1 : 0; }

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream)
{
    auto& library = TheLibrary();
    const auto held = library.Lock();
    const int picked = library.PickChannel(channel);
    Voice* voice = library.mixer.Channel(picked);
    if (stream == nullptr || voice == nullptr)
        return -1;
    // One play position per stream: playing it here ends its play elsewhere.
    if (Voice* playing = library.mixer.Channel(stream->channel))
        playing->Stop();
    voice->PlayStream(stream, library.mixer.Rate());
    // Remembered so that a later play, stop or close of this stream can find its voice.
    stream->channel = picked;
    return picked;
}

bool FSOUND_Stream_Stop(FSOUND_STREAM* stream)
{
    if (stream == nullptr)
        return false;
    auto& library = TheLibrary();
    const auto held = library.Lock();
    if (Voice* playing = library.mixer.Channel(stream->channel))
        playing->Stop();
    return true;
}

bool FSOUND_Stream_Close(FSOUND_STREAM* stream)
{
    // This refuses null and stops the voice under the lock. The lock is free again when it
    // returns, and the stream can then be deleted without a voice reading it.
    if (!FSOUND_Stream_Stop(stream))
        return false;
    delete stream;
    return true;
}

int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream)
{
    if (stream == nullptr)
        return 0;
    // Frames are multiplied first, in 64 bits, to keep the milliseconds: 66150 frames at 44100 Hz
    // give 1500, where dividing first would give 1000. A length beyond int is cut to INT_MAX.
    return static_cast<int>(std::min<std::int64_t>(stream->Frames() * 1000 / stream->Rate(), INT_MAX));
}
