/*
 * Reads attributes of data elements without handing a null text to the caller. AttributeText turns
 * an absent attribute into an empty text, and the number and display-name readers build on that to
 * choose their defaults.
 */
#include "Game/core/xmlattributes.h"

#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/widenumber.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmlnode.h"

const char16_t* AttributeText(const XmlNode* element, const char16_t* name)
{
    const char16_t* value = element->GetAttribute(name);
    return value ? value : u"";
}

std::int32_t AttributeInt(const XmlNode* element, const char16_t* name, std::int32_t fallback)
{
    const char16_t* value = AttributeText(element, name);
    // The test is on the text, not the number: with a fallback of 5, "0" gives 0, while "" gives
    // 5.
    return value[0] == 0 ? fallback : WideTextToInt(value);
}

float AttributeFloat(const XmlNode* element, const char16_t* name, float fallback)
{
    const char16_t* value = AttributeText(element, name);
    return value[0] == 0 ? fallback : WideTextToFloat(value);
}

namespace {
// The attribute names a string variable; its expanded value, or "" without one.
void ExpandedAttribute(const XmlNode* element, const char16_t* name, WideString& out)
{
    const char16_t* variable = AttributeText(element, name);
    if (variable[0] == 0)
        out.Assign(u"");
    else
        ExpandStringVar(variable, out);
}
} // namespace

void ReadDisplayNames(const XmlNode* element, WideString& singular, WideString& plural)
{
    ExpandedAttribute(element, u"singular", singular);
    ExpandedAttribute(element, u"plural", plural);
    if (plural.count == 0)
        plural.Assign(singular);
}

bool LowerCaseIs(const char16_t* text, const char16_t* lowerWord)
{
    // Lowers a copy and leaves the caller's text alone. lowerWord is compared as it stands, so a
    // capital in it would never match.
    WideString lower(text);
    lower.ToLower();
    return lower.Equals(lowerWord);
}
