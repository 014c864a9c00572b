/*
 * Serves the entries of an enciphered, compressed archive through one object that is both the
 * lookup and the open stream. OpenArchive deciphers the directory, checks its digest and maps its
 * names to entries. Open finds an entry, deciphers and inflates it into entryBuffer, and Read and
 * Seek then work on that buffer without touching the file. The single cipher is keyed anew for the
 * directory and for each entry, so entries can be opened in any order. A set current marks the
 * buffer as readable, so it is cleared before the buffer is overwritten.
 */
#include "Strevan/Resources/filepackstream.h"

#include "Strevan/Common/sha1.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// zlib never inflates more than about 1032 bytes from one byte of input.
constexpr std::uint64_t inflateRatio = 1032;
constexpr std::uint64_t inflateSlack = 64;

} // namespace

FilePackStream::FilePackStream()
    : IOStreamBase(FilePath(""), streamReadable), entryBuffer(initialEntryBufferSize), directoryMap(directoryBuckets)
{
    // The cipher state starts as the identity permutation; SetKey runs before each use of it.
    for (std::uint32_t k = 0; k < 256; ++k)
        cipher.S[k] = k;
}

bool FilePackStream::OpenArchive(const char* path, const std::uint8_t* key, std::uint32_t keyLength)
{
    // Stored before anything is read, because ReadDirectory and later Inflate take the key from
    // these members.
    this->key = key;
    this->keyLength = keyLength;
    CloseArchive();
    // The old names are dropped before the new file is tried, so after a failure no entry of
    // either archive can be found.
    ForgetDirectory();
    if (!archiveFile.Open(FilePath(path), openForReading))
        return false;
    if (ReadDirectory())
        return true;
    ForgetDirectory();
    archiveFile.Close(nullptr);
    return false;
}

void FilePackStream::CloseArchive()
{
    if (archiveFile.IsOpen())
        archiveFile.Close(nullptr);
    current = nullptr;
}

bool FilePackStream::ReadDirectory()
{
    archiveSize_ = static_cast<std::uint32_t>(archiveFile.GetSize());
    if (archiveFile.Read(header, packformat::headerSize) != static_cast<std::int32_t>(packformat::headerSize))
        return false;
    const std::uint32_t entryCount = packformat::ReadU32(header + packformat::entryCountOffset);
    const std::uint32_t size = packformat::ReadU32(header + packformat::directorySizeOffset);
    // Checked before Reserve, so a damaged size cannot ask for more memory than the archive has
    // bytes.
    if (size > archiveSize_ - packformat::headerSize)
        return false;
    // A level above the highest is lowered, not refused.
    compression.level =
        static_cast<std::int32_t>(std::min<std::uint32_t>(packformat::ReadU32(header + packformat::levelOffset),
                                                          packformat::highestLevel));

    directory.Reserve(static_cast<std::int32_t>(size));
    if (archiveFile.Read(directory.data, static_cast<std::int32_t>(size)) != static_cast<std::int32_t>(size))
        return false;
    // The bytes were read straight into the buffer, so the count is set by hand; WalkDirectory
    // takes its bounds from it.
    directory.count = static_cast<std::int32_t>(size);
    cipher.SetKey(key, keyLength, packformat::directoryDrop);
    cipher.Crypt(directory.data, size);

    SHA1 digest;
    // The digest is taken over the deciphered bytes, so it comes after Crypt. No record is parsed
    // until it matches.
    digest.Update(directory.data, size);
    digest.Final();
    std::uint8_t computed[SHA1::digestSize];
    digest.GetDigest(computed);
    if (std::memcmp(computed, header + packformat::digestOffset, SHA1::digestSize) != 0)
        return false;
    return WalkDirectory(entryCount);
}

// Every record must lie inside the directory with its name zero-terminated.
bool FilePackStream::WalkDirectory(std::uint32_t entryCount)
{
    const std::uint32_t size = static_cast<std::uint32_t>(directory.count);
    std::uint32_t at = 0;
    for (std::uint32_t k = 0; k < entryCount; ++k) {
        // The checks keep at from passing size, so these unsigned differences cannot wrap.
        if (size - at < packformat::recordNameLengthSize)
            return false;
        const std::uint32_t nameLength = packformat::ReadU32(directory.data + at);
        at += packformat::recordNameLengthSize;
        const std::uint32_t left = size - at;
        // The order matters: the length is known to be within left before it is subtracted, and
        // known not to be 0 before the last byte of the name is looked up.
        if (nameLength == 0 || nameLength > left || left - nameLength < packformat::recordTrailerSize ||
            directory.data[at + nameLength - 1] != 0)
            return false;
        const char* name = reinterpret_cast<const char*>(directory.data + at);
        const std::uint8_t* trailer = directory.data + at + nameLength;
        at += nameLength + packformat::recordTrailerSize;
        const std::int32_t node = entries.PushBack({nameLength, name,
                                                     packformat::ReadU32(trailer + packformat::recordOffsetField),
                                                     packformat::ReadU32(trailer + packformat::recordUnpackedField),
                                                     packformat::ReadU32(trailer + packformat::recordPackedField)});
        Entry* entry = &entries[node];
        directoryMap.Set(entry->name, entry);
    }
    return true;
}

void FilePackStream::ForgetDirectory()
{
    // The map goes first, as its keys point into the directory bytes and its values into entries.
    directoryMap.Clear();
    entries.Clear();
    directory.count = 0;
    current = nullptr;
}

FilePackStream::Entry* FilePackStream::Find(const FilePath& path) const
{
    std::string text = path.path.data;
    // The slashes are changed in a copy, because the path itself is const.
    std::replace(text.begin(), text.end(), '/', '\\');
    const std::int32_t handle = directoryMap.Find(text.c_str());
    return handle == -1 ? nullptr : directoryMap.Entry(handle).value;
}

IIOStream* FilePackStream::Open(const FilePath& path, std::int32_t mode)
{
    name = path;
    this->mode = mode;
    Entry* entry = Find(name);
    if (!entry)
        return nullptr;
    // The shared buffer is overwritten: no stream may read it unless this entry inflates.
    current = nullptr;
    if (!Inflate(*entry))
        return nullptr;
    // Set only after success, since Read and GetSize rely on unpackedSize bytes being in the
    // buffer once an entry is current.
    current = entry;
    position = 0;
    return this;
}

bool FilePackStream::Inflate(const Entry& entry)
{
    // The end of the data is computed in 64 bits so it cannot wrap, and the INT32_MAX limits allow
    // the signed lengths used below. The last test bounds the claimed size: 10 packed bytes may
    // claim at most 10 * 1032 + 64 = 10384, so a damaged record cannot demand a huge buffer.
    const bool fits = std::int64_t{entry.offset} + entry.packedSize <= archiveSize_ && entry.packedSize <= INT32_MAX &&
                      entry.unpackedSize <= INT32_MAX &&
                      entry.unpackedSize <= std::uint64_t{entry.packedSize} * inflateRatio + inflateSlack;
    if (!fits)
        return false;
    const auto packedSize = static_cast<std::int32_t>(entry.packedSize);
    // A failed seek shows only in the position it returns, hence the comparison.
    if (archiveFile.Seek(static_cast<std::int32_t>(entry.offset), seekFromStart) != static_cast<std::int64_t>(entry.offset))
        return false;
    MemPodPool<std::uint8_t> packed(packedSize);
    if (archiveFile.Read(packed.data, packedSize) != packedSize)
        return false;
    // The drop is computed from the packed size, so the cipher has to be keyed again for each
    // entry.
    cipher.SetKey(key, keyLength, packformat::EntryDrop(entry.packedSize));
    cipher.Crypt(packed.data, entry.packedSize);

    entryBuffer.Reserve(static_cast<std::int32_t>(entry.unpackedSize));
    // Goes in as the room available and comes out as the bytes written. Fewer bytes than the
    // directory promises count as damage.
    uLongf produced = entry.unpackedSize;
    const int result = uncompress(entryBuffer.data, &produced, packed.data, entry.packedSize);
    return result == Z_OK && produced == entry.unpackedSize;
}

// The archive file stays open for the next entry. A stream other than this one is ignored.
bool FilePackStream::Close(IIOStream* stream)
{
    if (!stream || stream == static_cast<IIOStream*>(this))
        current = nullptr;
    return true;
}

std::int32_t FilePackStream::Read(void* buffer, std::int32_t n)
{
    const std::int32_t size = GetSize();
    if (!current || n <= 0 || position >= size)
        return 0;
    // Cut to what is left: at position 90 of 100, a request for 50 gives 10, and the next one
    // gives 0.
    n = std::min(n, size - position);
    std::memcpy(buffer, entryBuffer.data + position, static_cast<std::size_t>(n));
    position += n;
    return n;
}

std::int32_t FilePackStream::Seek(std::int32_t offset, std::int32_t origin)
{
    if (!current)
        return 0;
    // Worked out in 64 bits, so position plus offset cannot overflow before it is clamped. In an
    // entry of 100 bytes, seekFromEnd with 10 gives 90 and with -10 stays at 100.
    const std::int64_t size = GetSize();
    std::int64_t target = 0;
    switch (origin) {
    case seekFromStart: target = offset; break;
    case seekFromPosition: target = std::int64_t{position} + offset; break;
    case seekFromEnd: target = size - offset; break;
    default: return position;
    }
    position = static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, size));
    return position;
}
