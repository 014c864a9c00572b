#pragma once
// "font": a bitmap font on the first slice of a registered texture, its glyphs read
// from a registered raw resource. Attributes name, data and image; the stream is unused.
#include "Strevan/Resources/iresourcemaker.h"

class FontMaker : public IResourceMaker {
public:
    // Null unless data names a raw resource and image a texture grid with a slice,
    // both registered earlier, and the glyph file reads.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
};
