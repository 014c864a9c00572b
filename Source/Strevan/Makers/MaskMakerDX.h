#pragma once
// "mask": a serialised mask read through the "Mask" codec of the file's extension, or,
// without one, the mask of a picture file's alpha read by D3DX. Attributes name, path.
#include "Strevan/Resources/maskmaker.h"

class MaskMakerDX : public MaskMaker {
public:
    // Null for a missing or empty file, or a picture that does not read. A damaged
    // serialised mask gives an empty mask.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
    bool LoadFromMemory(const std::uint8_t* bytes, std::int32_t size, ISurface* surface) override;
};
