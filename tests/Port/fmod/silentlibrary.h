#pragma once
// The sound library opened on its silent output at 44.1 kHz with 48 channels, on a test
// clock that stands still, so every frame heard comes from an offline mix.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Port/w32/clock.h"
#include "Port/fmod/fmod.h"
#include "Port/fmod/testhooks.h"
#include "support/sound/soundfiles.h"

class SilentLibrary : public ::testing::Test {
protected:
    static constexpr int rate = 44100;

    void SetUp() override
    {
        port::TestClock::Enable();
        ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
        ASSERT_TRUE(FSOUND_Init(rate, 48, 0));
    }

    void TearDown() override
    {
        FSOUND_Close();
        for (FSOUND_SAMPLE* sample : samples)
            FSOUND_Sample_Free(sample);
        for (FSOUND_STREAM* stream : streams)
            FSOUND_Stream_Close(stream);
        port::TestClock::Disable();
    }

    FSOUND_SAMPLE* LoadSample(const soundfiles::Bytes& file, unsigned loop = FSOUND_LOOP_OFF)
    {
        FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(file.data()),
                                                   FSOUND_LOADMEMORY | loop, 0, static_cast<int>(file.size()));
        if (sample != nullptr)
            samples.push_back(sample);
        return sample;
    }

    // The file must outlive the stream.
    FSOUND_STREAM* OpenStream(const soundfiles::Bytes& file, unsigned loop = FSOUND_LOOP_OFF)
    {
        FSOUND_STREAM* stream =
            FSOUND_Stream_Open(reinterpret_cast<const char*>(file.data()),
                               FSOUND_NONBLOCKING | FSOUND_LOADMEMORY | loop, 0, static_cast<int>(file.size()));
        if (stream != nullptr)
            streams.push_back(stream);
        return stream;
    }

    // Interleaved stereo 16-bit output of the next frames.
    static std::vector<std::int16_t> Mix(int frames)
    {
        std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames));
        port::fmod::MixOffline(out.data(), frames);
        return out;
    }

    // One channel of interleaved stereo.
    static std::vector<std::int16_t> Side(const std::vector<std::int16_t>& stereo, int side)
    {
        std::vector<std::int16_t> out;
        for (std::size_t i = side; i < stereo.size(); i += 2)
            out.push_back(stereo[i]);
        return out;
    }

    std::vector<FSOUND_SAMPLE*> samples;
    std::vector<FSOUND_STREAM*> streams;
};
