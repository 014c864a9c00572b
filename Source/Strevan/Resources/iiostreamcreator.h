#pragma once
// Opens, creates, deletes, tests and renames files without saying where they live:
// a folder on disk, or the media archive. A creator serves one open stream at a time.
#include "Strevan/Common/filepath.h"
#include "Strevan/Common/iiostream.h"

#include <cstdint>

// Modes of Open.
inline constexpr std::int32_t openForReading = 1;
inline constexpr std::int32_t openForWriting = 2;
inline constexpr std::int32_t openForReadingAndWriting = 3;

class IIOStreamCreator {
public:
    virtual ~IIOStreamCreator() = default;
    // Opens an existing file; null when it cannot be opened.
    virtual IIOStream* Open(const FilePath& path, std::int32_t mode) = 0;
    // Closes a stream this creator opened (null means the open one).
    virtual bool Close(IIOStream* stream) = 0;
    // Creates a file that must not exist yet, open for reading and writing.
    virtual IIOStream* CreateNew(const FilePath& path) = 0;
    virtual bool Delete(const FilePath& path) = 0;
    virtual bool Exists(const FilePath& path) const = 0;
    virtual bool Rename(const FilePath& from, const FilePath& to) = 0;
};
