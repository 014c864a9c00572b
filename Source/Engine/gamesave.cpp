#include "Engine/gamesave.h"

#include "Port/w32/file.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/rc4cipher.h"
#include "Strevan/Common/sha1.h"
#include "buildsettings.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "save files are stored as they lie in memory");

namespace {

constexpr const char* directoryFileName = "system";
constexpr const char* saveExtension = ".sav";
constexpr const char* temporaryExtension = ".tmp";
constexpr std::int32_t longestFileName = sizeof(ProfileRecord::name) - 1;

void Digest(const void* bytes, std::int32_t size, std::uint8_t out[GameSave::digestSize])
{
    SHA1 sha;
    sha.Update(static_cast<const std::uint8_t*>(bytes), static_cast<std::uint32_t>(size));
    sha.Final();
    sha.GetDigest(out);
}

// A fresh cipher keyed with the digest, dropping as many keystream bytes as its byte
// at dropPosition says. Enciphers and deciphers.
void Crypt(void* bytes, std::int32_t size, const std::uint8_t key[GameSave::digestSize], std::uint32_t dropPosition)
{
    Rc4Cipher cipher;
    cipher.SetKey(key, GameSave::digestSize, key[dropPosition]);
    cipher.Crypt(static_cast<std::uint8_t*>(bytes), static_cast<std::uint32_t>(size));
}

void Append(MemPodPool<std::uint8_t>& bytes, const void* data, std::int32_t size)
{
    bytes.Reserve(bytes.count + size);
    std::memcpy(bytes.data + bytes.count, data, static_cast<std::size_t>(size));
    bytes.count += size;
}

// The whole stream from position 0; false when it cannot all be read.
bool ReadAll(IIOStream& stream, MemPodPool<std::uint8_t>& bytes)
{
    const std::int32_t size = stream.GetSize();
    bytes.Reserve(size);
    stream.Seek(0, seekFromStart);
    bytes.count = size > 0 ? stream.Read(bytes.data, size) : 0;
    return bytes.count == size;
}

FilePath WithSuffix(const FilePath& path, const char* suffix)
{
    NarrowString text(path.path);
    text.AppendText(suffix);
    return FilePath(text.data);
}

} // namespace

void GameSave::Init(const char* folder, std::int32_t version, const std::uint8_t buildDigest[20],
                    const std::uint8_t vendorDigest[20])
{
    this->folder.Assign(folder);
    this->version = version;
    std::memcpy(this->buildDigest, buildDigest, digestSize);
    std::memcpy(this->vendorDigest, vendorDigest, digestSize);
    LoadDirectory();
}

void GameSave::ProfileFileName(NarrowString& out, const char* name)
{
    out.Assign(name);
    out.ToLower();
    if (out.Equals(directoryFileName))
        out.AppendText("_");
    if (out.count > longestFileName)
        out.SetLength(longestFileName);
}

FilePath GameSave::FileIn(const char* fileName, const char* extension) const
{
    NarrowString text(folder);
    text.AppendText(fileName);
    text.AppendText(extension);
    return FilePath(text.data);
}

void GameSave::ResetHeader()
{
    header = {};
    header.size = sizeof(DirectoryHeader);
    header.version = static_cast<std::uint32_t>(version);
    std::memcpy(header.buildDigest, buildDigest, digestSize);
    std::memcpy(header.vendorDigest, vendorDigest, digestSize);
}

std::int32_t GameSave::FindRecord(const char* fileName) const
{
    const std::size_t length = std::strlen(fileName);
    for (std::int32_t i = 0; i < records.count; ++i)
        if (std::strlen(records[i].name) == length && std::memcmp(records[i].name, fileName, length) == 0)
            return i;
    return -1;
}

void GameSave::LoadDirectory()
{
    records.count = 0;
    IIOStream* stream = files->Open(FileIn(directoryFileName, saveExtension), openForReading);
    if (!stream) {
        ResetHeader();
        return;
    }
    std::uint8_t storedDigest[digestSize];
    const bool whole = stream->Read(&header, sizeof header) == sizeof header &&
                       stream->Read(storedDigest, digestSize) == digestSize;
    Crypt(&header, sizeof header, storedDigest, buildsettings::saveHeaderDropByte);
    std::uint8_t digest[digestSize];
    Digest(&header, sizeof header, digest);
    if (!whole || std::memcmp(digest, storedDigest, digestSize) != 0 ||
        std::memcmp(header.vendorDigest, vendorDigest, digestSize) != 0 ||
        header.version != static_cast<std::uint32_t>(version))
        ResetHeader();

    // The count is only believed as far as the file reaches.
    const std::int64_t fits = std::max<std::int64_t>(0, stream->GetSize() - recordsOffset) / sizeof(ProfileRecord);
    const std::int64_t wanted = std::min<std::int64_t>(header.count, fits);
    records.Reserve(static_cast<std::int32_t>(wanted));
    ProfileRecord record;
    while (records.count < wanted && stream->Read(&record, sizeof record) == sizeof record) {
        Crypt(&record, sizeof record, header.vendorDigest, buildsettings::saveRecordDropByte);
        record.name[longestFileName] = 0;
        records.PushBack(record);
    }
    header.count = static_cast<std::uint32_t>(records.count);
    files->Close(stream);
}

bool GameSave::WriteTemporary(const FilePath& target, const std::uint8_t* bytes, std::int32_t size)
{
    const FilePath temporary = WithSuffix(target, temporaryExtension);
    files->Delete(temporary); // a leftover of an earlier save
    IIOStream* stream = files->CreateNew(temporary);
    if (!stream)
        return false;
    const bool written = stream->Write(bytes, size) == size;
    const bool closed = files->Close(stream);
    if (written && closed && port::SyncFile(temporary.path.data))
        return true;
    files->Delete(temporary);
    return false;
}

bool GameSave::CommitDirectory(const FilePath* profile)
{
    if (header.count != static_cast<std::uint32_t>(records.count))
        RaiseError("GameSave : profile count mismatch", gameSaveSource, 41);

    MemPodPool<std::uint8_t> bytes(recordsOffset + records.count * static_cast<std::int32_t>(sizeof(ProfileRecord)));
    DirectoryHeader enciphered = header;
    std::uint8_t digest[digestSize];
    Digest(&header, sizeof header, digest);
    Crypt(&enciphered, sizeof enciphered, digest, buildsettings::saveHeaderDropByte);
    Append(bytes, &enciphered, sizeof enciphered);
    Append(bytes, digest, digestSize);
    for (std::int32_t i = 0; i < records.count; ++i) {
        ProfileRecord record = records[i];
        Crypt(&record, sizeof record, header.vendorDigest, buildsettings::saveRecordDropByte);
        Append(bytes, &record, sizeof record);
    }

    const FilePath directory = FileIn(directoryFileName, saveExtension);
    if (!WriteTemporary(directory, bytes.data, bytes.count))
        return false;
    const FilePath directoryTemporary = WithSuffix(directory, temporaryExtension);
    if ((profile && !port::RenameReplacing(WithSuffix(*profile, temporaryExtension).path.data, profile->path.data)) ||
        !port::RenameReplacing(directoryTemporary.path.data, directory.path.data)) {
        files->Delete(directoryTemporary);
        return false;
    }
    return true;
}

bool GameSave::SaveDirectory() { return CommitDirectory(nullptr); }

bool GameSave::SaveProfile(const char* name, IIOStream& data)
{
    NarrowString fileName;
    ProfileFileName(fileName, name);
    MemPodPool<std::uint8_t> bytes;
    if (!ReadAll(data, bytes))
        return false;

    ProfileRecord record = {};
    record.size = sizeof(ProfileRecord);
    std::memcpy(record.name, fileName.data, static_cast<std::size_t>(fileName.count));
    Digest(bytes.data, bytes.count, record.digest);
    Crypt(bytes.data, bytes.count, record.digest, buildsettings::saveProfileDropByte);
    const FilePath profile = FileIn(fileName.data, saveExtension);
    if (!WriteTemporary(profile, bytes.data, bytes.count))
        return false;

    const MemPodPool<ProfileRecord> previous = records;
    const std::int32_t index = FindRecord(fileName.data);
    if (index < 0)
        records.PushBack(record);
    else
        records[index] = record;
    header.count = static_cast<std::uint32_t>(records.count);
    if (CommitDirectory(&profile))
        return true;
    // Nothing was renamed into place (or only the profile, when the last rename failed):
    // the list goes back to what the directory on disk says.
    records = previous;
    header.count = static_cast<std::uint32_t>(records.count);
    files->Delete(WithSuffix(profile, temporaryExtension));
    return false;
}

bool GameSave::SaveProfileBuffer(const char* name, const char* bytes, std::int32_t size)
{
    MemoryStream data(const_cast<char*>(bytes), size, streamReadable);
    return SaveProfile(name, data);
}

bool GameSave::LoadProfile(const char* name, IIOStream& out, bool* corrupt)
{
    LoadDirectory();
    if (corrupt)
        *corrupt = false;
    NarrowString fileName;
    ProfileFileName(fileName, name);
    const std::int32_t index = FindRecord(fileName.data);
    if (index < 0)
        return false;
    const FilePath profile = FileIn(fileName.data, saveExtension);
    IIOStream* stream = files->Open(profile, openForReading);
    if (!stream)
        return false;
    MemPodPool<std::uint8_t> bytes;
    ReadAll(*stream, bytes);
    files->Close(stream);

    const ProfileRecord& record = records[index];
    Crypt(bytes.data, bytes.count, record.digest, buildsettings::saveProfileDropByte);
    std::uint8_t digest[digestSize];
    Digest(bytes.data, bytes.count, digest);
    if (std::memcmp(digest, record.digest, digestSize) == 0) {
        out.Seek(0, seekFromStart);
        out.Write(bytes.data, bytes.count);
        return true;
    }

    if (corrupt)
        *corrupt = true;
    std::memmove(records.data + index, records.data + index + 1,
                 static_cast<std::size_t>(records.count - index - 1) * sizeof(ProfileRecord));
    --records.count;
    files->Delete(profile);
    header.count = static_cast<std::uint32_t>(records.count);
    SaveDirectory();
    return false;
}
