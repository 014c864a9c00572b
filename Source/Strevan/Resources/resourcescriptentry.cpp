/*
 * Turns XML elements into entries and entries back into script text. ScriptEntryOf copies an
 * element's attributes, EntriesLacking picks the entries one list has and another lacks, and
 * WriteResourceScript writes a list as a script. The names and values of an entry are parallel:
 * index i in both belongs to the same attribute, so they must grow together.
 */
#include "Strevan/Resources/resourcescriptentry.h"

#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/widetext.h"
#include "Strevan/Common/xmlnode.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace {

void AppendEscaped(const WideString& value, std::u16string& script)
{
    // Each character is replaced in a single pass, so the ampersand that begins a written
    // reference is not escaped again.
    for (std::int32_t i = 0; i < value.count; ++i) {
        switch (value.data[i]) {
        case u'&': script += u"&amp;"; break;
        case u'<': script += u"&lt;"; break;
        case u'>': script += u"&gt;"; break;
        case u'"': script += u"&quot;"; break;
        default: script += value.data[i];
        }
    }
}

// Whether the reader gives back this attribute name as written: units that end no word,
// open no quoted run and split no name from its value.
bool IsScriptName(const WideString& name)
{
    constexpr std::u16string_view notInNames = u"=\"'<>/&";
    if (name.count == 0)
        return false;
    for (std::int32_t i = 0; i < name.count; ++i)
        if (IsWideWhiteSpace(name.data[i]) || notInNames.find(name.data[i]) != std::u16string_view::npos)
            return false;
    return true;
}

// The values with their lengths, so that equal keys mean equal value lists.
std::u16string ValuesKey(const ResourceScriptEntry& entry)
{
    // Without the lengths, the values "ab", "c" and "a", "bc" would both give "abc". With them the
    // keys begin with 2 and 1. Each length takes two 16-bit units, low half first, so long values
    // keep their full count.
    std::u16string key;
    for (const WideString& value : entry.values) {
        key += static_cast<char16_t>(value.count & 0xFFFF);
        key += static_cast<char16_t>(static_cast<std::uint32_t>(value.count) >> 16);
        key.append(value.data, static_cast<std::size_t>(value.count));
    }
    return key;
}

} // namespace

ResourceScriptEntry ScriptEntryOf(const XmlNode& element)
{
    ResourceScriptEntry entry;
    for (std::int32_t i = 0; i < element.GetAttributeCount(); ++i) {
        entry.names.emplace_back(element.GetAttributeName(i));
        entry.values.emplace_back(element.GetAttributeValue(i));
    }
    return entry;
}

void WriteResourceScript(const std::vector<ResourceScriptEntry>& entries, WideString& script)
{
    // Put together where appending grows the room by steps, then copied once.
    std::u16string text = u"<Resources>\n";
    for (const ResourceScriptEntry& entry : entries) {
        text += u"<Resource";
        for (std::size_t i = 0; i < entry.names.size(); ++i) {
            // Skipping the name skips its value too; the entry's other attributes are still
            // written.
            if (!IsScriptName(entry.names[i]))
                continue;
            text += u' ';
            text.append(entry.names[i].data, static_cast<std::size_t>(entry.names[i].count));
            text += u"=\"";
            AppendEscaped(entry.values[i], text);
            text += u'"';
        }
        text += u"/>\n";
    }
    text += u"</Resources>\n";
    script.AssignRange(text.data(), static_cast<std::int32_t>(text.size()));
}

std::vector<ResourceScriptEntry> EntriesLacking(const std::vector<ResourceScriptEntry>& from,
                                                const std::vector<ResourceScriptEntry>& without)
{
    // The keys of without are hashed once, so each entry of from needs one lookup rather than a
    // pass over the whole list. Repeated entries in from are all kept.
    std::unordered_set<std::u16string> present;
    for (const ResourceScriptEntry& entry : without)
        present.insert(ValuesKey(entry));
    std::vector<ResourceScriptEntry> lacking;
    for (const ResourceScriptEntry& entry : from)
        if (!present.contains(ValuesKey(entry)))
            lacking.push_back(entry);
    return lacking;
}

void NarrowAttribute(const XmlNode& element, const char16_t* name, NarrowString& text)
{
    WideToNarrow(WideString(element.GetAttribute(name)), text);
}
