/*
 * Keeps loaded resources in an owning list, in registration order, and in a map by name, and
 * starts the threads that load more. Load adds a job and starts its thread; OpenResourceStream
 * picks the archive or the media folder for a path, and AddResource enters a resource in both
 * containers. One lock is shared by the lookups and changes of resources, and a thread may take it
 * again while holding it, as FindPicture does through Find. Waiting for a job happens outside that
 * lock. Ended jobs are released by a later Load or by FinalizeLoading.
 */
#include "Strevan/Resources/resourceloader.h"

#include "Port/w32/lasterror.h"
#include "Port/w32/threads.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Resources/basefolder.h"
#include "Strevan/Resources/iiostreamcreator.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/loaderhooks.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The base directory without white space at either end, and a '/' behind it unless
// it is empty.
void AppendBaseFolder(const NarrowString& base, NarrowString& out)
{
    // first and end close in on the text, end being one past its last character: "  data " has
    // count 7, gives first 2 and end 6, and adds "data/".
    std::int32_t first = 0;
    std::int32_t end = base.count;
    while (first < end && IsBlank(base.data[first]))
        ++first;
    while (end > first && IsBlank(base.data[end - 1]))
        --end;
    // A base of nothing but white space adds nothing, not even the '/', which would turn a
    // relative path into one from the root.
    if (first == end)
        return;
    out.AssignJoined({out.data, out.count}, {base.data + first, end - first});
    out.AppendText("/");
}

// The thread is joined rather than polled: the same result without a spinning core.
void WaitForJob(const LoadJob& job, const char* failureFormat, int failureLine)
{
    WaitForSingleObject(job.thread, INFINITE);
    DWORD exitCode = 0;
    // Only a failed query raises an error; the exit code itself is not examined, since a job
    // reports its load errors through its callback.
    if (!GetExitCodeThread(job.thread, &exitCode)) {
        char message[128];
        std::snprintf(message, sizeof message, failureFormat, static_cast<int>(GetLastError()));
        RaiseError(message, resourceLoaderSource, failureLine);
    }
}

} // namespace

const char* InstallationMessage(const char* failures)
{
    // Static to the thread, so the pointer outlives this call and can travel in an exception. The
    // limit of 1000 characters on the list leaves room for the installation text before it.
    thread_local char message[1280];
    std::snprintf(message, sizeof message, "%s\n\nAn error occurred loading the following:\n%.1000s", installationMessage,
                  failures);
    return message;
}

ResourceLoader::ResourceLoader() : registry(registryBuckets), makers(makerBuckets) {}

ResourceLoader::~ResourceLoader()
{
    // The jobs must end first, because a running one could still register resources after
    // UnloadAll had emptied the containers.
    FinalizeLoading();
    UnloadAll();
    if (!jobs.IsEmpty())
        RaiseError("ResourceLoader::~ResourceLoader > Loading threads not cleaned up", resourceLoaderSource, 321);
}

IResource* ResourceLoader::Find(const char* name)
{
    CriticalSection::Guard hold(lock);
    const std::int32_t entry = registry.Find(name);
    return entry == -1 ? nullptr : registry.Entry(entry).value;
}

IResource* ResourceLoader::FindByWideName(const char16_t* name)
{
    NarrowString narrow;
    WideToNarrow(WideString(name), narrow);
    return Find(narrow.data);
}

ITexture* ResourceLoader::FindPicture(const char* name)
{
    if (!name || !*name)
        return nullptr;
    CriticalSection::Guard hold(lock);
    IResource* found = Find(name);
    auto* picture = dynamic_cast<ITexture*>(found);
    // insert reports true only for a name not yet in the set, so a picture asked for on every
    // frame is reported once.
    if (!picture && missingPicturesReported.insert(name).second) {
        if (found)
            DebugPrint("ResourceLoader::FindPicture > \"%s\" is not a picture\n", name);
        else
            DebugPrint("ResourceLoader::FindPicture > no picture \"%s\"\n", name);
    }
    return picture;
}

ITexture* ResourceLoader::FindPictureByWideName(const char16_t* name)
{
    NarrowString narrow;
    WideToNarrow(WideString(name), narrow);
    return FindPicture(narrow.data);
}

void ResourceLoader::RegisterMaker(const char* typeName, IResourceMaker* maker)
{
    NarrowString type(typeName);
    type.ToLower();
    const std::int32_t entry = makers.Find(type.data);
    if (entry != -1) {
        makers.Entry(entry).value = maker;
        return;
    }
    // The map keeps a bare pointer as its key, so it must point into the copy owned by makerTypes;
    // the local text is gone when this method returns.
    const std::int32_t kept = makerTypes.PushBack(type);
    makers.Set(makerTypes[kept].data, maker);
}

IResourceMaker* ResourceLoader::FindMaker(const char* typeName) const
{
    NarrowString type(typeName);
    type.ToLower();
    const std::int32_t entry = makers.Find(type.data);
    return entry == -1 ? nullptr : makers.Entry(entry).value;
}

void ResourceLoader::SetPathPrefix(const char* text)
{
    CriticalSection::Guard hold(lock);
    pathPrefix.Assign(text);
}

void ResourceLoader::SetPackKey(const std::uint8_t* bytes, std::int32_t length)
{
    key.count = 0;
    key.Reserve(length);
    if (length > 0)
        std::memcpy(key.data, bytes, static_cast<std::size_t>(length));
    key.count = length;
}

void ResourceLoader::Load(const char16_t* script, bool async, ILoadCallback* callback)
{
    LoadJob* job;
    {
        CriticalSection::Guard hold(lock);
        ReleaseEndedJobs();
        job = &jobs[jobs.InsertBefore(-1)];
        job->callback = callback ? callback : &job->ownCallback;
        job->script.Assign(script);
        job->key = key;
        // The thread starts suspended so that its handle is stored in the job before any of the
        // job's code runs.
        job->thread = CreateThread(nullptr, 0, LoadResourceMain, job, CREATE_SUSPENDED, &job->threadId);
        ResumeThread(job->thread);
    }
    if (async)
        return;

    // The lock is free during this wait, because the job needs it to open files and register
    // resources; holding it here would leave both threads waiting for ever.
    WaitForJob(*job, "ResourceLoader::Load > GetExitCodeThread returned an error (%d)", __LINE__);
    // Errors throw only when the job used its own callback. A caller that passed a callback is
    // expected to learn of them there.
    const bool failed = job->UsesOwnCallback() && job->ownCallback.errorCount > 0;
    const char* message = nullptr;
    if (failed) {
        NarrowString report("An error occurred loading the following:\n");
        report.Append(job->ownCallback.errorText);
        DebugPrint("%.1023s", report.data);
        // The text is copied to the thread's buffer now, because ReleaseEndedJobs below may
        // destroy the job that owns errorText.
        message = InstallationMessage(job->ownCallback.errorText.data);
    }
    CriticalSection::Guard hold(lock);
    ReleaseEndedJobs();
    if (failed)
        throw Exception{message, resourceLoaderSource, 721, GetLastError()};
}

void ResourceLoader::AddResource(IResource* resource)
{
    CriticalSection::Guard hold(lock);
    const char* name = resource->GetName();
    // The check comes before either container changes, so after the throw the loader does not hold
    // the resource.
    if (registry.Find(name) != -1)
        ThrowFormatted("Resource Error > Duplicate resource name <%s>", name);
    resources.PushBack(resource);
    registry.Set(name, resource);
}

void ResourceLoader::Release(IResource* resource)
{
    CriticalSection::Guard hold(lock);
    std::int32_t node = resources.head;
    // Only pointers are compared here; the resource is not read until it has been found in the
    // list.
    while (node != -1 && resources[node] != resource)
        node = resources.node(node).next;
    if (node == -1)
        return;
    // The map's key is the resource's own name, so the entry has to go before the delete frees
    // that text.
    const std::int32_t entry = registry.Find(resource->GetName());
    if (entry != -1)
        registry.Remove(entry);
    StopChannelsPlaying(resource);
    delete resource;
    resources.Remove(node);
}

void ResourceLoader::UnloadAll()
{
    CriticalSection::Guard hold(lock);
    // The nodes outlive the resources they point to, so the walk can go on after each delete. The
    // lock keeps lookups by other threads out until both containers are empty.
    for (std::int32_t node = resources.head; node != -1; node = resources.node(node).next)
        delete resources[node];
    resources.Clear();
    registry.Clear();
}

void ResourceLoader::InvalidateAll()
{
    CriticalSection::Guard hold(lock);
    for (std::int32_t node = resources.head; node != -1; node = resources.node(node).next)
        resources[node]->Invalidate();
}

void ResourceLoader::RestoreAll()
{
    CriticalSection::Guard hold(lock);
    for (std::int32_t node = resources.head; node != -1; node = resources.node(node).next)
        resources[node]->Restore();
}

IIOStreamCreator* ResourceLoader::OpenResourceStream(IIOStreamCreator* pack, IIOStreamCreator* files, FilePath& path)
{
    CriticalSection::Guard hold(lock);
    NarrowString plain(path.path.data);
    // Both forms are lower-cased so that they compare equal when there is no prefix, which leaves
    // a single candidate to try.
    plain.ToLower();
    NarrowString prefixed;
    ApplyPathPrefix(path.path.data, prefixed);
    if (LeavesFolder(plain.data) || LeavesFolder(prefixed.data)) {
        DebugPrint("ResourceLoader : refused a path that leaves the media folder <%s>\n", prefixed.data);
        return nullptr;
    }

    const bool useArchive = pack && packFile.count > 0;
    const NarrowString* candidates[] = {&prefixed, &plain};
    const int candidateCount = prefixed.Equals(plain.data) ? 1 : 2;
    // With prefix "hd" and path "Img/A.png" the order is hd/img/a.png in the archive, the same in
    // the media folder, then img/a.png in each. The archive is asked for the bare candidate, the
    // folder for one with the base directory in front.
    for (int i = 0; i < candidateCount; ++i) {
        const FilePath candidate(candidates[i]->data);
        if (useArchive && pack->Exists(candidate)) {
            path = candidate;
            return pack;
        }
        FilePath media;
        PathInMediaFolder(candidate, media);
        if (files && files->Exists(media)) {
            path = media;
            return files;
        }
    }
    return nullptr;
}

void ResourceLoader::ApplyPathPrefix(const char* path, NarrowString& prefixed)
{
    CriticalSection::Guard hold(lock);
    prefixed.Assign(pathPrefix);
    if (prefixed.count > 0)
        prefixed.AppendText("/");
    prefixed.AppendText(path);
    prefixed.ToLower();
}

void ResourceLoader::GetPackPath(NarrowString& path) const
{
    // AppendBaseFolder adds to what is there, so the old text is cleared first. Base " data " and
    // pack file "game.pak" give "data/game.pak".
    path.Assign("");
    AppendBaseFolder(baseDirectory, path);
    path.Append(packFile);
}

void ResourceLoader::PathInMediaFolder(const FilePath& path, FilePath& media) const
{
    NarrowString folder;
    AppendBaseFolder(baseDirectory, folder);
    folder.Append(path.directory);
    // Copying the whole path first keeps the file name; only the directory is then replaced.
    media = path;
    media.SetDirectory(folder.data);
}

void ResourceLoader::FinalizeLoading()
{
    for (std::int32_t node = jobs.head; node != -1; node = jobs.node(node).next)
        WaitForJob(jobs[node], "ResourceLoader::FinalizeLoading > GetExitCodeThread returned an error (%d)", 467);
    // Taken only after the waits, as a job that is still running may need the lock to finish.
    CriticalSection::Guard hold(lock);
    ReleaseEndedJobs();
    if (!jobs.IsEmpty())
        RaiseError("ResourceLoader::FinalizeLoading > Loading threads not cleaned up", resourceLoaderSource, 475);
}

void ResourceLoader::ReleaseEndedJobs()
{
    // Callers hold the lock. A job that is still running, or whose exit code cannot be read, stays
    // in the list, and FinalizeLoading treats one left over as an error.
    for (std::int32_t node = jobs.head; node != -1;) {
        DWORD exitCode = 0;
        if (GetExitCodeThread(jobs[node].thread, &exitCode) && exitCode != STILL_ACTIVE) {
            CloseHandle(jobs[node].thread);
            node = jobs.Remove(node);
        } else {
            node = jobs.node(node).next;
        }
    }
}
