/*
 * Builds named mutexes from lock files: CreateMutexA opens the file for the name, tries to lock it
 * without waiting, and registers the descriptor as a kernel object. The file lock says that the
 * name exists, while the owned flag records ownership, so ReleaseMutex clears the flag and leaves
 * the lock in place.
 */
#include "Port/w32/mutex.h"

#include "Port/w32/environment.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr DWORD ERROR_NOT_OWNER = 288;

class NamedMutex : public port::KernelObject {
public:
    explicit NamedMutex(int descriptor) : descriptor(descriptor) {}
    // An flock belongs to the open file, so closing its last descriptor drops the lock and frees
    // the name.
    ~NamedMutex() override { close(descriptor); }
    const char* Kind() const override { return "mutex"; }

    const int descriptor;
    bool owned = false;
};

std::string LockFilePath(const char* name)
{
    std::string path = port::LockFolder();
    path += '/';
    for (const char* c = name; *c; ++c) {
        // The name "Game/One" becomes "Game_One.lock", which keeps a '/' from leading into another
        // folder.
        const bool kept = std::isalnum(static_cast<unsigned char>(*c)) || *c == ' ' || *c == '.' || *c == '-' || *c == '_';
        path += kept ? *c : '_';
    }
    return path + ".lock";
}

} // namespace

HANDLE CreateMutexA(void*, BOOL initialOwner, const char* name)
{
    const std::string path = LockFilePath(name ? name : "");
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    auto mutex = std::make_shared<NamedMutex>(descriptor);
    // The lock marks that the name exists: it is held until the handle closes.
    const bool first = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    mutex->owned = first && initialOwner;
    HANDLE handle = port::OpenHandle(mutex, __builtin_return_address(0));
    // Set last and also on success, so that an older code is not mistaken for 183.
    SetLastError(first ? 0 : ERROR_ALREADY_EXISTS);
    return handle;
}

BOOL ReleaseMutex(HANDLE handle)
{
    auto mutex = port::FindHandle<NamedMutex>(handle);
    if (!mutex)
        return FALSE;
    if (!mutex->owned) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    mutex->owned = false;
    return TRUE;
}
