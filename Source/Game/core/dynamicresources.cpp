/*
 * Loads listed sounds on demand and unloads them when they fall silent. GetDynamicResource records
 * each load it starts in two global containers, a map from name to resource and a list of names.
 * ReleaseDynamicResources walks the list and drops a name from both, so the two must stay in step.
 */
#include "Game/core/dynamicresources.h"

#include "Game/core/globalobjects.h"
#include "Game/core/startupconfig.h"
#include "Port/w32/clock.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"

namespace {

constexpr DWORD loadWaitMs = 2000;

XmlNode* FindListed(const WideString& name)
{
    XmlNode* list = GetResourceIndex().FindPath(u"Resources/Dynamic");
    for (std::int32_t i = 0; list && i < list->GetChildCount(); ++i)
        if (name.Equals(list->GetChild(i)->GetAttribute(u"name")))
            return list->GetChild(i);
    return nullptr;
}

// Polls about once a millisecond. The unsigned difference stays right even when timeGetTime wraps
// to 0 during the wait.
IResource* WaitFor(ResourceLoader& loader, const WideString& name)
{
    IResource* resource = loader.FindByWideName(name.data);
    for (const DWORD start = timeGetTime(); !resource && timeGetTime() - start < loadWaitMs;) {
        Sleep(1);
        resource = loader.FindByWideName(name.data);
    }
    return resource;
}

bool IsOnChannel(IResource* resource)
{
    const auto* sample = dynamic_cast<SoundSample*>(resource);
    return sample && SoundSystem::Instance()->FindChannel(sample) != -1;
}

} // namespace

IResource* GetDynamicResource(const WideString& name, bool background)
{
    ResourceLoader* loader = ResourceLoader::Instance();
    const std::int32_t entry = globalObjects.dynamicResources.Find(name);
    // A name found here has been requested before, so its group must not be loaded again.
    if (entry != -1) {
        IResource* resource = background ? loader->FindByWideName(name.data) : WaitFor(*loader, name);
        globalObjects.dynamicResources.Entry(entry).value = resource;
        return resource;
    }
    XmlNode* listed = FindListed(name);
    if (!listed)
        return nullptr;
    loader->LoadGroup(listed, background, nullptr);
    globalObjects.dynamicResources.Set(name, nullptr);
    globalObjects.dynamicResourceNames.PushBack(name);
    return background ? nullptr : loader->FindByWideName(name.data);
}

void ReleaseDynamicResources()
{
    ResourceLoader* loader = ResourceLoader::Instance();
    for (std::int32_t i = globalObjects.dynamicResourceNames.head; i != -1;) {
        const WideString& name = globalObjects.dynamicResourceNames[i];
        IResource* resource = loader->FindByWideName(name.data);
        // A resource not found yet may still be loading; it keeps its entry for a later call.
        if (!resource || IsOnChannel(resource)) {
            i = globalObjects.dynamicResourceNames.node(i).next;
            continue;
        }
        loader->Release(resource);
        // The map entry goes first because name refers into the list node that the next line
        // removes.
        globalObjects.dynamicResources.Remove(globalObjects.dynamicResources.Find(name));
        i = globalObjects.dynamicResourceNames.Remove(i);
    }
}
