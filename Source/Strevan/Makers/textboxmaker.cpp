/*
 * Ties a text to a font that the loader already holds, so the script must list the font before the
 * text box.
 */
#include "Strevan/Makers/textboxmaker.h"

#include "Strevan/Common/xmlnode.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Resources/textboxresource.h"

IResource* TextBoxMaker::Make(XmlNode* element, IIOStream*)
{
    if (!element)
        return nullptr;
    NarrowString name, fontName;
    NarrowAttribute(*element, u"name", name);
    NarrowAttribute(*element, u"font", fontName);
    if (name.count == 0 || fontName.count == 0)
        return nullptr;
    auto* font = dynamic_cast<Font*>(ResourceLoader::Instance()->Find(fontName.data));
    if (!font)
        return nullptr;
    // The string attribute is optional: the text box is made even when GetAttribute finds none.
    return new TextBoxResource(name.data, font, element->GetAttribute(u"string"));
}
