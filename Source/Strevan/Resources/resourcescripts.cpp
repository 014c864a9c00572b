// The loader's group and script operations: groups of the resource index become
// scripts, which are loaded or unloaded.
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/batchresources.h"
#include "Strevan/Resources/includedgroups.h"
#include "Strevan/Resources/resourcefiles.h"
#include "Strevan/Resources/resourceloader.h"

#include <unordered_set>

namespace {

using VisitedGroups = std::unordered_set<const XmlNode*>;

// The candidates of a level: a node's children, or the node itself when it has none.
struct Level {
    const XmlNode* node;
    std::int32_t next = 0;

    std::int32_t Count() const { return node->GetChildCount() == 0 ? 1 : node->GetChildCount(); }
    const XmlNode& At(std::int32_t i) const { return node->GetChildCount() == 0 ? *node : *node->GetChild(i); }
};

// Takes the "Resource" elements among a level's candidates in document order, and in
// place of each group element the candidates of the group it names. Each group is
// collected once, so a group that includes itself ends; the walk keeps its own stack,
// so a long chain of groups cannot exhaust the thread's.
void CollectLevel(const Level& first, std::vector<ResourceScriptEntry>& entries, VisitedGroups& visited,
                  IncludedGroups& groups)
{
    std::vector<Level> stack{first};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.Count()) {
            stack.pop_back();
            continue;
        }
        const XmlNode& candidate = level.At(level.next++);
        if (!candidate.name.Equals(u"Resource"))
            continue;
        WideString type(candidate.GetAttribute(u"type"));
        type.ToLower();
        if (!type.Equals(u"group")) {
            entries.push_back(ScriptEntryOf(candidate));
            continue;
        }
        const XmlNode* included = groups.Find(candidate);
        if (included && visited.insert(included).second)
            stack.push_back(Level{included});
    }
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
    IncludedGroups groups;
    if (group->GetChildCount() == 0) {
        CollectLevel(Level{group}, entries, visited, groups);
        return;
    }
    // The group's own children, then those of each ancestor up to the root.
    for (const XmlNode* level = group; level; level = level->GetParent())
        CollectLevel(Level{level}, entries, visited, groups);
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
