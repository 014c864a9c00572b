/*
 * Answers folder requests with POSIX calls: it finds the per-user data folder from the
 * environment, makes chains of folders and reports the current directory. Both folder calls share
 * the same chain builder, whose errno values become Windows result codes. The access-list calls
 * only keep up the form, with a small heap object that the caller frees.
 */
#include "Port/w32/shell.h"

#include "Port/w32/lasterror.h"
#include "Port/w32/mutex.h"
#include "Port/w32/nativepath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Holds just the count it was made with; nothing here reads it.
struct ACL {
    ULONG_PTR entryCount;
};

namespace {

bool IsFolder(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int ResultForErrno(int error)
{
    switch (error) {
    case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_PATH_NOT_FOUND;
    }
}

// Makes every missing folder of the chain; 0 or a result code.
int MakeFolderChain(const std::string& path)
{
    // Each round takes the path up to the next '/', starting after the leading one: "/a/b" makes
    // "/a", then "/a/b".
    std::size_t end = 0;
    do {
        end = path.find('/', end + 1);
        const std::string part = path.substr(0, end);
        // A part ending in '/' comes from a doubled slash; its folder was handled in the round
        // before.
        if (part.back() == '/' || mkdir(part.c_str(), 0700) == 0)
            continue;
        if (errno != EEXIST)
            return ResultForErrno(errno);
        // The name exists already, which is fine for a folder but not for a file in the way.
        if (!IsFolder(part))
            return ERROR_PATH_NOT_FOUND;
    } while (end != std::string::npos);
    return ERROR_SUCCESS;
}

std::string UserDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value counts as unset, and HOME is tried instead.
    if (dataHome && *dataHome == '/')
        return dataHome;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/')
        return {};
    return std::string(home) + "/.local/share";
}

} // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, char* path)
{
    const int kind = folder & ~CSIDL_FLAG_CREATE;
    if (kind != CSIDL_APPDATA && kind != CSIDL_LOCAL_APPDATA)
        return E_FAIL;
    const std::string found = UserDataFolder();
    // Leaves room for the terminator: at most 259 characters fit.
    if (found.empty() || found.size() >= static_cast<std::size_t>(MAX_PATH))
        return E_FAIL;
    if ((folder & CSIDL_FLAG_CREATE) && !IsFolder(found) && MakeFolderChain(found) != ERROR_SUCCESS)
        return E_FAIL;
    std::memcpy(path, found.c_str(), found.size() + 1);
    return S_OK;
}

int SHCreateDirectoryExA(HWND, const char* path, void*)
{
    if (!path || path[0] == 0) {
        SetLastError(ERROR_BAD_PATHNAME);
        return ERROR_BAD_PATHNAME;
    }
    std::string native = port::NativePath(path);
    // Trailing slashes go, but the root keeps its single one.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    int result = ERROR_SUCCESS;
    if (native[0] != '/')
        result = ERROR_BAD_PATHNAME;
    else if (IsFolder(native))
        result = ERROR_ALREADY_EXISTS;
    else
        result = MakeFolderChain(native);
    // Also set on success, where it clears the last error to 0.
    SetLastError(static_cast<DWORD>(result));
    return result;
}

DWORD GetCurrentDirectoryA(DWORD size, char* path)
{
    char current[4096];
    if (!getcwd(current, sizeof current)) {
        SetLastErrorFromErrno(errno);
        return 0;
    }
    const DWORD length = static_cast<DWORD>(std::strlen(current));
    if (length >= size)
        return length + 1;
    std::memcpy(path, current, length + 1);
    return length;
}

DWORD SetEntriesInAclA(ULONG_PTR count, EXPLICIT_ACCESS_A*, ACL*, ACL** newList)
{
    *newList = new ACL{count};
    return ERROR_SUCCESS;
}

DWORD SetNamedSecurityInfoA(char*, int, DWORD, void*, void*, ACL*, ACL*) { return ERROR_SUCCESS; }

void* LocalFree(void* memory)
{
    // Deleting as ACL is right only for lists from SetEntriesInAclA; null does nothing.
    delete static_cast<ACL*>(memory);
    return nullptr;
}
