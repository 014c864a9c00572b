// The loader's group and script operations: groups of the resource index become
// scripts, which are loaded or unloaded.
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/batchresources.h"
#include "Strevan/Resources/resourcefiles.h"
#include "Strevan/Resources/resourceloader.h"

#include <unordered_set>

namespace {

using VisitedGroups = std::unordered_set<const XmlNode*>;

void CollectIncluded(const XmlNode& node, std::vector<ResourceScriptEntry>& entries, VisitedGroups& visited);

// A "Resource" element: one entry, or, for the type "group", the group its path names
// below the top element. Other elements give nothing.
void CollectCandidate(const XmlNode& candidate, std::vector<ResourceScriptEntry>& entries, VisitedGroups& visited)
{
    if (!candidate.name.Equals(u"Resource"))
        return;
    WideString type(candidate.GetAttribute(u"type"));
    type.ToLower();
    if (!type.Equals(u"group")) {
        entries.push_back(ScriptEntryOf(candidate));
        return;
    }
    const XmlNode* top = &candidate;
    while (top->GetParent())
        top = top->GetParent();
    // The path starts with the top element's name and a separator.
    const WideString path(candidate.GetAttribute(u"path"));
    const WideString below = path.Mid(top->name.count + 1, path.count);
    const XmlNode* included = top->FindChild(below.data);
    // Each group is collected once, so a group that includes itself ends.
    if (included && visited.insert(included).second)
        CollectIncluded(*included, entries, visited);
}

// A node's children, or the node itself when it has none.
void CollectIncluded(const XmlNode& node, std::vector<ResourceScriptEntry>& entries, VisitedGroups& visited)
{
    if (node.GetChildCount() == 0) {
        CollectCandidate(node, entries, visited);
        return;
    }
    for (std::int32_t i = 0; i < node.GetChildCount(); ++i)
        CollectCandidate(*node.GetChild(i), entries, visited);
}

void WriteGroupScript(const ResourceLoader& loader, XmlNode* group, WideString& script)
{
    std::vector<ResourceScriptEntry> entries;
    loader.CollectGroupEntries(group, entries);
    WriteResourceScript(entries, script);
}

} // namespace

void ResourceLoader::CollectGroupEntries(XmlNode* group, std::vector<ResourceScriptEntry>& entries) const
{
    if (!group)
        return;
    VisitedGroups visited{group};
    if (group->GetChildCount() == 0) {
        CollectCandidate(*group, entries, visited);
        return;
    }
    // The group's own children, then those of each ancestor up to the root.
    for (const XmlNode* level = group; level; level = level->GetParent())
        for (std::int32_t i = 0; i < level->GetChildCount(); ++i)
            CollectCandidate(*level->GetChild(i), entries, visited);
}

void ResourceLoader::LoadGroup(XmlNode* group, bool async, ILoadCallback* callback)
{
    if (!group)
        return;
    WideString script;
    WriteGroupScript(*this, group, script);
    Load(script.data, async, callback);
}

void ResourceLoader::SwapGroups(XmlNode* oldGroup, XmlNode* newGroup, bool async, ILoadCallback* callback)
{
    std::vector<ResourceScriptEntry> oldEntries;
    std::vector<ResourceScriptEntry> newEntries;
    CollectGroupEntries(oldGroup, oldEntries);
    CollectGroupEntries(newGroup, newEntries);
    WideString script;
    WriteResourceScript(EntriesLacking(oldEntries, newEntries), script);
    UnloadScript(script.data);
    // What is registered already is passed over by the job.
    WriteResourceScript(newEntries, script);
    Load(script.data, async, callback);
}

void ResourceLoader::UnloadGroup(XmlNode* group)
{
    if (!group)
        return;
    WideString script;
    WriteGroupScript(*this, group, script);
    UnloadScript(script.data);
}

void ResourceLoader::UnloadScript(const char16_t* script)
{
    CriticalSection::Guard hold(lock);
    XmlDocument document(script);
    const XmlNode* root = document.GetRoot();
    if (!root)
        return;
    ResourceFiles files(*this);
    NarrowString packPath;
    files.OpenArchive(key, packPath); // a failure is silent here
    for (std::int32_t i = 0; i < root->GetChildCount(); ++i) {
        const XmlNode& element = *root->GetChild(i);
        NarrowString name;
        NarrowAttribute(element, u"name", name);
        if (!WideString(element.GetAttribute(u"type")).Equals(u"batch")) {
            if (IResource* resource = Find(name.data))
                Release(resource);
            continue;
        }
        NarrowString path;
        NarrowAttribute(element, u"path", path);
        IIOStream* stream = files.Open(path.data);
        if (!stream)
            continue;
        BatchResource batch;
        batch.Parse(stream);
        for (std::int32_t j = 0; j < batch.GetEntryCount(); ++j) {
            const XmlNode* entry = batch.GetEntryNode(j);
            if (!entry)
                continue;
            NarrowString entryName;
            NarrowAttribute(*entry, u"name", entryName);
            if (IResource* resource = Find(entryName.data))
                Release(resource);
        }
        batch.Close();
        files.Close(stream);
    }
    files.CloseArchive();
}
