#include "Strevan/Common/xmldocument.h"

#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/sidebyside.h"
#include "Strevan/Common/textdecoder.h"
#include "Strevan/Common/unitscan.h"
#include "Strevan/Common/widetext.h"
#include "Strevan/Common/xmltext.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>

namespace {

bool IsQuote(char16_t unit) { return unit == u'"' || unit == u'\''; }

// A word of a start tag, with the quote character that opened the tag's most recent
// quoted run up to the word's end.
struct TagWord {
    char16_t* begin;
    char16_t* end;
    char16_t quote;
};

// Splits a start tag at white space; inside a quoted run (opened by " or ' and closed
// only by the same character) white space belongs to the word. Quotes stay in the word.
class TagWords {
public:
    TagWords(char16_t* begin, char16_t* end) : cursor_(begin), end_(end) {}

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
    char16_t* cursor_;
    char16_t* end_;
    char16_t lastQuote_ = u'"';
};

// The element's path is the text: matched from the text's end, name by name.
bool PathIs(const XmlNode* node, std::u16string_view text)
{
    for (; node; node = node->parent) {
        const std::u16string_view name = node->name.View();
        if (text.size() <= name.size() || !text.ends_with(name) || text[text.size() - name.size() - 1] != u'/')
            return false;
        text.remove_suffix(name.size() + 1);
    }
    return text.empty();
}

std::u16string PathText(const XmlNode* node)
{
    std::u16string text;
    for (; node; node = node->parent)
        text.insert(0, u"/" + std::u16string(node->name.View()));
    return text;
}

bool SamePath(const XmlNode* a, const XmlNode* b)
{
    // Mostly the same names up to a shared ancestor; a name holding a slash can still
    // give the same text along other names.
    const XmlNode* x = a;
    const XmlNode* y = b;
    for (; x != y; x = x->parent, y = y->parent)
        if (!x || !y || !x->name.Equals(y->name.View()))
            return PathIs(a, PathText(b));
    return true;
}

// read(), with the index emptied when it throws: the document is cleared before it is
// read, but its index is emptied only as IndexPaths refills it.
template <class Read>
void EmptyingIndexOnThrow(XmlPathIndex& index, Read read)
{
    try {
        read();
    } catch (...) {
        index.Clear();
        throw;
    }
}

} // namespace

bool XmlPathKey::operator==(const XmlPathKey& other) const
{
    if (hash != other.hash)
        return false;
    if (node && other.node)
        return SamePath(node, other.node);
    if (node)
        return PathIs(node, other.text);
    if (other.node)
        return PathIs(other.node, text);
    return text == other.text;
}

bool XmlDocument::Tokens::Next()
{
    while (cursor < end && (*cursor == u'<' || *cursor == u'>'))
        ++cursor;
    tokenStart = cursor;
    isTag = tokenStart > text && tokenStart[-1] == u'<';
    // Everything in front of the token has been read: its texts may be ended now.
    TerminateTexts();
    if (cursor == end)
        return false;
    cursor += FindEitherUnit(cursor, end, u'<', u'>') - cursor;
    return true;
}

void XmlDocument::Tokens::TerminateTexts()
{
    for (std::int32_t i = 0; i < textEnds.count; ++i)
        *textEnds[i] = 0;
    textEnds.count = 0;
}

XmlDocument::XmlDocument(IIOStream* stream) : pathIndex(pathIndexBuckets)
{
    if (stream)
        Load(*stream);
}

XmlDocument::XmlDocument(const char16_t* text) : pathIndex(pathIndexBuckets) { Parse(text); }

void XmlDocument::Clear()
{
    root = nullptr;
    nodes.count = 0;
    // The index is emptied bucket by bucket as IndexPaths refills it.
    storage_.Reset();
    basePath.Assign(u"");
}

void XmlDocument::Load(IIOStream& stream)
{
    Clear();
    EmptyingIndexOnThrow(pathIndex, [&] {
        // Decoding gives at most two bytes per source byte, and at least the two units
        // of the first two bytes; the terminator follows. Decoded straight into the text.
        const std::int64_t remaining = std::max(std::int64_t{stream.GetSize()} - stream.GetPosition(), std::int64_t{0});
        const auto capacity = static_cast<std::int32_t>(std::min<std::int64_t>(remaining + 3, INT32_MAX / 2 - 1));
        text_.Reserve(capacity + 1);
        MemoryStream decoded(text_.data, 2 * capacity, streamReadable | streamWritable);
        DecodeTextToMemory(stream, decoded);
        text_.SetLength(decoded.GetPosition() / 2);
    });
    const std::int32_t units = text_.count;
    // The text ends at its first zero unit.
    ParseText(text_.data, static_cast<std::int32_t>(FindUnit(text_.data, text_.data + units, 0) - text_.data));
}

void XmlDocument::Parse(const char16_t* text)
{
    // Copied before the tree goes: the text may be one of its own.
    text_.Assign(text);
    Clear();
    ParseText(text_.data, text_.count);
}

void XmlDocument::ParseText(char16_t* text, std::int32_t count)
{
    EmptyingIndexOnThrow(pathIndex, [&] { ParseTree(text, count); });
    IndexPaths(count);
}

void XmlDocument::ParseTree(char16_t* text, std::int32_t count)
{
    count = StripXmlComments(text, count);
    char16_t* begin = text;
    char16_t* end = text + count;
    while (begin < end && IsWideWhiteSpace(*begin))
        ++begin;
    while (end > begin && IsWideWhiteSpace(end[-1]))
        --end;
    *end = 0;

    textEnds_.count = 0;
    Tokens tokens{begin, end, begin, begin, false, textEnds_};
    if (!tokens.Next())
        return;
    // The declaration goes, and the text that separates it from the root.
    const bool atRoot = tokens.tokenStart[0] != u'?' || (tokens.Next() && (tokens.isTag || tokens.Next()));
    if (!atRoot)
        return;
    depth_ = 0;
    tooDeep_ = false;
    pathHashes_.count = 0;
    openChildren_.count = 0;
    openAttributes_.count = 0;
    openText_.SetLength(0);
    root = ParseElement(nullptr, tokens, fnvOffsetBasis);
    tokens.TerminateTexts();
    if (tooDeep_)
        Clear();
}

void XmlDocument::IndexPaths(std::int32_t textUnits)
{
    // An element takes at least four units of text: at least one bit per element, and
    // small enough to stay in the cache.
    const std::uint32_t bits = std::bit_ceil(static_cast<std::uint32_t>(std::max(textUnits / 4, 64)));
    const auto words = static_cast<std::int32_t>(bits / 64);
    seenPaths_.Reserve(words);
    std::fill_n(seenPaths_.data, words, 0);
    seenMask_ = static_cast<std::uint32_t>(words * 64 - 1);

    // A counting sort of the elements by bucket, stable.
    const std::int32_t bucketCount = pathIndex.buckets.count;
    bucketStarts_.Reserve(bucketCount + 1);
    bucketStarts_.count = bucketCount + 1;
    std::fill_n(bucketStarts_.data, bucketCount + 1, 0);
    const auto bucketOf = [this](std::int32_t i) {
        return static_cast<std::int32_t>(pathIndex.BucketOf({nodes[i], {}, pathHashes_[i]}));
    };
    for (std::int32_t i = 0; i < nodes.count; ++i)
        ++bucketStarts_[bucketOf(i) + 1];
    for (std::int32_t b = 0; b < bucketCount; ++b)
        bucketStarts_[b + 1] += bucketStarts_[b];
    indexOrder_.Reserve(nodes.count);
    indexOrder_.count = nodes.count;
    for (std::int32_t i = 0; i < nodes.count; ++i)
        indexOrder_[bucketStarts_[bucketOf(i)]++] = i;
    // Now bucket b's elements lie in indexOrder_[bucketStarts_[b - 1], bucketStarts_[b]).
    // A bucket refilled after its clearing takes its nodes from its free list, one read
    // of a node behind the other: the node its next entry takes is asked for ahead. The
    // buckets are cleared a batch at a time right before they are refilled, so the nodes
    // freed are still in the cache when they are taken again.
    struct Cursor {
        std::int32_t at;
        std::int32_t end;
        const XmlPathIndex::Bucket* bucket;
    };
    const auto fetchNextFree = [](const XmlPathIndex::Bucket& bucket) {
        if (bucket.freeHead != -1)
            __builtin_prefetch(&bucket.node(bucket.freeHead));
    };
    constexpr std::int32_t batch = 64;
    for (std::int32_t first = 0; first < bucketCount; first += batch) {
        const std::int32_t end = std::min(first + batch, bucketCount);
        pathIndex.ClearBuckets(first, end);
        WalkSideBySide<8, Cursor>(
            end - first,
            [&](std::int32_t k, Cursor& cursor) {
                const std::int32_t b = first + k;
                cursor = {b == 0 ? 0 : bucketStarts_[b - 1], bucketStarts_[b], &pathIndex.buckets[b]};
                fetchNextFree(*cursor.bucket);
                return cursor.at < cursor.end;
            },
            [&](Cursor& cursor) {
                const std::int32_t i = indexOrder_[cursor.at];
                IndexPath({nodes[i], {}, pathHashes_[i]}, nodes[i]);
                fetchNextFree(*cursor.bucket);
                return ++cursor.at < cursor.end;
            });
    }
}

XmlNode* XmlDocument::ParseElement(XmlNode* parent, Tokens& tokens, std::uint32_t pathHash)
{
    char16_t* tagEnd = tokens.cursor;
    TagWords words(tokens.tokenStart, tagEnd);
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
    auto* node = new (storage_.Allocate<XmlNode>(1)) XmlNode(tokens.InPlace(word.begin, nameLength), parent);
    pathHash = HashWideUnit(pathHash, u'/');
    for (std::int32_t k = 0; k < nameLength; ++k)
        pathHash = HashWideUnit(pathHash, word.begin[k]);
    nodes.PushBack(node);
    pathHashes_.PushBack(pathHash);

    const std::int32_t attributesBase = openAttributes_.count;
    while (words.Next(word))
        AddAttribute(tokens, word.begin, word.end, word.quote);
    node->attributes = storage_.CopyList(openAttributes_.data + attributesBase, openAttributes_.count - attributesBase);
    openAttributes_.count = attributesBase;
    if (tagEnd[-1] != u'/')
        ParseContent(*node, tokens, pathHash);
    return node;
}

void XmlDocument::IndexPath(const XmlPathKey& key, XmlNode* node)
{
    const std::uint32_t bit = key.hash & seenMask_;
    std::uint64_t& word = seenPaths_[static_cast<std::int32_t>(bit / 64)];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (word & mask) {
        pathIndex.Set(key, node);
    } else {
        word |= mask;
        pathIndex.Add(key, node);
    }
}

// An attribute from a word such as name="value": the name is the first run between '='
// signs, the value lies between the first two of the word's quote characters behind
// the first '='. Words without that quote give none.
void XmlDocument::AddAttribute(Tokens& tokens, char16_t* begin, char16_t* end, char16_t quote)
{
    char16_t* nameBegin = std::find_if(begin, end, [](char16_t unit) { return unit != u'='; });
    if (nameBegin == end)
        return;
    char16_t* nameEnd = std::find(nameBegin, end, u'=');
    char16_t* equals = std::find(begin, end, u'=');
    char16_t* valuePart = equals == end ? begin : equals + 1;
    char16_t* open = std::find(valuePart, end, quote);
    if (open == end)
        return;
    char16_t* close = std::find(open + 1, end, quote);
    // Built in its place in the list: a copy of a fresh local waits on its stores.
    openAttributes_.PushBack({});
    XmlAttribute& attribute = openAttributes_[openAttributes_.count - 1];
    const auto nameLength = static_cast<std::int32_t>(nameEnd - nameBegin);
    // A word opening with '=' can hold its value inside its name ("=\"a=b\""): such a
    // name is copied, or its end would cut the value.
    attribute.name = nameEnd <= open ? tokens.InPlace(nameBegin, nameLength) : storage_.CopyText(nameBegin, nameLength);
    if (close != end)
        attribute.value = tokens.InPlace(open + 1, DecodeXmlEntitiesInPlace(open + 1, static_cast<std::int32_t>(close - open - 1)));
}

void XmlDocument::ParseContent(XmlNode& node, Tokens& tokens, std::uint32_t pathHash)
{
    ++depth_;
    const std::int32_t childrenBase = openChildren_.count;
    // Runs are decoded in place. The first that is not white space alone is the text,
    // unless a later run holds more than white space: then every run from the first on
    // is joined behind textBase.
    const std::int32_t textBase = openText_.count;
    char16_t* first = nullptr;
    std::int32_t firstCount = 0;
    bool joined = false;
    while (!tooDeep_ && tokens.Next()) {
        char16_t* token = tokens.tokenStart;
        if (!tokens.isTag) {
            const auto length = static_cast<std::int32_t>(tokens.cursor - token);
            if (!first) {
                // White space before the first other text would be trimmed anyway.
                if (std::all_of(token, tokens.cursor, IsWideWhiteSpace))
                    continue;
                first = token;
                firstCount = DecodeXmlEntitiesInPlace(token, length);
                continue;
            }
            if (openText_.count == textBase)
                openText_.AppendRange(first, firstCount);
            const std::int32_t count = DecodeXmlEntitiesInPlace(token, length);
            openText_.AppendRange(token, count);
            joined = joined || !std::all_of(token, token + count, IsWideWhiteSpace);
        } else if (*token == u'/') {
            break;
        } else if (XmlNode* child = ParseElement(&node, tokens, pathHash)) {
            openChildren_.PushBack(child);
        }
    }
    --depth_;
    node.children = storage_.CopyList(openChildren_.data + childrenBase, openChildren_.count - childrenBase);
    openChildren_.count = childrenBase;

    char16_t* text = joined ? openText_.data + textBase : first;
    char16_t* textEnd = joined ? openText_.data + openText_.count : first + firstCount;
    while (text < textEnd && IsWideWhiteSpace(*text))
        ++text;
    while (textEnd > text && IsWideWhiteSpace(textEnd[-1]))
        --textEnd;
    const auto count = static_cast<std::int32_t>(textEnd - text);
    if (count > 0)
        node.text = joined ? storage_.CopyText(text, count) : tokens.InPlace(text, count);
    openText_.SetLength(textBase);
}

void XmlDocument::SetBasePath(const char16_t* path) { basePath.Assign(path); }

XmlNode* XmlDocument::GetRoot() const { return basePath.count == 0 ? root : FindPath(u""); }

XmlNode* XmlDocument::FindPath(const char16_t* query) const
{
    WideString key;
    std::uint32_t hash = fnvOffsetBasis;
    for (const char16_t* part : {static_cast<const char16_t*>(basePath.data), query ? query : u""}) {
        std::u16string_view component;
        while (NextPathComponent(part, component)) {
            key.PushBack(u'/');
            key.AppendRange(component.data(), static_cast<std::int32_t>(component.size()));
            hash = HashWideUnit(hash, u'/');
            for (char16_t unit : component)
                hash = HashWideUnit(hash, unit);
        }
    }
    if (key.count == 0)
        return nullptr;
    const std::int32_t handle = pathIndex.Find({nullptr, {key.data, static_cast<std::size_t>(key.count)}, hash});
    return handle == -1 ? nullptr : pathIndex.Entry(handle).value;
}
