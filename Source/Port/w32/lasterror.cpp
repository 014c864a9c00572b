/*
 * Keeps one error code per thread and translates errno values into Windows codes before storing
 * them. A call that succeeds does not clear the code by itself; it changes only when one of the
 * two setters runs.
 */
#include "Port/w32/lasterror.h"

#include <cerrno>

namespace {
thread_local DWORD lastError = 0;

DWORD WindowsCodeForErrno(int value)
{
    switch (value) {
    case 0: return 0;                       // ERROR_SUCCESS
    case ENOENT: return 2;                  // ERROR_FILE_NOT_FOUND
    case ENOTDIR: return 3;                 // ERROR_PATH_NOT_FOUND
    case EMFILE: return 4;                  // ERROR_TOO_MANY_OPEN_FILES
    // Two errno values share this code, so the original errno cannot be told from it.
    case EACCES: case EPERM: return 5;      // ERROR_ACCESS_DENIED
    case EBADF: return 6;                   // ERROR_INVALID_HANDLE
    case ENOMEM: return 8;                  // ERROR_NOT_ENOUGH_MEMORY
    case EROFS: return 19;                  // ERROR_WRITE_PROTECT
    case EBUSY: return 32;                  // ERROR_SHARING_VIOLATION
    case EEXIST: return 80;                 // ERROR_FILE_EXISTS
    case EINVAL: return 87;                 // ERROR_INVALID_PARAMETER
    case ENOSPC: return 112;                // ERROR_DISK_FULL
    case ENAMETOOLONG: return 206;          // ERROR_FILENAME_EXCED_RANGE
    case ETIMEDOUT: return 1460;            // ERROR_TIMEOUT
    // Bit 29 keeps unmapped values apart from the codes above: errno 5 becomes 0x20000005, not 5
    // (access denied).
    default: return 0x20000000u | static_cast<DWORD>(value); // customer bit: the errno itself
    }
}
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

void SetLastErrorFromErrno(int errnoValue) { lastError = WindowsCodeForErrno(errnoValue); }
