#pragma once
// "raw": the whole file kept in memory. Attribute name.
#include "Strevan/Resources/iresourcemaker.h"

class RawResourceMaker : public IResourceMaker {
public:
    // Null for a missing or empty file.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
};
