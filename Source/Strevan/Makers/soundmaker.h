#pragma once
// "sound": a sound sample, decoded whole or streamed as it plays. Attributes name,
// playback ("stream" streams) and loop ("true" loops a stream).
#include "Strevan/Resources/iresourcemaker.h"

class SoundMaker : public IResourceMaker {
public:
    // Null only for a missing file: a sound the library cannot read is still made.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
};
