#pragma once
// Text rules of the XML reader: comment removal, character references and element
// paths.
#include "Strevan/Common/widestring.h"

#include <cstdint>
#include <string_view>

// Removes comments in place and returns the new length. A comment runs from "<!--" to
// its "-->"; every "<!--" nested inside needs a "-->" of its own, and a comment that is
// never closed runs to the end of the text.
std::int32_t StripXmlComments(char16_t* text, std::int32_t count);

// Appends text[0, count) to out with the references replaced: &gt; &lt; &amp; &apos;
// &quot;, "&#" with one to five units before ';' read as a decimal number (its low 16
// bits), and "&#x" with one to four hex digits before ';'. Anything else stays as
// written.
void DecodeXmlEntities(const char16_t* text, std::int32_t count, WideString& out);
// The same in place (decoding never lengthens a text); returns the decoded length. The
// units behind it are left as they were.
std::int32_t DecodeXmlEntitiesInPlace(char16_t* text, std::int32_t count);

// The next component of a path of element names separated by '/' or '\'; empty
// components vanish. Advances cursor behind it; false when none is left.
bool NextPathComponent(const char16_t*& cursor, std::u16string_view& component);

// Appends the text to out with &, <, >, " and ' written as references, so that it can
// stand inside an attribute value or element text.
void AppendXmlEscaped(const char16_t* text, WideString& out);
