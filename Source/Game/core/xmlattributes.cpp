#include "Game/core/xmlattributes.h"

#include "Strevan/Common/widenumber.h"
#include "Strevan/Common/xmlnode.h"

const char16_t* AttributeText(const XmlNode* element, const char16_t* name)
{
    const char16_t* value = element->GetAttribute(name);
    return value ? value : u"";
}

std::int32_t AttributeInt(const XmlNode* element, const char16_t* name, std::int32_t fallback)
{
    const char16_t* value = AttributeText(element, name);
    return value[0] == 0 ? fallback : WideTextToInt(value);
}

float AttributeFloat(const XmlNode* element, const char16_t* name, float fallback)
{
    const char16_t* value = AttributeText(element, name);
    return value[0] == 0 ? fallback : WideTextToFloat(value);
}
