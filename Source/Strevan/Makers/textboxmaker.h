#pragma once
// "textbox": a text and a registered font. Attributes name, font and string; the
// stream is unused.
#include "Strevan/Resources/iresourcemaker.h"

class TextBoxMaker : public IResourceMaker {
public:
    // Null without a name, or unless font names a font registered earlier.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
};
