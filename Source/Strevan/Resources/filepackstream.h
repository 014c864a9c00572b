#pragma once
// The media archive: a creator whose Exists and Open look names up in the archive's
// directory, and at the same time the read-only stream of the one entry it has open,
// inflated whole into a buffer shared by every entry. Opening another entry changes
// what an earlier stream of this object reads.
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/iostreambase.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rc4cipher.h"
#include "Strevan/Resources/filestream.h"
#include "Strevan/Resources/iiostreamcreator.h"
#include "Strevan/Resources/packformat.h"

#include <cstdint>

struct CompressionSettings {
    std::int32_t level = packformat::highestLevel;
};

class FilePackStream : public IIOStreamCreator, public IOStreamBase {
public:
    struct Entry {
        std::uint32_t nameLength; // with the terminating zero
        const char* name;         // inside the directory bytes
        std::uint32_t offset;
        std::uint32_t unpackedSize;
        std::uint32_t packedSize;
    };

    static constexpr std::int32_t initialEntryBufferSize = 0x200000;
    static constexpr std::int32_t directoryBuckets = 4096;

    const std::uint8_t* key = nullptr; // kept alive by the caller while the archive is open
    std::uint32_t keyLength = 0;
    FileStream archiveFile;
    MemPodPool<std::uint8_t> entryBuffer; // grows to the largest entry, never shrinks
    std::int32_t position = 0;
    CompressionSettings compression;
    MemObjList<Entry> entries;
    MemPodPool<std::uint8_t> directory; // deciphered; entry names point into it
    HashMap<const char*, Entry*> directoryMap;
    Rc4Cipher cipher;
    Entry* current = nullptr;
    std::uint8_t header[packformat::headerSize] = {};

    FilePackStream();
    FilePackStream(const FilePackStream&) = delete;
    FilePackStream& operator=(const FilePackStream&) = delete;

    // Opens the archive and reads its directory; false when the file cannot be read,
    // the directory's digest does not match (a wrong key) or the directory is damaged.
    bool OpenArchive(const char* path, const std::uint8_t* key, std::uint32_t keyLength);
    // No entry stays current.
    void CloseArchive();

    // Names match exactly, with '/' read as '\'. Null when the name is missing or its
    // data is damaged; then no entry is current.
    IIOStream* Open(const FilePath& path, std::int32_t mode) override;
    // Forgets the current entry; always true.
    bool Close(IIOStream* stream) override;
    IIOStream* CreateNew(const FilePath&) override { return nullptr; }
    bool Delete(const FilePath&) override { return false; }
    bool Exists(const FilePath& path) const override { return Find(path) != nullptr; }
    bool Rename(const FilePath&, const FilePath&) override { return false; }

    // With no current entry these return 0.
    std::int32_t Read(void* buffer, std::int32_t n) override;
    std::int32_t Write(const void*, std::int32_t) override { return 0; }
    // Origin 1 clamps to 0..size, 2 moves from the position, 3 goes to size - offset.
    std::int32_t Seek(std::int32_t offset, std::int32_t origin) override;
    std::int32_t GetPosition() const override { return position; }
    std::int32_t GetSize() const override { return current ? static_cast<std::int32_t>(current->unpackedSize) : 0; }
    bool IsOpen() const override { return current != nullptr; }

private:
    std::int64_t archiveSize_ = 0;

    Entry* Find(const FilePath& path) const;
    bool ReadDirectory();
    bool WalkDirectory(std::uint32_t entryCount);
    bool Inflate(const Entry& entry);
    void ForgetDirectory();
};
