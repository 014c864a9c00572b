#pragma once
// One Resource element of a group, as it goes into a written script: its attributes
// in document order.
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/widestring.h"

#include <vector>

class XmlNode;

struct ResourceScriptEntry {
    std::vector<WideString> names;
    std::vector<WideString> values;
};

// Every attribute of the element, in order.
ResourceScriptEntry ScriptEntryOf(const XmlNode& element);

// "<Resources>\n", one "<Resource name="value" .../>\n" per entry, "</Resources>\n".
// Values have &, <, > and " written as references, and attributes whose names the
// reader would not give back (empty, or with white space, quotes, '=', '<', '>', '/'
// or '&') are left out, so that the script reads back as it was written.
void WriteResourceScript(const std::vector<ResourceScriptEntry>& entries, WideString& script);

// The entries of from that equal no entry of without, in their order. Two entries are
// equal when they have the same values in the same order; the names do not count.
std::vector<ResourceScriptEntry> EntriesLacking(const std::vector<ResourceScriptEntry>& from,
                                                const std::vector<ResourceScriptEntry>& without);

// An attribute's value as 8-bit text; an absent attribute reads as empty text.
void NarrowAttribute(const XmlNode& element, const char16_t* name, NarrowString& text);
