/*
 * Wraps one Win32 file handle in an object that is both the creator and the stream it returns.
 * Open, CreateNew and Create set the handle and return this object, or null on failure; reading,
 * writing and seeking then act on that handle. Opening replaces the handle, so Close must come
 * before the object is opened again. Delete, Exists and Rename work on paths alone and leave the
 * handle as it is.
 */
#include "Strevan/Resources/filestream.h"

#include "Port/w32/mutex.h" // ERROR_ALREADY_EXISTS
#include "Port/w32/shell.h"

namespace {

DWORD AccessFor(std::int32_t mode)
{
    switch (mode) {
    case openForReading: return GENERIC_READ;
    case openForWriting: return GENERIC_WRITE;
    case openForReadingAndWriting: return GENERIC_READ | GENERIC_WRITE;
    // An unknown mode asks for no access, so reads and writes fail even if the file opens.
    default: return 0;
    }
}

} // namespace

FileStream::FileStream() : IOStreamBase(FilePath(""), streamReadable) {}

FileStream::~FileStream()
{
    if (IsOpen())
        CloseHandle(handle);
}

IIOStream* FileStream::Open(const FilePath& path, std::int32_t mode)
{
    name = path;
    this->mode = mode;
    // Readers admit other readers; with a mode that writes, nobody else can open the file
    // meanwhile.
    const DWORD share = mode == openForReading ? FILE_SHARE_READ : 0;
    handle = CreateFileA(name.path.data, AccessFor(mode), share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return IsOpen() ? this : nullptr;
}

bool FileStream::Close(IIOStream* stream)
{
    // Null stands for this stream; another stream is refused and nothing is closed.
    if (stream && stream != static_cast<IIOStream*>(this))
        return false;
    if (!CloseHandle(handle))
        return false;
    // Reset only after success, so a failed close leaves the handle in place.
    handle = INVALID_HANDLE_VALUE;
    return true;
}

// Fails when the file already exists.
IIOStream* FileStream::CreateNew(const FilePath& path) { return CreateWith(path, CREATE_NEW); }

// Empties a file that already exists.
IIOStream* FileStream::Create(const FilePath& path) { return CreateWith(path, CREATE_ALWAYS); }

IIOStream* FileStream::CreateWith(const FilePath& path, DWORD disposition)
{
    name = path;
    mode = streamReadable | streamWritable;
    // Cleared first, so the return on a folder failure does not leave an old handle behind.
    handle = INVALID_HANDLE_VALUE;
    if (name.directory.count > 0) {
        const int result = SHCreateDirectoryExA(nullptr, name.directory.data, nullptr);
        // A folder that is already there is as good as a new one.
        if (result != ERROR_SUCCESS && result != ERROR_FILE_EXISTS && result != static_cast<int>(ERROR_ALREADY_EXISTS))
            return nullptr;
    }
    handle = CreateFileA(name.path.data, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    return IsOpen() ? this : nullptr;
}

bool FileStream::Delete(const FilePath& path) { return DeleteFileA(path.path.data) != FALSE; }

bool FileStream::Exists(const FilePath& path) const
{
    // Folders have attributes too, so this is also true for a folder.
    return GetFileAttributesA(path.path.data) != INVALID_FILE_ATTRIBUTES;
}

bool FileStream::Rename(const FilePath& from, const FilePath& to)
{
    // MoveFileA fails when the target exists, so nothing is overwritten.
    return MoveFileA(from.path.data, to.path.data) != FALSE;
}

std::int32_t FileStream::SetSize(std::int32_t size)
{
    // SetEndOfFile cuts or extends the file at the current position, so the pointer moves there
    // first. Afterwards the position is the start of the file, wherever it was before.
    SetFilePointer(handle, size, nullptr, FILE_BEGIN);
    SetEndOfFile(handle);
    SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
    return 0;
}

std::int32_t FileStream::Read(void* buffer, std::int32_t n)
{
    DWORD read = 0;
    // A failed read gives 0, just like the end of the file, so callers cannot tell them apart
    // here.
    if (n <= 0 || !ReadFile(handle, buffer, static_cast<DWORD>(n), &read, nullptr))
        return 0;
    return static_cast<std::int32_t>(read);
}

std::int32_t FileStream::Write(const void* buffer, std::int32_t n)
{
    DWORD written = 0;
    if (n <= 0 || !WriteFile(handle, buffer, static_cast<DWORD>(n), &written, nullptr))
        return 0;
    return static_cast<std::int32_t>(written);
}

std::int32_t FileStream::Seek(std::int32_t offset, std::int32_t origin)
{
    // Any other origin counts from the start. From the end, the offset is added to the size, so
    // -10 lands ten bytes before it.
    const DWORD method = origin == seekFromPosition ? FILE_CURRENT : origin == seekFromEnd ? FILE_END : FILE_BEGIN;
    return static_cast<std::int32_t>(SetFilePointer(handle, offset, nullptr, method));
}

std::int32_t FileStream::GetPosition() const
{
    // Moving by 0 from the current position reports it without changing it.
    return static_cast<std::int32_t>(SetFilePointer(handle, 0, nullptr, FILE_CURRENT));
}

std::int32_t FileStream::GetSize() const
{
    const DWORD size = GetFileSize(handle, nullptr);
    // A failed query is reported as an empty file.
    return size == INVALID_FILE_SIZE ? 0 : static_cast<std::int32_t>(size);
}
