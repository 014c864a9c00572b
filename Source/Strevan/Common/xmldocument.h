#pragma once
// The forgiving XML reader of every data file: bytes are decoded by their mark,
// comments removed, the text split at the angle brackets and read into a tree of
// elements, each indexed by its full path ("/Settings/GlobalVars"). It reports no
// syntax errors; a text it cannot read leaves the document without a root.
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmlarena.h"
#include "Strevan/Common/xmlnode.h"

#include <cstdint>
#include <string_view>

// A key of the path index: an element, whose path is a slash in front of each name from
// the root down to it, or (to look one up) a path text; with the path's FNV-1a 32,
// worked out as the path was read. Keys are equal when their paths are.
struct XmlPathKey {
    const XmlNode* node = nullptr; // null: the path is text
    std::u16string_view text;
    std::uint32_t hash = fnvOffsetBasis;

    std::uint32_t Hash() const { return hash; }
    bool operator==(const XmlPathKey& other) const;
};

using XmlPathIndex = HashMap<XmlPathKey, XmlNode*>;
using XmlPathEntry = XmlPathIndex::Pair; // {path, node}

class XmlDocument {
public:
    static constexpr std::int32_t pathIndexBuckets = 4096;
    // Elements nested deeper make the text malformed: the document then has no root.
    static constexpr std::int32_t maxDepth = 256;

    WideString basePath;          // put in front of every FindPath query
    XmlNode* root = nullptr;      // owned, with everything below it
    MemPodPool<XmlNode*> nodes;   // every element in document order, not owning
    XmlPathIndex pathIndex;       // a later element with an equal path replaces the earlier

    // Null: an empty document.
    explicit XmlDocument(IIOStream* stream = nullptr);
    explicit XmlDocument(const char16_t* text);
    ~XmlDocument() = default;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the document by the one decoded from the stream's position to its end.
    void Load(IIOStream& stream);
    // Replaces the document by the parse of the text (null: empty).
    void Parse(const char16_t* text);

    void SetBasePath(const char16_t* path);
    // The root, or with a base path the element at the base path.
    XmlNode* GetRoot() const;
    // The element at base path + '/' + query, components separated by '/' or '\' and
    // compared exactly; null when there is none.
    XmlNode* FindPath(const char16_t* query) const;

private:
    // The text split at '<' and '>': runs of them give no empty tokens. Names and texts
    // are read in place; the unit behind each is zeroed once the tokens have moved past.
    struct Tokens {
        char16_t* text;
        char16_t* end;
        char16_t* cursor;
        char16_t* tokenStart;
        bool isTag; // the current token stands right behind a '<'
        MemPodPool<char16_t*>& textEnds;

        bool Next();
        // text[0, count) as a text of the document (none when count is 0).
        XmlText InPlace(char16_t* begin, std::int32_t count)
        {
            if (count == 0)
                return {};
            textEnds.PushBack(begin + count);
            return {begin, count};
        }
        // Zeroes the unit behind each text handed out since the last call.
        void TerminateTexts();
    };

    // The decoded text, which most names and texts of the tree point into; kept, with
    // its storage, until the document is read again.
    WideString text_;
    MemPodPool<char16_t*> textEnds_;
    // Elements, lists and the texts that are not in text_; taken back whole when the
    // tree goes.
    XmlArena storage_;
    // What the open elements have gathered so far: children, attributes and text runs,
    // each element's behind its parent's; moved into storage_ when the element ends.
    MemPodPool<XmlNode*> openChildren_;
    MemPodPool<XmlAttribute> openAttributes_;
    WideString openText_;
    // The path hash of every element of nodes, and the elements' numbers in the order
    // they enter the index: bucket by bucket, in document order within a bucket.
    MemPodPool<std::uint32_t> pathHashes_;
    MemPodPool<std::int32_t> indexOrder_;
    MemPodPool<std::int32_t> bucketStarts_;
    // One bit per path hash seen in this parse (folded to the table's size): a path
    // whose bit is clear is new to the index and needs no search there.
    MemPodPool<std::uint64_t> seenPaths_;
    std::uint32_t seenMask_ = 0;
    std::int32_t depth_ = 0;  // elements open while parsing
    bool tooDeep_ = false;

    // Everything but the path index, which IndexPaths empties as it refills it.
    void Clear();
    // Parses text[0, count) in place and indexes the elements; text[count] must be
    // writable.
    void ParseText(char16_t* text, std::int32_t count);
    // The tree of text[0, count): root and nodes (none when the text has no root).
    void ParseTree(char16_t* text, std::int32_t count);
    // Reads the element whose start tag is the current token, with its children up to
    // its closing tag, and returns it; null for a tag without words (nothing consumed)
    // or one nested too deep. pathHash is the hash of the parent's path.
    XmlNode* ParseElement(XmlNode* parent, Tokens& tokens, std::uint32_t pathHash);
    // Text runs and children up to the closing tag; the text is trimmed at the end.
    void ParseContent(XmlNode& node, Tokens& tokens, std::uint32_t pathHash);
    // Empties the path index and enters every element into it as if one by one in
    // document order, but bucket by bucket, several buckets side by side, so that each
    // bucket's list is written while it is in the cache and the waits on the lists
    // overlap.
    void IndexPaths(std::int32_t textUnits);
    void IndexPath(const XmlPathKey& key, XmlNode* node);
    void AddAttribute(Tokens& tokens, char16_t* begin, char16_t* end, char16_t quote);
};
