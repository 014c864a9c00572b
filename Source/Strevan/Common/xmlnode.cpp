/*
 * Resolves relative paths by recursion: each level takes one component off the front, compares it
 * with the names of the direct children and hands the rest to those that match.
 */
#include "Strevan/Common/xmlnode.h"

#include "Strevan/Common/xmltext.h"

#include <string_view>

namespace {

// Advances only its own copy of the pointer, so the caller's cursor stays put; in "a/" nothing
// follows a, which is therefore the last component.
bool HasPathComponent(const char16_t* path)
{
    std::u16string_view component;
    return NextPathComponent(path, component);
}

} // namespace

const char16_t* XmlNode::GetAttribute(const char16_t* attributeName) const
{
    if (!attributeName)
        return nullptr;
    const std::u16string_view wanted(attributeName);
    for (std::int32_t i = 0; i < attributes.count; ++i)
        if (attributes[i].name.Equals(wanted))
            return attributes[i].value.data;
    return nullptr;
}

XmlNode* XmlNode::FindChild(const char16_t* path) const
{
    std::u16string_view first;
    if (!path || !NextPathComponent(path, first))
        return nullptr;
    const bool last = !HasPathComponent(path);
    for (std::int32_t i = 0; i < children.count; ++i) {
        XmlNode* child = children[i];
        if (!child->name.Equals(first))
            continue;
        if (last)
            return child;
        // A miss below one match is not final: for "a/b", a second a is tried when the first has
        // no b.
        if (XmlNode* found = child->FindChild(path))
            return found;
    }
    return nullptr;
}

void XmlNode::FindChildren(const char16_t* path, MemPodPool<XmlNode*>& list) const
{
    // Emptied here, not in GatherChildren, whose recursive calls must keep earlier matches.
    list.count = 0;
    if (path)
        GatherChildren(path, list);
}

void XmlNode::GatherChildren(const char16_t* path, MemPodPool<XmlNode*>& list) const
{
    std::u16string_view first;
    if (!NextPathComponent(path, first))
        return;
    const bool last = !HasPathComponent(path);
    for (std::int32_t i = 0; i < children.count; ++i) {
        XmlNode* child = children[i];
        if (!child->name.Equals(first))
            continue;
        if (last)
            list.PushBack(child);
        else
            child->GatherChildren(path, list);
    }
}
