/*
 * Resolves a group's path by climbing to the top of its tree and then descending one component at
 * a time, with a binary search among sorted children at each level. The sorted lists are kept
 * between calls and hold plain node pointers, so the document must stay alive and unchanged while
 * this object is in use.
 */
#include "Strevan/Resources/includedgroups.h"

#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Common/xmltext.h"

#include <algorithm>
#include <string_view>

namespace {

// Orders elements by name, and finds the elements of a name.
struct ByName {
    bool operator()(const XmlNode* a, const XmlNode* b) const { return a->name.View() < b->name.View(); }
    bool operator()(const XmlNode* a, std::u16string_view b) const { return a->name.View() < b; }
    bool operator()(std::u16string_view a, const XmlNode* b) const { return a < b->name.View(); }
};

} // namespace

const XmlNode* IncludedGroups::Find(const XmlNode& groupElement)
{
    const XmlNode* top = &groupElement;
    while (top->GetParent())
        top = top->GetParent();
    // The path starts with the top element's name and a separator.
    const WideString path(groupElement.GetAttribute(u"path"));
    // The first component is skipped by the length of the top element's name, without comparing
    // the two.
    const WideString below = path.Mid(top->name.count + 1, path.count);
    return FindBelow(*top, below.data);
}

const XmlNode* IncludedGroups::FindBelow(const XmlNode& node, const char16_t* path)
{
    std::u16string_view first;
    if (!NextPathComponent(path, first))
        return nullptr;
    // Looks ahead on a copy, so path still points at the next component for the recursive call.
    const char16_t* rest = path;
    std::u16string_view next;
    const bool last = !NextPathComponent(rest, next);
    const std::vector<const XmlNode*>& children = ChildrenByName(node);
    const auto matches = std::equal_range(children.begin(), children.end(), first, ByName());
    for (auto child = matches.first; child != matches.second; ++child) {
        if (last)
            return *child;
        // A branch that lacks the rest of the path is given up, and the next sibling of the same
        // name is tried.
        if (const XmlNode* found = FindBelow(**child, path))
            return found;
    }
    return nullptr;
}

const std::vector<const XmlNode*>& IncludedGroups::ChildrenByName(const XmlNode& node)
{
    // FindBelow holds this reference while deeper calls add entries; unordered_map keeps
    // references to its elements valid when it rehashes.
    const auto [entry, added] = childrenByName_.try_emplace(&node);
    std::vector<const XmlNode*>& children = entry->second;
    if (added) {
        children.assign(node.children.data, node.children.data + node.children.count);
        std::stable_sort(children.begin(), children.end(), ByName());
    }
    return children;
}
