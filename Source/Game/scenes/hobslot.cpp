/*
 * Numbers a search by its place in two groups of the resource index, matched by the last part of
 * its folder path.
 */
#include "Game/scenes/hobslot.h"

#include "Game/core/startupconfig.h"
#include "Game/scenes/lastpathpart.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"

std::int32_t FindHobSlot(const WideString& resourceFolder)
{
    const WideString name = LastPathPart(resourceFolder);

    const XmlNode* root = GetResourceIndex().GetRoot();
    std::int32_t slot = 0;
    for (const char16_t* group : {u"Game/Hob", u"Bonus/Hob"}) {
        const XmlNode* searches = root ? root->FindChild(group) : nullptr;
        // slot runs on from one group to the next: after five game searches, the first bonus one
        // is 5.
        for (std::int32_t i = 0; searches && i < searches->GetChildCount(); ++i, ++slot)
            if (name.Equals(searches->GetChild(i)->GetName()))
                return slot;
    }
    return -1;
}
