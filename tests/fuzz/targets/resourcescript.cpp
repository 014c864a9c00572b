// Resource lists and scripts: a resource index's groups are collected through their
// includes and written as scripts, and every written script reads back the same.
#include "fuzzinput.h"

#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Resources/resourcescriptentry.h"
#include "support/smallstack.h"

#include <vector>

namespace {

void RequireReadsBack(const std::vector<ResourceScriptEntry>& entries)
{
    WideString script;
    WriteResourceScript(entries, script);
    // Parse replaces the whole document: one document spares making its path index's
    // buckets for every script.
    static XmlDocument reread;
    reread.Parse(script.data);
    const XmlNode* root = reread.GetRoot();
    fuzz::Require(root && root->GetChildCount() == static_cast<std::int32_t>(entries.size()),
                  "a written script has one element per entry");
    std::vector<ResourceScriptEntry> again;
    for (std::int32_t i = 0; i < root->GetChildCount(); ++i)
        again.push_back(ScriptEntryOf(*root->GetChild(i)));
    WideString rewritten;
    WriteResourceScript(again, rewritten);
    fuzz::Require(rewritten.Equals(script), "a written script reads back as written");
}

// Every element of the document, in document order, at most limit of them.
void CollectElements(XmlNode* node, std::vector<XmlNode*>& elements, std::size_t limit)
{
    if (elements.size() == limit)
        return;
    elements.push_back(node);
    for (std::int32_t i = 0; i < node->GetChildCount(); ++i)
        CollectElements(node->GetChild(i), elements, limit);
}

} // namespace

FUZZ_TARGET(resourcescript)
{
    static ResourceLoader loader;
    fuzz::InputStream stream(input);
    XmlDocument index(&stream.Stream());
    XmlNode* root = index.GetRoot();
    if (!root)
        return;
    std::vector<ResourceScriptEntry> listed;
    for (std::int32_t i = 0; i < root->GetChildCount(); ++i)
        listed.push_back(ScriptEntryOf(*root->GetChild(i)));
    RequireReadsBack(listed);

    // On a small stack, so that a walk that recurses along a chain of groups shows with
    // a chain of a few thousand.
    std::vector<XmlNode*> groups;
    CollectElements(root, groups, 4);
    std::vector<std::vector<ResourceScriptEntry>> collected(groups.size());
    RunOnSmallStack(128 * 1024, [&] {
        for (std::size_t i = 0; i < groups.size(); ++i)
            loader.CollectGroupEntries(groups[i], collected[i]);
    });
    for (const std::vector<ResourceScriptEntry>& entries : collected)
        RequireReadsBack(entries);
}
