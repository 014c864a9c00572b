#pragma once
// One element of an XML document: its name, its own text, its attributes and its
// child elements. The texts it returns are its own buffers, valid until the document
// is destroyed, loaded or parsed again.
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

struct XmlAttribute {
    WideString name;
    WideString value; // references already replaced
};

class XmlNode {
public:
    WideString name;                       // as written in the start tag
    WideString text;                       // the runs directly inside, joined, trimmed at both ends
    MemPodPool<XmlAttribute*> attributes;  // owned, in the order written
    MemPodPool<XmlNode*> children;         // owned, in document order
    XmlNode* parent;                       // null for the root

    XmlNode(const char16_t* name, std::int32_t nameLength, XmlNode* parent);
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    const char16_t* GetName() const { return name.data; }
    const char16_t* GetText() const { return text.data; }
    XmlNode* GetParent() const { return parent; }

    // i must lie in [0, count): there is no bounds check.
    std::int32_t GetAttributeCount() const { return attributes.count; }
    const char16_t* GetAttributeName(std::int32_t i) const { return attributes[i]->name.data; }
    const char16_t* GetAttributeValue(std::int32_t i) const { return attributes[i]->value.data; }
    std::int32_t GetChildCount() const { return children.count; }
    XmlNode* GetChild(std::int32_t i) const { return children[i]; }

    // The value of the first attribute of exactly this name (case-sensitive), or null.
    const char16_t* GetAttribute(const char16_t* attributeName) const;

    // Paths are element names separated by '/' or '\', relative to this node.
    // The first match in depth-first order, or null.
    XmlNode* FindChild(const char16_t* path) const;
    // Empties list, then appends every match in document order.
    void FindChildren(const char16_t* path, MemPodPool<XmlNode*>& list) const;

private:
    void GatherChildren(const char16_t* path, MemPodPool<XmlNode*>& list) const;
};
