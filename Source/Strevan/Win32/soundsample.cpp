/*
 * Loads a sound either as a whole sample or as a stream, and takes it off the channels before its
 * memory goes. Both loaders start with Release, so loading leaves at most one kind set, and
 * GetLength asks whichever handle is there.
 */
#include "Strevan/Win32/soundsample.h"

#include <vector>

#include "Port/w32/clock.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Win32/fmodsound.h"

namespace {
constexpr DWORD streamOpenTimeoutMs = 2000;

std::int32_t StreamSize(IIOStream* file) { return file != nullptr ? file->GetSize() : 0; }

void StopChannelsHolding(const SoundSample* sample)
{
    SoundSystem* sound = SoundSystem::Instance();
    // One sound can be on several channels, so the search repeats after each stop until it finds
    // none.
    for (int channel; (channel = sound->FindChannel(sample)) != -1;)
        sound->StopChannel(channel);
}
}

void StopChannelsPlayingSound(IResource* resource)
{
    if (const auto* sample = dynamic_cast<const SoundSample*>(resource))
        StopChannelsHolding(sample);
}

SoundSample::~SoundSample() { Release(); }

void SoundSample::Release()
{
    // The order matters: channels stop before their handles go, and streamData goes last because
    // the open stream reads from it.
    StopChannelsHolding(this);
    FSOUND_Sample_Free(sample);
    sample = nullptr;
    FSOUND_Stream_Close(stream);
    stream = nullptr;
    streamData.reset();
}

void SoundSample::LoadSample(IIOStream* file)
{
    Release();
    const std::int32_t size = StreamSize(file);
    if (size <= 0)
        return;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    file->Read(buffer.data(), size);
    sample = FSOUND_Sample_Load(FSOUND_FREE, buffer.data(), FSOUND_LOADMEMORY | FSOUND_LOOP_OFF, 0, size);
}

void SoundSample::LoadStream(IIOStream* file, bool loop)
{
    Release();
    const std::int32_t size = StreamSize(file);
    streamData = std::make_unique<RawResource>(GetName(), size);
    if (size > 0)
        file->Read(streamData->Data(), size);
    FSOUND_Stream_SetBufferSize(1000);
    const unsigned mode = FSOUND_NONBLOCKING | FSOUND_LOADMEMORY | (loop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
    stream = FSOUND_Stream_Open(reinterpret_cast<const char*>(streamData->Data()), mode, 0, size);
    if (stream == nullptr) {
        DebugPrint("FSOUND_Stream_Open() failed\n");
        return;
    }
    // The open runs in the background, so poll every 10 ms for up to 2000 ms; a clock that wraps
    // round to a smaller value also ends the wait.
    const DWORD opened = timeGetTime();
    for (DWORD now = opened; now >= opened && now - opened <= streamOpenTimeoutMs; now = timeGetTime()) {
        if (FSOUND_Stream_GetOpenState(stream) == 0)
            return;
        Sleep(10);
    }
    DebugPrint("SoundSample::LoadStream() stream timed out\n");
}

float SoundSample::GetLength() const
{
    if (sample != nullptr) {
        int frequency = 0;
        FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
        // 44100 samples at 22050 Hz give 2.0 seconds.
        return frequency > 0 ? static_cast<float>(FSOUND_Sample_GetLength(sample)) / static_cast<float>(frequency) : 0;
    }
    if (stream != nullptr)
        return static_cast<float>(FSOUND_Stream_GetLengthMs(stream)) / 1000.0f;
    return 0;
}
