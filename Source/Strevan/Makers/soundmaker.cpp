/*
 * Makes a sound sample and fills it by streaming or by decoding it whole. The attribute texts are
 * matched without regard to case.
 */
#include "Strevan/Makers/soundmaker.h"

#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/resourcescriptentry.h"
#include "Strevan/Win32/soundsample.h"

namespace {

// The attribute, lower-cased, equals the text.
bool AttributeIs(const XmlNode& element, const char16_t* attribute, const char16_t* lowerCaseText)
{
    WideString value(element.GetAttribute(attribute));
    value.ToLower();
    return value.Equals(lowerCaseText);
}

} // namespace

IResource* SoundMaker::Make(XmlNode* element, IIOStream* stream)
{
    if (!element || !stream)
        return nullptr;
    NarrowString name;
    NarrowAttribute(*element, u"name", name);
    auto* sound = new SoundSample(name.data);
    // The loop attribute is read only for a stream. Loading does not decide the result: the sample
    // is returned either way.
    if (AttributeIs(*element, u"playback", u"stream"))
        sound->LoadStream(stream, AttributeIs(*element, u"loop", u"true"));
    else
        sound->LoadSample(stream);
    return sound;
}
