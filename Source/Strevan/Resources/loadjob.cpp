/*
 * Runs one load job: a script's entries are turned into resources and registered with the loader.
 * LoadResourceMain takes the job lock, brackets the work with the canvas hooks and catches
 * Exception, while RunJob walks the script's children and passes each name not yet registered to
 * LoadEntry. That opens the file and gives it to the maker for its type, or unpacks it as a batch
 * whose entries go through the same find, make and register steps. Problems with single entries go
 * to the callback and the loop continues; a thrown Exception ends the job.
 */
#include "Strevan/Resources/loadjob.h"

#include "Port/w32/clock.h"
#include "Port/w32/exceptions.h"
#include "Strevan/Common/criticalsection.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/batchresources.h"
#include "Strevan/Resources/loaderhooks.h"
#include "Strevan/Resources/resourcefiles.h"
#include "Strevan/Resources/resourceloader.h"

#include <memory>

namespace {

// A made resource that cannot be registered is deleted before the error goes on.
void Register(ResourceLoader& loader, IResource* made)
{
    // The release must follow AddResource: while the call can still throw, the unique_ptr is the
    // owner that deletes the resource.
    std::unique_ptr<IResource> owned(made);
    loader.AddResource(made);
    owned.release();
}

void LoadBatchEntries(ResourceLoader& loader, BatchResource& batch, const NarrowString& batchName,
                      ILoadCallback& callback)
{
    for (std::int32_t j = 0; j < batch.GetEntryCount(); ++j) {
        XmlNode* element = batch.GetEntryNode(j);
        if (!element)
            continue;
        NarrowString name;
        NarrowAttribute(*element, u"name", name);
        // Skipping registered names here avoids unpacking an entry whose result could not be used.
        if (loader.Find(name.data) || !element->GetAttribute(u"type"))
            continue;
        NarrowString type;
        NarrowAttribute(*element, u"type", type);
        IResourceMaker* maker = loader.FindMaker(type.data);
        if (!maker)
            continue;

        // Stays null when the stream does not hold the entry, so that case ends in the same
        // warning as a maker that returns null.
        IResource* made = nullptr;
        if (batch.IsEntryInStream(j)) {
            MemoryStream data(FilePath(), batch.GetEntrySize(j), 0, streamReadable | streamWritable);
            batch.ReadEntry(j, &data);
            // ReadEntry has just filled the stream; without the rewind the maker would start
            // reading behind the data.
            data.Seek(0, seekFromStart);
            made = maker->Make(element, &data);
        }
        if (made) {
            Register(loader, made);
            continue;
        }
        NarrowString warning;
        // An entry without a name is identified by its type and its index in the batch instead.
        if (element->GetAttribute(u"name"))
            warning.Format("Batch: %s - %s", batchName.data, name.data);
        else
            warning.Format("Batch: %s - %s(%i)", batchName.data, type.data, j);
        callback.OnWarning(warning.data);
    }
}

void LoadEntry(ResourceLoader& loader, ResourceFiles& files, XmlNode& element, const NarrowString& name,
               ILoadCallback& callback)
{
    NarrowString path;
    NarrowAttribute(element, u"path", path);
    NarrowString type;
    NarrowAttribute(element, u"type", type);
    IIOStream* stream = files.Open(path.data);
    // A registered maker takes precedence; the batch branch is reached only when no maker is found
    // for the type.
    if (IResourceMaker* maker = loader.FindMaker(type.data)) {
        if (IResource* made = maker->Make(&element, stream))
            Register(loader, made);
        else
            callback.OnWarning(name.data);
    } else if (stream && WideString(element.GetAttribute(u"type")).Equals(u"batch")) {
        BatchResource batch;
        batch.Parse(stream);
        LoadBatchEntries(loader, batch, name, callback);
        batch.Close();
    }
    files.Close(stream);
}

void RunJob(LoadJob& job, ILoadCallback& callback)
{
    ResourceLoader& loader = *ResourceLoader::Instance();
    ResourceFiles files(loader);
    NarrowString packPath;
    // A failed open is reported but does not end the job; the entries are still tried.
    if (!files.OpenArchive(job.key, packPath))
        callback.OnError(packPath.data);

    XmlDocument script(job.script.data);
    XmlNode* root = script.GetRoot();
    const std::int32_t count = root ? root->GetChildCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // Gives up the rest of the time slice before each entry, so a long script lets other
        // threads run.
        Sleep(0);
        XmlNode* element = root->GetChild(i);
        if (!element) {
            callback.OnError("LoadResourceMain : null script node");
            continue;
        }
        if (!element->GetAttribute(u"type")) {
            callback.OnError("LoadResourceMain : null resource type");
            continue;
        }
        NarrowString name;
        NarrowAttribute(*element, u"name", name);
        NarrowString progress;
        progress.Format("Loading %s", name.data);
        // Counts entries begun, not finished: the third of 8 reports 2 * 100 / 8 = 25. The value
        // stays below 100 until the call after the loop.
        callback.OnProgress(i * 100 / count, progress.data);
        if (!loader.Find(name.data))
            LoadEntry(loader, files, *element, name, callback);
    }
    callback.OnProgress(100, "Loading complete");
    files.CloseArchive();
}

} // namespace

DWORD LoadResourceMain(void* parameter)
{
    // Shared by every job, so jobs run one at a time; always taken before the loader's.
    static CriticalSection jobLock;
    // Held until return, so the canvas hooks of two jobs cannot interleave either.
    CriticalSection::Guard hold(jobLock);
    LoadJob& job = *static_cast<LoadJob*>(parameter);
    ILoadCallback& callback = *job.callback;
    // Returns before BeginCanvasLoading, which keeps the begin and end calls paired.
    if (job.script.count == 0) {
        callback.OnError("LoadResourceMain : no script");
        return 0;
    }
    BeginCanvasLoading();
    try {
        RunJob(job, callback);
    } catch (const Exception& error) {
        // What was registered so far stays.
        SetUnhandledExceptionFilter(nullptr);
        ShowLoadError(error.message);
    }
    // Also reached after a caught Exception, so the canvas leaves its loading state when a job
    // fails.
    EndCanvasLoading();
    return 0;
}
