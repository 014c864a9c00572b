/*
 * Provides the Win32 file calls on top of Linux descriptors. CreateFileA turns the access and
 * disposition into open flags and puts the descriptor in an OpenFile behind a handle; the calls
 * that take a handle look that object up and hold a shared_ptr to it while they work. Failed
 * system calls are turned from errno into the last-error value. SyncFile and RenameReplacing work
 * on paths, and together let a caller replace a file durably: sync the new file first, then rename
 * it over the old one.
 */
#include "Port/w32/file.h"

#include "Port/w32/lasterror.h"
#include "Port/w32/mutex.h"
#include "Port/w32/nativepath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one descriptor and closes it when the last shared_ptr goes. A call that holds the result of
// FindFile therefore cannot have its descriptor closed, and its number reused, in the middle of
// its work.
class OpenFile : public port::KernelObject {
public:
    explicit OpenFile(int descriptor) : descriptor(descriptor) {}
    ~OpenFile() override { close(descriptor); }
    const char* Kind() const override { return "file"; }

    const int descriptor;
};

std::shared_ptr<OpenFile> FindFile(HANDLE file) { return port::FindHandle<OpenFile>(file); }

// A folder, or a file opened without the access the call needs, is refused as the
// original refuses it.
BOOL FailWithErrno()
{
    if (errno == EISDIR || errno == EBADF)
        SetLastError(ERROR_ACCESS_DENIED);
    else
        SetLastErrorFromErrno(errno);
    return FALSE;
}

int OpenFlags(DWORD access, DWORD disposition)
{
    // Without read or write access the flags end up with O_PATH: such a descriptor still answers
    // fstat, but read and write on it fail with EBADF, which FailWithErrno reports as
    // ERROR_ACCESS_DENIED.
    int flags = O_CLOEXEC;
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    if (reads && writes)
        flags |= O_RDWR;
    else if (writes)
        flags |= O_WRONLY;
    else if (reads)
        flags |= O_RDONLY;
    else
        flags |= O_PATH;
    switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return flags;
    // No combination of flags built here is -1, so CreateFileA can take it as the mark of an
    // unsupported disposition.
    default: return -1;
    }
}

} // namespace

HANDLE CreateFileA(const char* path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE)
{
    const int flags = OpenFlags(access, disposition);
    if (flags == -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // The mode counts only when the file is created, and the process's umask takes bits away from
    // it.
    const int descriptor = open(port::NativePath(path).c_str(), flags, 0666);
    if (descriptor < 0) {
        FailWithErrno();
        return INVALID_HANDLE_VALUE;
    }
    struct stat status{};
    // open accepts a folder for reading or with O_PATH, so folders are turned away here. The
    // descriptor is closed by hand because no OpenFile owns it yet.
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return port::OpenHandle(std::make_shared<OpenFile>(descriptor), __builtin_return_address(0));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void*)
{
    // Set before the handle is looked up, so the count is defined even when the call fails.
    if (read)
        *read = 0;
    const auto open = FindFile(file);
    if (!open)
        return FALSE;
    DWORD done = 0;
    // One read may bring fewer bytes than asked, so the loop runs until the request is full or the
    // file ends. The end of the file is no error: asking for 100 bytes with 30 left returns TRUE
    // and a count of 30.
    while (done < toRead) {
        const ssize_t n = ::read(open->descriptor, static_cast<char*>(buffer) + done, toRead - done);
        // A signal interrupted the read before it moved a byte, so the same read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FailWithErrno();
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
        if (read)
            *read = done;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void*)
{
    if (written)
        *written = 0;
    const auto open = FindFile(file);
    if (!open)
        return FALSE;
    DWORD done = 0;
    // A short write goes on with the rest: after 40 of 100 bytes the next call writes 60 from
    // offset 40. If a later write fails, written still tells how much went out.
    while (done < toWrite) {
        const ssize_t n = ::write(open->descriptor, static_cast<const char*>(buffer) + done, toWrite - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FailWithErrno();
        done += static_cast<DWORD>(n);
        if (written)
            *written = done;
    }
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method)
{
    const auto open = FindFile(file);
    if (!open)
        return INVALID_SET_FILE_POINTER;
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Without a high half the distance is a signed 32-bit number, so -1 means one byte back. With
    // one, both halves join into 64 bits: high -1 and low -1 also make -1. The casts to unsigned
    // keep the sign of the low half from spreading over the high half.
    off_t offset = distance;
    if (distanceHigh)
        offset = static_cast<off_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32 |
                                    static_cast<std::uint32_t>(distance));
    const int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    const off_t position = lseek(open->descriptor, offset, whence);
    if (position < 0) {
        // whence is valid by now, so EINVAL is about the resulting position, such as one before
        // the start of the file.
        if (errno == EINVAL)
            SetLastError(ERROR_NEGATIVE_SEEK);
        else
            FailWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    // The high half goes back through the parameter it came in: position 0x140000000 stores 1 here
    // and returns 0x40000000.
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    return static_cast<DWORD>(position);
}

BOOL SetEndOfFile(HANDLE file)
{
    const auto open = FindFile(file);
    if (!open)
        return FALSE;
    // Seeking by 0 from the current position reads it without moving. ftruncate then cuts the file
    // there, or extends it with zeros when the position lies past the end.
    const off_t position = lseek(open->descriptor, 0, SEEK_CUR);
    if (position < 0 || ftruncate(open->descriptor, position) != 0)
        return FailWithErrno();
    return TRUE;
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh)
{
    const auto open = FindFile(file);
    struct stat status{};
    if (!open || fstat(open->descriptor, &status) != 0) {
        // Only a failed fstat sets the error here; after a failed lookup the last error is left
        // untouched.
        if (open)
            SetLastErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

DWORD GetFileAttributesA(const char* path)
{
    struct stat status{};
    // stat follows symbolic links, so a link to a folder is reported as a folder.
    if (stat(port::NativePath(path).c_str(), &status) != 0) {
        SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL DeleteFileA(const char* path)
{
    if (unlink(port::NativePath(path).c_str()) != 0)
        return FailWithErrno();
    return TRUE;
}

BOOL MoveFileA(const char* from, const char* to)
{
    const std::string source = port::NativePath(from);
    const std::string target = port::NativePath(to);
    // RENAME_NOREPLACE makes the check for an existing target and the rename a single step.
    int result = renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without no-replace renames: look first.
        struct stat status{};
        // lstat does not follow links, so even a dangling link counts as an existing target.
        // result is still -1 then, and the errno set here leads to ERROR_ALREADY_EXISTS below.
        if (lstat(target.c_str(), &status) == 0)
            errno = EEXIST;
        else
            result = rename(source.c_str(), target.c_str());
    }
    if (result == 0)
        return TRUE;
    if (errno == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return FailWithErrno();
}

namespace {

// Syncs what is open under path, read-only or as a folder.
bool SyncPath(const std::string& path, int flags)
{
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    const bool synced = fsync(descriptor) == 0;
    // Stored before close, which may change errno.
    if (!synced)
        SetLastErrorFromErrno(errno);
    close(descriptor);
    return synced;
}

} // namespace

bool port::SyncFile(const char* path) { return SyncPath(NativePath(path), O_RDONLY); }

bool port::RenameReplacing(const char* from, const char* to)
{
    const std::string target = NativePath(to);
    // rename replaces an existing target in one step, so other processes see either the old file
    // or the new one under that name.
    if (rename(NativePath(from).c_str(), target.c_str()) != 0) {
        FailWithErrno();
        return false;
    }
    const std::size_t slash = target.rfind('/');
    // The folder is synced as well because the new name is stored there, not in the file. A target
    // of "a/b" gives "a", "b" gives "." and "/b" gives "/".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    // The rename stands even when the folder cannot be synced.
    SyncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
}
