/*
 * Loads the start configuration in dependent steps: the resource index names the group to load,
 * that group supplies the settings and the string file, and entries of both end as string
 * variables. The index and settings documents live in the global objects, so later calls see what
 * was loaded. A missing settings or string resource leaves its document or table unread.
 */
#include "Game/core/startupconfig.h"

#include "Game/core/globalobjects.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/textdecoder.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <string>

namespace {

constexpr const char16_t* indexScript =
    u"<Resources><Resource type=\"raw\" name=\"xml_resources\" path=\"resources.xml\"/></Resources>";

XmlDocument& SettingsDocument()
{
    return globalObjects.settings;
}

bool IsLineBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

// Every "//" goes with the rest of its line, the line break included.
std::u16string WithoutComments(const WideString& text)
{
    std::u16string kept;
    kept.reserve(static_cast<std::size_t>(text.count));
    for (std::int32_t i = 0; i < text.count; ++i) {
        if (text.data[i] == u'/' && !kept.empty() && kept.back() == u'/') {
            kept.pop_back();
            while (i + 1 < text.count && !IsLineBreak(text.data[i + 1]))
                ++i;
            // Of a "\r\n" pair only the "\r" goes; the "\n" stays, so a key on the next line still
            // opens at a line start.
            ++i; // the line break
            continue;
        }
        kept.push_back(text.data[i]);
    }
    return kept;
}

bool OpensKey(const std::u16string& text, std::size_t at)
{
    // A bracket inside a line belongs to the value, as in "[Key] press [X]".
    return text[at] == u'[' && (at == 0 || IsLineBreak(text[at - 1]));
}

// The next key opening at or after from; npos when there is none.
std::size_t NextKey(const std::u16string& text, std::size_t from)
{
    for (std::size_t at = from; at < text.size(); ++at)
        if (OpensKey(text, at))
            return at;
    return std::u16string::npos;
}

// The closing bracket of the key that opens at open; npos when there is none.
std::size_t KeyEnd(const std::u16string& text, std::size_t open)
{
    // An escaped "\]" does not close the key, and its backslash stays in the name.
    for (std::size_t at = open + 1; at < text.size(); ++at)
        if (text[at] == u']' && text[at - 1] != u'\\')
            return at;
    return std::u16string::npos;
}

WideString Slice(const std::u16string& text, std::size_t from, std::size_t to)
{
    WideString slice;
    slice.AssignRange(text.data() + from, static_cast<std::int32_t>(to - from));
    return slice;
}

} // namespace

XmlDocument& GetResourceIndex()
{
    XmlDocument& index = globalObjects.resourceIndex;
    // The root doubles as the loaded mark: while it is null, each call tries to load again.
    if (!index.root) {
        ResourceLoader* loader = ResourceLoader::Instance();
        loader->Load(indexScript, false, nullptr);
        LoadXmlFromResource(loader->Find("xml_resources"), index);
    }
    return index;
}

XmlDocument& GetSettingsXml()
{
    XmlDocument& settings = SettingsDocument();
    settings.SetBasePath(u"");
    return settings;
}

void LoadXmlFromResource(IResource* resource, XmlDocument& document)
{
    // The cast also gives null for a resource that is not raw, and the document then stays as it
    // was.
    auto* raw = dynamic_cast<RawResource*>(resource);
    if (!raw)
        return;
    MemoryStream bytes(raw->Data(), raw->size, streamReadable);
    document.Load(bytes);
}

void ParseStringTable(const WideString& text)
{
    const std::u16string table = WithoutComments(text);
    for (std::size_t open = NextKey(table, 0); open != std::u16string::npos;) {
        const std::size_t close = KeyEnd(table, open);
        // An unclosed key ends the parse; the entries before it are already defined.
        if (close == std::u16string::npos)
            return;
        // In "[A] one\n[B] two" the first key closes at 2 and the next opens at 8, so the value is
        // cut from 3 up to 8 and then trimmed. A value may therefore run over several lines.
        const std::size_t next = NextKey(table, close + 1);
        WideString value = Slice(table, close + 1, next == std::u16string::npos ? table.size() : next);
        value.TrimLeft();
        value.TrimRight();
        if (value.count > 0)
            DefineStringVar(Slice(table, open + 1, close).data, value.data);
        open = next;
    }
}

void DefineGlobalVariables()
{
    if (const XmlNode* globals = GetSettingsXml().FindPath(u"Settings/GlobalVars"))
        for (std::int32_t i = 0; i < globals->GetChildCount(); ++i)
            DefineStringVar(globals->GetChild(i)->GetName(), globals->GetChild(i)->GetText());
}

void LoadStartupConfiguration()
{
    ResourceLoader* loader = ResourceLoader::Instance();

    XmlNode* lists = GetResourceIndex().FindPath(u"Resources/LoadXML");
    for (std::int32_t i = 0; lists && i < lists->GetChildCount(); ++i)
        loader->UnloadGroup(lists->GetChild(i));
    loader->LoadGroup(lists, false, nullptr);

    if (IResource* settings = loader->Find("xml_settings")) {
        LoadXmlFromResource(settings, SettingsDocument());
        SettingsDocument().SetBasePath(u"");
    }

    // Must follow the reading of the settings, since the variables come from that document.
    DefineGlobalVariables();

    WideString characterMap;
    // The 94 ASCII characters from 33 to 126; the space is not among them.
    for (char16_t unit = u'!'; unit <= u'~'; ++unit)
        characterMap.PushBack(unit);
    DefineStringVar(u"ASCII_CharacterMap", characterMap.data);

    WideString strings;
    {
        // The lock is held while the resource's bytes are in use; parsing works on the decoded
        // text and runs after the release.
        CriticalSection::Guard hold(loader->lock);
        if (auto* file = dynamic_cast<RawResource*>(loader->Find("strings_file"))) {
            MemoryStream bytes(file->Data(), file->size, streamReadable);
            // Room for one UTF-16 unit per byte of the file and one more: 100 bytes get 202.
            MemoryStream decoded(FilePath(""), 2 * file->size + 2, 0, streamReadable | streamWritable);
            DecodeTextToMemory(bytes, decoded);
            strings.AssignRange(reinterpret_cast<const char16_t*>(decoded.Bytes()), decoded.GetSize() / 2);
        }
    }
    if (strings.count > 0)
        ParseStringTable(strings);
}
