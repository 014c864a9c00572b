#pragma once
// Files: open, read, write, seek, size, and the calls on names (attributes, delete,
// move). Paths may use '\' or '/'; '\' is turned into '/' before the system sees it.
// A file handle is a kernel handle: CloseHandle closes it.
#include "Port/w32/handles.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

constexpr DWORD ERROR_NEGATIVE_SEEK = 131;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// Access GENERIC_READ and/or GENERIC_WRITE; with neither the handle can only be
// queried. Sharing, security, flags and template are ignored. CREATE_NEW fails when
// the file exists (last error 80), CREATE_ALWAYS empties an existing one; new files
// are made with rights 0666 less the umask. A folder is refused with last error 5.
// INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile);

// Reads until toRead bytes are in or the end of the file is reached.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);

// Moves by a signed distance (high and low halves when distanceHigh is given) from
// FILE_BEGIN, FILE_CURRENT or FILE_END, which adds the distance to the size. Returns
// the low half of the new position; INVALID_SET_FILE_POINTER with last error 131
// when it would fall before the start, which leaves the position.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
// Cuts or extends the file to the current position.
BOOL SetEndOfFile(HANDLE file);
// The low half of the size; the high half goes to sizeHigh when it is given.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for anything else that
// exists, INVALID_FILE_ATTRIBUTES when nothing does.
DWORD GetFileAttributesA(const char* path);
// Removes a file; a folder is refused.
BOOL DeleteFileA(const char* path);
// Renames a file or folder; fails with last error 183 when the target exists.
BOOL MoveFileA(const char* from, const char* to);

namespace port {

// Writes a file's data through to the disk (fsync). False with a last error when the
// file cannot be opened or synced.
bool SyncFile(const char* path);

// Renames a file over the target in one step (POSIX rename: an existing target is
// replaced), then syncs the target's folder so the new name lasts. False with a last
// error on failure; the target is then untouched.
bool RenameReplacing(const char* from, const char* to);

} // namespace port
