// The sound library's software mixer. One second of 44.1 kHz stereo from 48 voices as a
// scene plays them (resampled and panned; 9 of them Ogg streams decoding as they play)
// must take under 2 % of a core. And 48 sample voices against a plain loop doing the
// same work (linear resampling, volume and pan into float stereo, then 16-bit output).
// Each side keeps the level (the summed magnitude) of the last second it mixed, which
// must be the same within 5 % (the level drifts a little from second to second), as must
// the scene's against the level of its first second mixed beforehand; the hold
// benchmark keeps how many calls a frame it timed. After the timing the first second of
// the sample voices must have the same level on both sides within 2 %.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "ratioreporter.h"

#include "Port/w32/clock.h"
#include "Port/fmod/fmod.h"
#include "Port/fmod/testhooks.h"
#include "support/sound/soundfiles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = 44100;
constexpr int bufferFrames = 1024;
constexpr int voices = 48;
constexpr int sceneStreamVoices = 9;
const int sampleRates[] = {22050, 32000, 44100, 48000};

// What voice v plays and how.
struct VoiceSetting {
    int channels;
    int fileRate;
    int frequency;
    int pan;
    int volume;
    double hertz;
};

VoiceSetting SettingOf(int v, bool stream)
{
    const int fileRate = stream ? rate : sampleRates[v % 4];
    return {1 + v % 2, fileRate, fileRate * (97 + v % 7) / 100, v * 255 / (voices - 1), 120 + v, 200.0 + 37 * v};
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The library on its silent output with a clock that stands still, 48 voices playing.
class Scene {
public:
    // The first streamVoices voices are Ogg streams, the rest samples.
    explicit Scene(int streamVoices)
    {
        port::TestClock::Enable();
        FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
        FSOUND_Init(rate, voices, 0);
        for (int v = 0; v < voices; ++v) {
            const bool stream = v < streamVoices;
            const VoiceSetting setting = SettingOf(v, stream);
            const auto tone = soundfiles::Sine(setting.fileRate, setting.channels, 2 * setting.fileRate, setting.hertz, 0.3);
            files.push_back(stream ? soundfiles::Ogg(tone, setting.channels, setting.fileRate)
                                   : soundfiles::Wav(tone, setting.channels, setting.fileRate, 16));
            const auto data = reinterpret_cast<const char*>(files.back().data());
            const int size = static_cast<int>(files.back().size());
            if (stream) {
                streams.push_back(FSOUND_Stream_Open(data, FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, 0, size));
                FSOUND_Stream_Play(v, streams.back());
            } else {
                samples.push_back(FSOUND_Sample_Load(FSOUND_FREE, data, FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, 0, size));
                FSOUND_PlaySound(v, samples.back());
            }
            FSOUND_SetFrequency(v, setting.frequency);
            FSOUND_SetPan(v, setting.pan);
            FSOUND_SetVolume(v, setting.volume);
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

    // One second into second (2 * rate samples), one device buffer at a time.
    static void MixOneSecond(std::vector<std::int16_t>& second)
    {
        for (int done = 0; done < rate; done += bufferFrames)
            port::fmod::MixOffline(second.data() + 2 * done, std::min(bufferFrames, rate - done));
    }

private:
    std::vector<soundfiles::Bytes> files;
    std::vector<FSOUND_SAMPLE*> samples;
    std::vector<FSOUND_STREAM*> streams;
};

// The reference: the same 48 sample voices, looping, mixed by the plainest loop.
class PlainMixer {
public:
    PlainMixer()
    {
        for (int v = 0; v < voices; ++v) {
            const VoiceSetting setting = SettingOf(v, false);
            Track track;
            track.channels = setting.channels;
            for (std::int16_t value : soundfiles::Sine(setting.fileRate, setting.channels, 2 * setting.fileRate, setting.hertz, 0.3))
                track.frames.push_back(value / 32768.0f);
            track.step = static_cast<double>(setting.frequency) / rate;
            const float level = setting.volume / 255.0f;
            const float p = setting.pan / 255.0f;
            track.left = level * std::min(1.0f, 2 * (1 - p));
            track.right = level * std::min(1.0f, 2 * p);
            tracks.push_back(std::move(track));
        }
    }

    void MixBuffer(std::int16_t* out, int frames)
    {
        std::fill_n(mixed, 2 * frames, 0.0f);
        for (Track& track : tracks)
            track.Mix(mixed, frames);
        for (int k = 0; k < 2 * frames; ++k)
            out[k] = static_cast<std::int16_t>(std::lrint(std::clamp(mixed[k], -1.0f, 1.0f) * 32767.0f));
    }

    void MixOneSecond(std::vector<std::int16_t>& second)
    {
        for (int done = 0; done < rate; done += bufferFrames)
            MixBuffer(second.data() + 2 * done, std::min(bufferFrames, rate - done));
    }

private:
    struct Track {
        std::vector<float> frames;
        int channels = 1;
        double step = 1;
        float left = 0, right = 0;
        double position = 0;

        void Mix(float* stereo, int count)
        {
            const int length = static_cast<int>(frames.size()) / channels;
            for (int k = 0; k < count; ++k) {
                const int i = static_cast<int>(position);
                const float t = static_cast<float>(position - i);
                const float* a = frames.data() + channels * i;
                const float* b = frames.data() + channels * (i + 1 == length ? 0 : i + 1);
                const float l = a[0] + (b[0] - a[0]) * t;
                const float r = channels == 2 ? a[1] + (b[1] - a[1]) * t : l;
                stereo[2 * k] += l * left;
                stereo[2 * k + 1] += r * right;
                position += step;
                if (position >= length)
                    position -= length;
            }
        }
    };

    std::vector<Track> tracks;
    float mixed[2 * bufferFrames];
};

constexpr double levelTolerance = 0.05;

// The summed magnitude of the samples.
double Level(const std::vector<std::int16_t>& second)
{
    double sum = 0;
    for (const std::int16_t sample : second)
        sum += std::abs(sample);
    return sum;
}

// One second as a scene plays it; the counter is the share of a core it takes.
void MixOneSecond(benchmark::State& state)
{
    Scene scene(sceneStreamVoices);
    std::vector<std::int16_t> second(2 * rate);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Scene::MixOneSecond(second);
        seconds += Seconds(Clock::now() - start);
        benchmark::DoNotOptimize(second.data());
    }
    KeepWork(state, Level(second));
    state.counters["fraction_of_real_time"] = seconds / static_cast<double>(state.iterations());
    state.SetLabel("target: fraction_of_real_time under 0.02");
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond);

// The level of the first second of a scene with the given stream voices.
double FirstSecondLevel(int streamVoices)
{
    Scene scene(streamVoices);
    std::vector<std::int16_t> second(2 * rate);
    Scene::MixOneSecond(second);
    return Level(second);
}

// The first second of the 48 sample voices from both sides: the same level, within 2 %.
bool SameFirstSecond()
{
    const double ours = FirstSecondLevel(0);
    PlainMixer mixer;
    std::vector<std::int16_t> second(2 * rate);
    mixer.MixOneSecond(second);
    const double reference = Level(second);
    std::printf("one second of 48 sample voices: summed level %.0f (ours) and %.0f (plain loop)\n", ours, reference);
    return reference > 0 && std::fabs(ours - reference) <= 0.02 * reference;
}

void OursSampleVoices(benchmark::State& state)
{
    Scene scene(0);
    std::vector<std::int16_t> second(2 * rate);
    for (auto _ : state) {
        Scene::MixOneSecond(second);
        benchmark::DoNotOptimize(second.data());
    }
    KeepWork(state, Level(second));
}
BENCHMARK(OursSampleVoices)->Unit(benchmark::kMillisecond);

void PlainSampleVoices(benchmark::State& state)
{
    PlainMixer mixer;
    std::vector<std::int16_t> second(2 * rate);
    for (auto _ : state) {
        mixer.MixOneSecond(second);
        benchmark::DoNotOptimize(second.data());
    }
    KeepWork(state, Level(second));
}
BENCHMARK(PlainSampleVoices)->Unit(benchmark::kMillisecond);

// The calls a frame of the game makes on the main thread, each holding the audio lock,
// between device buffers; the longest of them bounds how long the main thread keeps
// the mixer waiting.
void LongestMainThreadHold(benchmark::State& state)
{
    Scene scene(sceneStreamVoices);
    const auto tone = soundfiles::Sine(rate, 2, rate / 2, 300, 0.3);
    const soundfiles::Bytes wav = soundfiles::Wav(tone, 2, rate, 16);
    const soundfiles::Bytes ogg = soundfiles::Ogg(tone, 2, rate);
    const auto data = [](const soundfiles::Bytes& file) { return reinterpret_cast<const char*>(file.data()); };
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, data(wav), FSOUND_LOADMEMORY, 0, static_cast<int>(wav.size()));
    FSOUND_STREAM* stream = FSOUND_Stream_Open(data(ogg), FSOUND_LOADMEMORY, 0, static_cast<int>(ogg.size()));
    std::vector<std::int16_t> out(2 * bufferFrames);
    Clock::duration longest{};
    std::int64_t calls = 0;
    const auto timed = [&](auto call) {
        const auto start = Clock::now();
        call();
        longest = std::max(longest, Clock::now() - start);
        ++calls;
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
    KeepWork(state, static_cast<double>(calls) / static_cast<double>(state.iterations()));
    state.counters["longest_hold_ms"] = Seconds(longest) * 1000; // target under 1
}
BENCHMARK(LongestMainThreadHold)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    constexpr double callsAFrame = 11;
    return RunBenchmarksWithRatios(
        argc, argv, {{.ours = "OursSampleVoices", .reference = "PlainSampleVoices", .tolerance = levelTolerance}},
        {{"MixOneSecond", FirstSecondLevel(sceneStreamVoices), levelTolerance},
         {"LongestMainThreadHold", callsAFrame}},
        SameFirstSecond);
}
