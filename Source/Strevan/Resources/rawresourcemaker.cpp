/*
 * Copies a whole stream into a new RawResource named by the element's name attribute; the new
 * object goes to the caller and the stream is left open.
 */
#include "Strevan/Resources/rawresourcemaker.h"

#include "Strevan/Common/iiostream.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourcescriptentry.h"

IResource* RawResourceMaker::Make(XmlNode* element, IIOStream* stream)
{
    if (!element || !stream || stream->GetSize() < 1)
        return nullptr;
    NarrowString name;
    NarrowAttribute(*element, u"name", name);
    auto* raw = new RawResource(name.data, stream->GetSize());
    stream->Read(raw->Data(), raw->size);
    return raw;
}
