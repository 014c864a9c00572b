// XML documents as the game reads every data file: parsed from bytes in any of the
// text encodings, then walked and looked up by path.
#include "fuzzinput.h"

#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"

namespace {

void Walk(const XmlNode& node, std::int32_t& visited)
{
    ++visited;
    for (std::int32_t i = 0; i < node.GetAttributeCount(); ++i)
        fuzz::Require(node.GetAttribute(node.GetAttributeName(i)) != nullptr, "a listed attribute is found");
    for (std::int32_t i = 0; i < node.GetChildCount(); ++i)
        Walk(*node.GetChild(i), visited);
}

} // namespace

FUZZ_TARGET(xml)
{
    fuzz::InputStream stream(input);
    XmlDocument document(&stream.Stream());
    const XmlNode* root = document.GetRoot();
    if (!root)
        return;
    std::int32_t visited = 0;
    Walk(*root, visited);
    document.FindPath(root->name.data);
    if (root->GetChildCount() > 0) {
        WideString path(root->name.data);
        path.PushBack(u'/');
        path.Append(root->GetChild(0)->name.data);
        document.SetBasePath(root->name.data);
        document.FindPath(root->GetChild(0)->name.data);
        document.FindPath(path.data);
    }
}
