#pragma once
// One element of an XML document: its name, its own text, its attributes and its
// child elements. Its texts and lists live in the document's storage: they and the
// texts it returns are valid until the document is destroyed, loaded or parsed again.
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/xmlarena.h"

#include <cstdint>

struct XmlAttribute {
    XmlText name;
    XmlText value; // references already replaced
};

class XmlNode {
public:
    XmlText name;                       // as written in the start tag
    XmlText text;                       // the runs directly inside, joined, trimmed at both ends
    XmlList<XmlAttribute> attributes;   // in the order written
    XmlList<XmlNode*> children;         // in document order
    XmlNode* parent;                    // null for the root

    XmlNode(XmlText name, XmlNode* parent) : name(name), parent(parent) {}
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    const char16_t* GetName() const { return name.data; }
    const char16_t* GetText() const { return text.data; }
    XmlNode* GetParent() const { return parent; }

    // i must lie in [0, count): there is no bounds check.
    std::int32_t GetAttributeCount() const { return attributes.count; }
    const char16_t* GetAttributeName(std::int32_t i) const { return attributes[i].name.data; }
    const char16_t* GetAttributeValue(std::int32_t i) const { return attributes[i].value.data; }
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
