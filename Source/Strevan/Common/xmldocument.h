#pragma once
// The forgiving XML reader of every data file: bytes are decoded by their mark,
// comments removed, the text split at the angle brackets and read into a tree of
// elements, each indexed by its full path ("/Settings/GlobalVars"). It reports no
// syntax errors; a text it cannot read leaves the document without a root.
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/tokenizer.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmlnode.h"

#include <cstdint>

using XmlPathIndex = HashMap<WideString, XmlNode*>;
using XmlPathEntry = XmlPathIndex::Pair; // {path, node}

class XmlDocument {
public:
    static constexpr std::int32_t pathIndexBuckets = 4096;
    // Elements nested deeper make the text malformed: the document then has no root.
    static constexpr std::int32_t maxDepth = 256;

    WideString basePath;          // put in front of every FindPath query
    XmlNode* root = nullptr;      // owned
    MemPodPool<XmlNode*> nodes;   // every element in document order, not owning
    XmlPathIndex pathIndex;       // a later element with an equal path replaces the earlier

    // Null: an empty document.
    explicit XmlDocument(IIOStream* stream = nullptr);
    explicit XmlDocument(const char16_t* text);
    ~XmlDocument();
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

    // Reads the element whose start tag is the tokenizer's current token, with its
    // children up to its closing tag, and returns it; null for a tag without words
    // (nothing consumed) or one nested too deep. path holds the parent's path; it is
    // extended while the element is read and given back as it was.
    XmlNode* ParseElement(XmlNode* parent, Tokenizer& tokenizer, WideString& path);

private:
    std::int32_t depth_ = 0;  // elements open while parsing
    bool tooDeep_ = false;

    void Clear();
    // Text runs and children up to the closing tag; the text is trimmed at the end.
    void ParseContent(XmlNode& node, Tokenizer& tokenizer, WideString& path);
    // Parses text[0, count) in place; text[count] must be writable.
    void ParseText(char16_t* text, std::int32_t count);
};
