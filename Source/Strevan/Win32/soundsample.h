#pragma once
// A sound resource: a sample decoded whole by the sound library, or a stream that the
// library decodes as it plays from the file kept here in memory.
#include <memory>

#include "Port/fmod/fmod.h"
#include "Strevan/Resources/iresource.h"
#include "Strevan/Resources/rawresource.h"

class IIOStream;

class SoundSample : public IResource {
public:
    explicit SoundSample(const char* name) : IResource(name) {}
    ~SoundSample() override;

    // Each drops what was loaded before. A file the library cannot read leaves no
    // handle: the resource still exists and plays nothing.
    void LoadSample(IIOStream* file);
    void LoadStream(IIOStream* file, bool loop);

    // Seconds; 0 when nothing is loaded.
    float GetLength() const;

    FSOUND_SAMPLE* sample = nullptr;
    FSOUND_STREAM* stream = nullptr;
    std::unique_ptr<RawResource> streamData; // the file a stream plays from

private:
    // Stops every channel holding this sound, then frees the handles and the data.
    void Release();
};

// The loader's hook before it deletes a released resource: only a sound can be on a
// channel, and it stops on every channel that plays it. The sound system sets it.
void StopChannelsPlayingSound(IResource* resource);
