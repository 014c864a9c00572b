#pragma once
// The registry of loaded resources. Resource scripts (XML lists of entries) are loaded
// by jobs, each on a thread of its own and one at a time, which find every file in the
// media archive or the media folder, hand it to the maker registered for the entry's
// type and register what it makes. Groups of the resource index are turned into
// scripts to be loaded, unloaded or swapped.
#include "Strevan/Common/criticalsection.h"
#include "Strevan/Common/filepath.h"
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/singleton.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Resources/iloadcallback.h"
#include "Strevan/Resources/iresource.h"
#include "Strevan/Resources/iresourcemaker.h"
#include "Strevan/Resources/loadjob.h"
#include "Strevan/Resources/resourcescriptentry.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class IIOStreamCreator;
class ITexture;
class XmlNode;

inline constexpr const char* resourceLoaderSource = "Source/Strevan/Resources/resourceloader";
inline constexpr const char* installationMessage =
    "There appears to be a problem with your installation. Please try reinstalling the game.";

// The installation message followed by what could not be loaded (one name per line),
// so the error window names it. Kept in a buffer of the calling thread until its next call.
const char* InstallationMessage(const char* failures);

class ResourceLoader : public Singleton<ResourceLoader> {
public:
    static constexpr std::int32_t registryBuckets = 1024;
    static constexpr std::int32_t makerBuckets = 16;

    HashMap<const char*, IResource*> registry; // keys are the resources' own names
    HashMap<const char*, IResourceMaker*> makers; // keys are the texts of makerTypes
    MemObjList<NarrowString> makerTypes;           // lower-case type names, owned
    MemObjList<IResource*> resources;              // owned, in order of registration
    MemObjList<LoadJob> jobs;
    NarrowString baseDirectory;
    NarrowString packFile; // empty: no archive
    CriticalSection lock;
    MemPodPool<std::uint8_t> key;
    NarrowString pathPrefix; // empty: none
    std::set<std::string> missingPicturesReported;

    ResourceLoader();
    // Waits for the jobs, then deletes every resource.
    ~ResourceLoader() override;

    // Exact, case-sensitive names.
    IResource* Find(const char* name);
    IResource* FindByWideName(const char16_t* name);
    // A picture by its exact name; null when nothing of that name is loaded or what is
    // loaded is no picture. The first miss of each name goes to the debug output, so a
    // picture the content lacks is named once instead of drawing as a bare quad.
    ITexture* FindPicture(const char* name);
    ITexture* FindPictureByWideName(const char16_t* name);

    // Type names compare in lower case; a second maker for a type replaces the first.
    // The makers stay the caller's.
    void RegisterMaker(const char* typeName, IResourceMaker* maker);
    IResourceMaker* FindMaker(const char* typeName) const;

    void SetBaseDirectory(const char* text) { baseDirectory.Assign(text); }
    void SetPackFile(const char* text) { packFile.Assign(text); }
    void SetPathPrefix(const char* text);
    // Jobs started later take a copy.
    void SetPackKey(const std::uint8_t* bytes, std::int32_t length);

    // Starts a job for the script and, unless async, waits for it. A waited job without
    // a callback that met errors throws the installation message.
    void Load(const char16_t* script, bool async, ILoadCallback* callback);
    // Nothing for a null group.
    void LoadGroup(XmlNode* group, bool async, ILoadCallback* callback);
    // Unloads what the old group has and the new one lacks, then loads the new one.
    void SwapGroups(XmlNode* oldGroup, XmlNode* newGroup, bool async, ILoadCallback* callback);
    // Nothing for a null group.
    void UnloadGroup(XmlNode* group);
    // Releases every resource the script names, and every entry of its batches.
    void UnloadScript(const char16_t* script);

    // Takes ownership; throws when the name is registered already.
    void AddResource(IResource* resource);
    // Stops the sound channels that play it and deletes it; nothing for a resource the
    // loader does not hold.
    void Release(IResource* resource);
    void UnloadAll();
    // Around a device reset, in order of registration.
    void InvalidateAll();
    void RestoreAll();

    // Finds the creator that holds path: first with the path prefix, then without, each
    // in the archive (when given) before the media folder. Rewrites path to the form
    // that creator opens; null (path unchanged) when neither holds it or the path or
    // prefix would leave the base folder.
    IIOStreamCreator* OpenResourceStream(IIOStreamCreator* pack, IIOStreamCreator* files, FilePath& path);
    // The path below the prefix folder, lower-cased.
    void ApplyPathPrefix(const char* path, NarrowString& prefixed);
    // The archive's path: the trimmed base directory, '/', the pack file name.
    void GetPackPath(NarrowString& path) const;

    // The entries of a group, those of its ancestors and of the groups it includes.
    void CollectGroupEntries(XmlNode* group, std::vector<ResourceScriptEntry>& entries) const;

    // Waits for every job thread to end and releases the jobs.
    void FinalizeLoading();

private:
    void ReleaseEndedJobs();
    // The media folder's form of path: base directory, then the path's own folder.
    void PathInMediaFolder(const FilePath& path, FilePath& media) const;
};
