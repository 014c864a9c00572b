#pragma once
// Attributes of the game's data files: an absent attribute reads as the empty text, and
// numbers are decimal. A present but empty attribute takes the default where one exists.
#include <cstdint>

class WideString;
class XmlNode;

const char16_t* AttributeText(const XmlNode* element, const char16_t* name);
std::int32_t AttributeInt(const XmlNode* element, const char16_t* name, std::int32_t fallback);
float AttributeFloat(const XmlNode* element, const char16_t* name, float fallback);
// The "singular" and "plural" attributes name string variables: their expanded values
// ("" without one); the plural is the singular when it expands empty.
void ReadDisplayNames(const XmlNode* element, WideString& singular, WideString& plural);
// The text, lower-cased A to Z, equals the lower-case word; a null text is empty.
bool LowerCaseIs(const char16_t* text, const char16_t* lowerWord);
