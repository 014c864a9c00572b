#include "Strevan/Common/xmldocument.h"

#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/textdecoder.h"
#include "Strevan/Common/widetext.h"
#include "Strevan/Common/xmltext.h"

#include <algorithm>
#include <string_view>

namespace {

bool IsQuote(char16_t unit) { return unit == u'"' || unit == u'\''; }

// A word of a start tag, with the quote character that opened the tag's most recent
// quoted run up to the word's end.
struct TagWord {
    const char16_t* begin;
    const char16_t* end;
    char16_t quote;
};

// Splits a start tag at white space; inside a quoted run (opened by " or ' and closed
// only by the same character) white space belongs to the word. Quotes stay in the word.
class TagWords {
public:
    TagWords(const char16_t* begin, const char16_t* end) : cursor_(begin), end_(end) {}

    bool Next(TagWord& word)
    {
        while (cursor_ < end_ && IsWideWhiteSpace(*cursor_))
            ++cursor_;
        if (cursor_ == end_)
            return false;
        word.begin = cursor_;
        char16_t open = 0;
        for (; cursor_ < end_; ++cursor_) {
            const char16_t unit = *cursor_;
            if (open != 0) {
                if (unit == open)
                    open = 0;
            } else if (IsQuote(unit)) {
                open = lastQuote_ = unit;
            } else if (IsWideWhiteSpace(unit)) {
                break;
            }
        }
        word.end = cursor_;
        word.quote = lastQuote_;
        return true;
    }

private:
    const char16_t* cursor_;
    const char16_t* end_;
    char16_t lastQuote_ = u'"';
};

// An attribute from a word such as name="value": the name is the first run between '='
// signs, the value lies between the first two of the word's quote characters behind
// the first '='. Words without that quote give none.
void AddAttribute(XmlNode& node, const TagWord& word)
{
    const char16_t* nameBegin = std::find_if(word.begin, word.end, [](char16_t unit) { return unit != u'='; });
    if (nameBegin == word.end)
        return;
    const char16_t* nameEnd = std::find(nameBegin, word.end, u'=');
    const char16_t* equals = std::find(word.begin, word.end, u'=');
    const char16_t* valuePart = equals == word.end ? word.begin : equals + 1;
    const char16_t* open = std::find(valuePart, word.end, word.quote);
    if (open == word.end)
        return;
    const char16_t* close = std::find(open + 1, word.end, word.quote);
    auto* attribute = new XmlAttribute;
    attribute->name.AssignRange(nameBegin, static_cast<std::int32_t>(nameEnd - nameBegin));
    if (close != word.end)
        DecodeXmlEntities(open + 1, static_cast<std::int32_t>(close - open - 1), attribute->value);
    node.attributes.PushBack(attribute);
}

// A token right behind a '<' is a tag; anything else is text.
bool IsTag(const Tokenizer& tokenizer) { return tokenizer.tokenStart > tokenizer.text && tokenizer.tokenStart[-1] == u'<'; }

} // namespace

XmlDocument::XmlDocument(IIOStream* stream) : pathIndex(pathIndexBuckets)
{
    if (stream)
        Load(*stream);
}

XmlDocument::XmlDocument(const char16_t* text) : pathIndex(pathIndexBuckets) { Parse(text); }

XmlDocument::~XmlDocument() { delete root; }

void XmlDocument::Clear()
{
    delete root;
    root = nullptr;
    nodes.count = 0;
    pathIndex.Clear();
    basePath.Assign(u"");
}

void XmlDocument::Load(IIOStream& stream)
{
    Clear();
    // Decoding gives at most two bytes per source byte, and at least the two units of
    // the first two bytes; the terminator follows.
    const std::int64_t remaining = std::max(std::int64_t{stream.GetSize()} - stream.GetPosition(), std::int64_t{0});
    const std::int64_t capacity = std::min<std::int64_t>(2 * remaining + 6, INT32_MAX);
    MemoryStream decoded(FilePath(""), static_cast<std::int32_t>(capacity), 0, streamReadable | streamWritable);
    DecodeTextToMemory(stream, decoded);
    const char16_t terminator = 0;
    decoded.Write(&terminator, sizeof terminator);
    auto* text = reinterpret_cast<char16_t*>(decoded.Bytes());
    ParseText(text, WideTextLength(text));
}

void XmlDocument::Parse(const char16_t* text)
{
    Clear();
    WideString copy(text);
    ParseText(copy.data, copy.count);
}

void XmlDocument::ParseText(char16_t* text, std::int32_t count)
{
    count = StripXmlComments(text, count);
    char16_t* begin = text;
    char16_t* end = text + count;
    while (begin < end && IsWideWhiteSpace(*begin))
        ++begin;
    while (end > begin && IsWideWhiteSpace(end[-1]))
        --end;
    *end = 0;

    Tokenizer tokenizer(begin, u"<>");
    if (!tokenizer.Next())
        return;
    // The declaration goes, and the text that separates it from the root.
    const bool atRoot = tokenizer.tokenStart[0] != u'?' || (tokenizer.Next() && (IsTag(tokenizer) || tokenizer.Next()));
    if (!atRoot)
        return;
    depth_ = 0;
    tooDeep_ = false;
    WideString path;
    root = ParseElement(nullptr, tokenizer, path);
    if (tooDeep_)
        Clear();
}

XmlNode* XmlDocument::ParseElement(XmlNode* parent, Tokenizer& tokenizer, WideString& path)
{
    const char16_t* tagEnd = tokenizer.cursor;
    TagWords words(tokenizer.tokenStart, tagEnd);
    TagWord word;
    if (!words.Next(word))
        return nullptr;
    if (depth_ == maxDepth) {
        tooDeep_ = true;
        return nullptr;
    }

    std::int32_t nameLength = static_cast<std::int32_t>(word.end - word.begin);
    if (word.end[-1] == u'/')
        --nameLength;
    auto* node = new XmlNode(word.begin, nameLength, parent);
    const std::int32_t parentPathLength = path.count;
    path.PushBack(u'/');
    path.Append(node->name);
    pathIndex.Set(path, node);
    nodes.PushBack(node);

    while (words.Next(word))
        AddAttribute(*node, word);
    if (tagEnd[-1] != u'/')
        ParseContent(*node, tokenizer, path);
    path.SetLength(parentPathLength);
    return node;
}

void XmlDocument::ParseContent(XmlNode& node, Tokenizer& tokenizer, WideString& path)
{
    ++depth_;
    while (!tooDeep_ && tokenizer.Next()) {
        const char16_t* token = tokenizer.tokenStart;
        const char16_t* tokenEnd = tokenizer.cursor;
        if (!IsTag(tokenizer)) {
            // White space before the first other text would be trimmed anyway.
            if (node.text.count > 0 || !std::all_of(token, tokenEnd, IsWideWhiteSpace))
                DecodeXmlEntities(token, static_cast<std::int32_t>(tokenEnd - token), node.text);
        } else if (*token == u'/') {
            break;
        } else if (XmlNode* child = ParseElement(&node, tokenizer, path)) {
            node.children.PushBack(child);
        }
    }
    --depth_;
    node.text.TrimLeft();
    node.text.TrimRight();
}

void XmlDocument::SetBasePath(const char16_t* path) { basePath.Assign(path); }

XmlNode* XmlDocument::GetRoot() const { return basePath.count == 0 ? root : FindPath(u""); }

XmlNode* XmlDocument::FindPath(const char16_t* query) const
{
    WideString key;
    for (const char16_t* part : {static_cast<const char16_t*>(basePath.data), query ? query : u""}) {
        std::u16string_view component;
        while (NextPathComponent(part, component)) {
            key.PushBack(u'/');
            key.AppendRange(component.data(), static_cast<std::int32_t>(component.size()));
        }
    }
    if (key.count == 0)
        return nullptr;
    const std::int32_t handle = pathIndex.Find(key);
    return handle == -1 ? nullptr : pathIndex.Entry(handle).value;
}
