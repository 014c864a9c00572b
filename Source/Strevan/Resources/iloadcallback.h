#pragma once
// What a load job reports while it runs. Called on the job's thread; the texts are
// valid only during the call, and the callback must outlive the job.

class ILoadCallback {
public:
    virtual ~ILoadCallback() = default;
    // Entries done * 100 / entries, with "Loading <name>"; 100 and "Loading complete"
    // at the end.
    virtual void OnProgress(int percent, const char* message) = 0;
    // A failure of the load itself.
    virtual void OnError(const char* text) = 0;
    // One resource that could not be made: its name, or the batch and the entry.
    virtual void OnWarning(const char* text) = 0;
};
