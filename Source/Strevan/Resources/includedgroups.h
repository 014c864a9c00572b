#pragma once
// The groups that the group elements of one document include, found by their paths
// below the document's top element. Each element's children are sorted by name the
// first time a path passes through it, so that a long list of groups costs a search per
// include instead of a walk along the list.
#include <unordered_map>
#include <vector>

class XmlNode;

class IncludedGroups {
public:
    // The group that a group element names by its "path" attribute (the top element's
    // name, a separator, then a path as XmlNode::FindChild reads it), or null. The same
    // element as FindChild gives: the first match in depth-first order.
    const XmlNode* Find(const XmlNode& groupElement);

private:
    std::unordered_map<const XmlNode*, std::vector<const XmlNode*>> childrenByName_;

    const XmlNode* FindBelow(const XmlNode& node, const char16_t* path);
    // The node's children, sorted by name and in document order among equal names.
    const std::vector<const XmlNode*>& ChildrenByName(const XmlNode& node);
};
