// The sound library's software mixer: one second of 44.1 kHz stereo from 48 voices
// (resampled and panned; 9 of them Ogg streams decoding as they play), against SDL2's
// SDL_MixAudioFormat adding the same 48 voices already turned into 16-bit output.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "Port/w32/clock.h"
#include "Port/fmod/fmod.h"
#include "Port/fmod/testhooks.h"
#include "support/sound/soundfiles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = 44100;
constexpr int bufferFrames = 1024;
constexpr int voices = 48;
constexpr int streamVoices = 9;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The library on its silent output with a clock that stands still, 48 voices playing.
class Scene {
public:
    Scene()
    {
        port::TestClock::Enable();
        FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
        FSOUND_Init(rate, voices, 0);
        const int sampleRates[] = {22050, 32000, 44100, 48000};
        for (int v = 0; v < voices; ++v) {
            const int channels = 1 + v % 2;
            const bool stream = v < streamVoices;
            const int fileRate = stream ? rate : sampleRates[v % 4];
            const auto tone = soundfiles::Sine(fileRate, channels, 2 * fileRate, 200 + 37 * v, 0.3);
            files.push_back(stream ? soundfiles::Ogg(tone, channels, fileRate)
                                   : soundfiles::Wav(tone, channels, fileRate, 16));
            const auto data = reinterpret_cast<const char*>(files.back().data());
            const int size = static_cast<int>(files.back().size());
            if (stream) {
                streams.push_back(FSOUND_Stream_Open(data, FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, 0, size));
                FSOUND_Stream_Play(v, streams.back());
            } else {
                samples.push_back(FSOUND_Sample_Load(FSOUND_FREE, data, FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, 0, size));
                FSOUND_PlaySound(v, samples.back());
            }
            FSOUND_SetFrequency(v, fileRate * (97 + v % 7) / 100);
            FSOUND_SetPan(v, v * 255 / (voices - 1));
            FSOUND_SetVolume(v, 120 + v);
        }
    }

    ~Scene()
    {
        FSOUND_Close();
        for (FSOUND_SAMPLE* sample : samples)
            FSOUND_Sample_Free(sample);
        for (FSOUND_STREAM* stream : streams)
            FSOUND_Stream_Close(stream);
        port::TestClock::Disable();
    }

    // One second, one device buffer at a time.
    static void MixOneSecond(std::vector<std::int16_t>& out)
    {
        for (int done = 0; done < rate; done += bufferFrames)
            port::fmod::MixOffline(out.data(), std::min(bufferFrames, rate - done));
    }

private:
    std::vector<soundfiles::Bytes> files;
    std::vector<FSOUND_SAMPLE*> samples;
    std::vector<FSOUND_STREAM*> streams;
};

// The reference: 48 voices of 16-bit stereo, added by SDL one device buffer at a time.
class SdlReference {
public:
    SdlReference()
    {
        for (int v = 0; v < voices; ++v)
            tracks.push_back(soundfiles::Sine(rate, 2, rate, 200 + 37 * v, 0.3));
    }

    void MixOneSecond(std::vector<std::int16_t>& out) const
    {
        constexpr int frameBytes = 4;
        for (int done = 0; done < rate; done += bufferFrames) {
            const int frames = std::min(bufferFrames, rate - done);
            std::fill_n(out.begin(), 2 * frames, 0);
            for (const auto& track : tracks)
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                                   reinterpret_cast<const Uint8*>(track.data() + 2 * done), AUDIO_S16SYS,
                                   frames * frameBytes, SDL_MIX_MAXVOLUME * 3 / 4);
        }
    }

private:
    std::vector<std::vector<std::int16_t>> tracks;
};

void MixOneSecond(benchmark::State& state)
{
    Scene scene;
    const SdlReference reference;
    std::vector<std::int16_t> out(2 * bufferFrames);
    double ours = 0;
    double sdl = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Scene::MixOneSecond(out);
        const auto mixed = Clock::now();
        reference.MixOneSecond(out);
        sdl += Seconds(Clock::now() - mixed);
        ours += Seconds(mixed - start);
        state.SetIterationTime(Seconds(mixed - start));
        benchmark::DoNotOptimize(out.data());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["fraction_of_real_time"] = ours / n; // target under 0.05
    state.counters["ratio_to_SDL_MixAudioFormat"] = ours / sdl;
}
BENCHMARK(MixOneSecond)->UseManualTime()->Unit(benchmark::kMillisecond);

// The calls a frame of the game makes on the main thread, each holding the audio lock,
// between device buffers; the longest of them bounds how long the main thread keeps
// the mixer waiting.
void LongestMainThreadHold(benchmark::State& state)
{
    Scene scene;
    const auto tone = soundfiles::Sine(rate, 2, rate / 2, 300, 0.3);
    const soundfiles::Bytes wav = soundfiles::Wav(tone, 2, rate, 16);
    const soundfiles::Bytes ogg = soundfiles::Ogg(tone, 2, rate);
    const auto data = [](const soundfiles::Bytes& file) { return reinterpret_cast<const char*>(file.data()); };
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, data(wav), FSOUND_LOADMEMORY, 0, static_cast<int>(wav.size()));
    FSOUND_STREAM* stream = FSOUND_Stream_Open(data(ogg), FSOUND_LOADMEMORY, 0, static_cast<int>(ogg.size()));
    std::vector<std::int16_t> out(2 * bufferFrames);
    Clock::duration longest{};
    const auto timed = [&](auto call) {
        const auto start = Clock::now();
        call();
        longest = std::max(longest, Clock::now() - start);
    };
    int frame = 0;
    for (auto _ : state) {
        port::fmod::MixOffline(out.data(), bufferFrames);
        const int channel = frame++ % voices;
        timed([&] { FSOUND_Update(); });
        timed([&] { FSOUND_IsPlaying(channel); });
        timed([&] { FSOUND_SetVolume(channel, frame % 256); });
        timed([&] { FSOUND_SetPan(channel, frame % 256); });
        timed([&] { FSOUND_PlaySound(channel, sample); });
        timed([&] { FSOUND_SetPaused(channel, true); });
        timed([&] { FSOUND_SetLoopMode(channel, FSOUND_LOOP_OFF); });
        timed([&] { FSOUND_SetPaused(channel, false); });
        timed([&] { FSOUND_Stream_Play((channel + 1) % voices, stream); });
        timed([&] { FSOUND_StopSound((channel + 2) % voices); });
        timed([&] { FSOUND_SetPaused(FSOUND_ALL, false); });
    }
    FSOUND_Sample_Free(sample);
    FSOUND_Stream_Close(stream);
    state.counters["longest_hold_ms"] = Seconds(longest) * 1000; // target under 1
}
BENCHMARK(LongestMainThreadHold)->Unit(benchmark::kMicrosecond);

} // namespace
