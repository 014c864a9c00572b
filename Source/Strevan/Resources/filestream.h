#pragma once
// Files on disk: the creator and, at the same time, the stream of the one file it has
// open. Paths keep '\'; the file port turns them into '/'.
#include "Port/w32/file.h"
#include "Strevan/Common/iostreambase.h"
#include "Strevan/Resources/iiostreamcreator.h"

#include <cstdint>

class FileStream : public IIOStreamCreator, public IOStreamBase {
public:
    HANDLE handle = INVALID_HANDLE_VALUE;

    FileStream();
    // Closes a file still open.
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Mode 1 reads, 2 writes, 3 does both; any other gives a handle that can do neither.
    IIOStream* Open(const FilePath& path, std::int32_t mode) override;
    // False for a stream of another creator, or when nothing is open.
    bool Close(IIOStream* stream) override;
    // Creates the folder chain first; fails when the file exists.
    IIOStream* CreateNew(const FilePath& path) override;
    bool Delete(const FilePath& path) override;
    // A folder counts.
    bool Exists(const FilePath& path) const override;
    // Fails when the target exists.
    bool Rename(const FilePath& from, const FilePath& to) override;
    // Cuts or extends the open file to size and moves to its start; returns 0.
    virtual std::int32_t SetSize(std::int32_t size);
    // As CreateNew, but an existing file is emptied and reused.
    virtual IIOStream* Create(const FilePath& path);

    std::int32_t Read(void* buffer, std::int32_t n) override;
    std::int32_t Write(const void* buffer, std::int32_t n) override;
    // Origin 2 from the position, 3 adds the offset to the size, others from the start.
    std::int32_t Seek(std::int32_t offset, std::int32_t origin) override;
    std::int32_t GetPosition() const override;
    // 0 when nothing is open.
    std::int32_t GetSize() const override;
    bool IsOpen() const override { return handle != INVALID_HANDLE_VALUE; }

private:
    IIOStream* CreateWith(const FilePath& path, DWORD disposition);
};
