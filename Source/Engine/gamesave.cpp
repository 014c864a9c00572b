/*
 * Stores named profiles as enciphered files in one folder, with a directory file that lists each
 * profile's file name and SHA-1 digest. That digest is both the cipher key and the check of the
 * deciphered bytes. Saving writes temporary files, then renames profile and directory into place,
 * keeping the old profile until both renames succeed. Loading rereads the directory, then tries
 * the live file, the previous one and last the digest the file itself ends with. Init must come
 * first, since it sets the folder, version and digests the rest uses.
 */
#include "Engine/gamesave.h"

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
constexpr const char* previousExtension = ".prev";
constexpr const char* damagedExtension = ".damaged";
// One byte of the record's name field is kept for the terminating zero.
constexpr std::int32_t longestFileName = sizeof(ProfileRecord::name) - 1;

void Digest(const void* bytes, std::int32_t size, std::uint8_t out[GameSave::digestSize])
{
    SHA1 sha;
    sha.Update(static_cast<const std::uint8_t*>(bytes), static_cast<std::uint32_t>(size));
    sha.Final();
    sha.GetDigest(out);
}

// A fresh cipher keyed with the digest, dropping as many keystream bytes as its byte
// at dropPosition says.
Rc4Cipher KeyedCipher(const std::uint8_t key[GameSave::digestSize], std::uint32_t dropPosition)
{
    Rc4Cipher cipher;
    // If the key's byte at dropPosition is 7, the first 7 keystream bytes are skipped. The
    // position must be below digestSize.
    cipher.SetKey(key, GameSave::digestSize, key[dropPosition]);
    return cipher;
}

// Enciphers and deciphers with a copy of the keyed cipher: keying is the slow part, so
// the records, all under one key, are keyed once.
void Crypt(void* bytes, std::int32_t size, Rc4Cipher cipher)
{
    // RC4 combines data and keystream by exclusive or, so the same call undoes itself. The cipher
    // is passed by value, so each record starts at the same keystream byte and can be read
    // independently of the others.
    cipher.Crypt(static_cast<std::uint8_t*>(bytes), static_cast<std::uint32_t>(size));
}

void Crypt(void* bytes, std::int32_t size, const std::uint8_t key[GameSave::digestSize], std::uint32_t dropPosition)
{
    Crypt(bytes, size, KeyedCipher(key, dropPosition));
}

void Append(MemPodPool<std::uint8_t>& bytes, const void* data, std::int32_t size)
{
    bytes.Reserve(bytes.count + size);
    std::memcpy(bytes.data + bytes.count, data, static_cast<std::size_t>(size));
    bytes.count += size;
}

// The whole stream from position 0; false when it cannot all be read or is larger
// than any file of the store can be.
bool ReadAll(IIOStream& stream, MemPodPool<std::uint8_t>& bytes)
{
    const std::int32_t size = stream.GetSize();
    bytes.count = 0;
    // Checked before Reserve, so an impossible size never leads to an allocation; the pool is then
    // left empty.
    if (size < 0 || size > GameSave::maxFileSize)
        return false;
    bytes.Reserve(size);
    stream.Seek(0, seekFromStart);
    // An empty stream counts as read in full. After a short read the pool keeps what did arrive,
    // which LoadDirectory still tries to use.
    bytes.count = size > 0 ? stream.Read(bytes.data, size) : 0;
    return bytes.count == size;
}

// Deciphers size bytes with key into plain; true when the plain bytes' digest is key.
bool DecipherChecked(const std::uint8_t* data, std::int32_t size, const std::uint8_t key[GameSave::digestSize],
                     MemPodPool<std::uint8_t>& plain)
{
    // Works on a copy because the cipher runs in place and DecipherProfile may need the file's
    // bytes again for its second attempt.
    plain.Reserve(size);
    if (size > 0)
        std::memcpy(plain.data, data, static_cast<std::size_t>(size));
    plain.count = size;
    Crypt(plain.data, size, key, buildsettings::saveProfileDropByte);
    std::uint8_t digest[GameSave::digestSize];
    Digest(plain.data, size, digest);
    return std::memcmp(digest, key, GameSave::digestSize) == 0;
}

// A profile file's plain bytes when they match key: the file ends with the digest of its
// profile, or (written before it did) holds the enciphered profile alone. A null key
// takes the digest the file ends with.
bool DecipherProfile(const MemPodPool<std::uint8_t>& file, const std::uint8_t* key, MemPodPool<std::uint8_t>& plain)
{
    // A file of 120 bytes splits into a 100-byte profile and its 20-byte digest. Below 20 bytes
    // body is negative and only the older form is possible.
    const std::int32_t body = file.count - GameSave::digestSize;
    if (body >= 0) {
        const std::uint8_t* own = file.data + body;
        if ((!key || std::memcmp(own, key, GameSave::digestSize) == 0) && DecipherChecked(file.data, body, own, plain))
            return true;
    }
    // The older form carries no digest, so it can be checked only against a key from the
    // directory.
    return key && DecipherChecked(file.data, file.count, key, plain);
}

// The profile file's bytes: the profile enciphered with its digest, then the digest.
void EncipherProfile(MemPodPool<std::uint8_t>& bytes, const std::uint8_t digest[GameSave::digestSize])
{
    // The digest is appended after the enciphering and so stays readable, which lets TakeBack open
    // a file the directory does not list.
    Crypt(bytes.data, bytes.count, digest, buildsettings::saveProfileDropByte);
    Append(bytes, digest, GameSave::digestSize);
}

FilePath WithSuffix(const FilePath& path, const char* suffix)
{
    // The suffix follows the whole name: "slot.sav" becomes "slot.sav.tmp", beside the original in
    // the same folder.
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
    // Comes last: reading the directory compares the version and vendor digest set above, and
    // resetting the header copies them.
    LoadDirectory();
}

// Turns a profile name into the file name used on disk and in the records. Lower case makes "Anna"
// and "anna" one profile, and "System" becomes "system_" so that it cannot replace the directory
// file.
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
    // The pieces are joined as they are, so folder must bring its own trailing separator.
    NarrowString text(folder);
    text.AppendText(fileName);
    text.AppendText(extension);
    return FilePath(text.data);
}

// Starts a header for an empty list, with count 0. The build digest is stored, but ReadDirectory
// compares only the vendor digest and version, so a directory written by another build stays
// readable.
void GameSave::ResetHeader()
{
    header = {};
    header.size = sizeof(DirectoryHeader);
    header.version = static_cast<std::uint32_t>(version);
    std::memcpy(header.buildDigest, buildDigest, digestSize);
    std::memcpy(header.vendorDigest, vendorDigest, digestSize);
}

// Compares exactly, including case, so callers pass names that went through ProfileFileName.
// Returns -1 when there is no match.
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
    const FilePath directory = FileIn(directoryFileName, saveExtension);
    IIOStream* stream = files->Open(directory, openForReading);
    // No directory file means a new store, not a damaged one.
    if (!stream) {
        ResetHeader();
        return;
    }
    MemPodPool<std::uint8_t> bytes;
    // The result is not needed: ReadDirectory judges the bytes that arrived and reports a short
    // file as damaged.
    ReadAll(*stream, bytes);
    files->Close(stream);
    if (ReadDirectory(bytes))
        return;
    directoryDamaged = true;
    // The salvaged records are written back only once the damaged file has been moved aside, so it
    // is not overwritten. With no records left, no new directory is written.
    if (MoveAside(directory) && records.count > 0)
        SaveDirectory();
}

// Fills header and records from the file's bytes. False means damage, but records may still hold
// the entries that could be read.
bool GameSave::ReadDirectory(const MemPodPool<std::uint8_t>& bytes)
{
    if (bytes.count < recordsOffset) {
        ResetHeader();
        return false;
    }
    std::memcpy(&header, bytes.data, sizeof header);
    // The digest of the plain header lies between header and records; it is the key to the header
    // and then its check.
    const std::uint8_t* storedDigest = bytes.data + sizeof header;
    Crypt(&header, sizeof header, storedDigest, buildsettings::saveHeaderDropByte);
    std::uint8_t digest[digestSize];
    Digest(&header, sizeof header, digest);
    if (std::memcmp(digest, storedDigest, digestSize) != 0 ||
        std::memcmp(header.vendorDigest, vendorDigest, digestSize) != 0 ||
        header.version != static_cast<std::uint32_t>(version)) {
        ResetHeader();
        return false;
    }

    // The count is only believed as far as the file reaches.
    const std::int64_t stored = static_cast<std::int64_t>(header.count) * sizeof(ProfileRecord);
    const std::int64_t present = bytes.count - recordsOffset;
    // If the header says 5 and three and a half records are present, 3 are read and the result is
    // false.
    const auto wanted = static_cast<std::int32_t>(std::min(stored, present) / sizeof(ProfileRecord));
    records.Reserve(wanted);
    const Rc4Cipher recordCipher = KeyedCipher(header.vendorDigest, buildsettings::saveRecordDropByte);
    for (std::int32_t i = 0; i < wanted; ++i) {
        ProfileRecord record;
        std::memcpy(&record, bytes.data + recordsOffset + i * static_cast<std::int32_t>(sizeof record), sizeof record);
        Crypt(&record, sizeof record, recordCipher);
        // Guarantees a terminated name, since FindRecord runs strlen over it.
        record.name[longestFileName] = 0;
        records.PushBack(record);
    }
    // CommitDirectory raises an error if the header's count differs from the list, so the two are
    // brought together here.
    header.count = static_cast<std::uint32_t>(records.count);
    // Surplus bytes after the last record also count as damage, though the records are kept.
    return stored == present;
}

// Reports damage once: the flag is cleared by asking, and LoadDirectory does not clear it.
bool GameSave::TakeDirectoryDamage()
{
    const bool damaged = directoryDamaged;
    directoryDamaged = false;
    return damaged;
}

void GameSave::List(const char* fileName, const std::uint8_t digest[digestSize])
{
    ProfileRecord record = {};
    record.size = sizeof(ProfileRecord);
    // The name must be shorter than the record's field, which ProfileFileName ensures; the zeroed
    // record supplies the terminator.
    std::memcpy(record.name, fileName, std::strlen(fileName));
    std::memcpy(record.digest, digest, digestSize);
    const std::int32_t index = FindRecord(fileName);
    if (index < 0)
        records.PushBack(record);
    else
        records[index] = record;
    header.count = static_cast<std::uint32_t>(records.count);
}

void GameSave::DropRecord(std::int32_t index)
{
    // The ranges overlap, hence memmove. Dropping index 1 of 4 moves two records down; dropping
    // the last moves none.
    std::memmove(records.data + index, records.data + index + 1,
                 static_cast<std::size_t>(records.count - index - 1) * sizeof(ProfileRecord));
    --records.count;
    header.count = static_cast<std::uint32_t>(records.count);
}

bool GameSave::MoveAside(const FilePath& file) { return files->RenameOver(file, WithSuffix(file, damagedExtension)); }

// The return value says whether the file could be opened and whole whether all of it was read,
// which lets callers tell a missing file from a damaged one.
bool GameSave::ReadFile(const FilePath& file, MemPodPool<std::uint8_t>& bytes, bool& whole)
{
    IIOStream* stream = files->Open(file, openForReading);
    if (!stream)
        return false;
    whole = ReadAll(*stream, bytes);
    files->Close(stream);
    return true;
}

GameSave::Stored GameSave::ReadListed(const FilePath& file, const ProfileRecord& record,
                                      MemPodPool<std::uint8_t>& bytes)
{
    MemPodPool<std::uint8_t> stored;
    bool whole = false;
    if (!ReadFile(file, stored, whole))
        return Stored::missing;
    return whole && DecipherProfile(stored, record.digest, bytes) ? Stored::live : Stored::damaged;
}

// Recovers a profile from the digest at its own end, without the directory's help. A file that
// matches is listed under that digest; one that does not is moved aside and its record dropped.
GameSave::Stored GameSave::TakeBack(const char* fileName, const FilePath& profile, MemPodPool<std::uint8_t>& bytes)
{
    MemPodPool<std::uint8_t> stored;
    bool whole = false;
    if (!ReadFile(profile, stored, whole))
        return Stored::missing;
    const std::int32_t index = FindRecord(fileName);
    if (whole && DecipherProfile(stored, nullptr, bytes)) {
        // A directory that lists it with another digest is damaged: it is kept too.
        if (index >= 0)
            MoveAside(FileIn(directoryFileName, saveExtension));
        // With a null key only the form with a trailing digest is accepted, so the last digestSize
        // bytes are the digest.
        List(fileName, stored.data + stored.count - digestSize);
        directoryDamaged = true;
        SaveDirectory();
        return Stored::live;
    }
    // A file that cannot be moved aside stays, so no save replaces it.
    if (MoveAside(profile) && index >= 0) {
        DropRecord(index);
        SaveDirectory();
    }
    return Stored::damaged;
}

// If a save stops between the renames of PutInPlace, the directory still has the old digest and
// the old file lies under the previous suffix, where it matches. If that fails too, the result
// describes the live file.
GameSave::Stored GameSave::FindStored(const ProfileRecord& record, const FilePath& profile,
                                      MemPodPool<std::uint8_t>& bytes)
{
    const Stored live = ReadListed(profile, record, bytes);
    if (live != Stored::live && ReadListed(WithSuffix(profile, previousExtension), record, bytes) == Stored::live)
        return Stored::previous;
    return live;
}

// Run before a save, because PutInPlace renames whatever stands at profile over the previous copy.
// If that copy is the only good one, it must be put back first or it would be lost.
bool GameSave::SettleListedFile(const ProfileRecord& record, const FilePath& profile)
{
    MemPodPool<std::uint8_t> bytes;
    switch (FindStored(record, profile, bytes)) {
    case Stored::previous: return files->RenameOver(WithSuffix(profile, previousExtension), profile);
    case Stored::damaged: return MoveAside(profile);
    default: return true;
    }
}

bool GameSave::WriteTemporary(const FilePath& target, const std::uint8_t* bytes, std::int32_t size)
{
    const FilePath temporary = WithSuffix(target, temporaryExtension);
    files->Delete(temporary); // a leftover of an earlier save
    IIOStream* stream = files->CreateNew(temporary);
    if (!stream)
        return false;
    const bool written = stream->Write(bytes, size) == size;
    // Closed even after a short write, and before the sync, the deletion or a later rename. A
    // failed close counts as a failed write.
    const bool closed = files->Close(stream);
    if (written && closed && files->Sync(temporary))
        return true;
    files->Delete(temporary);
    return false;
}

// Writes the directory to a temporary file and renames it into place. With a profile, whose
// temporary file must already be written, both are replaced together through PutInPlace.
bool GameSave::CommitDirectory(const FilePath* profile)
{
    if (header.count != static_cast<std::uint32_t>(records.count))
        RaiseError("GameSave : profile count mismatch", gameSaveSource, 41);

    MemPodPool<std::uint8_t> bytes(recordsOffset + records.count * static_cast<std::int32_t>(sizeof(ProfileRecord)));
    // Copies are enciphered, here and for the records below, so the lists in memory stay plain.
    DirectoryHeader enciphered = header;
    std::uint8_t digest[digestSize];
    Digest(&header, sizeof header, digest);
    Crypt(&enciphered, sizeof enciphered, digest, buildsettings::saveHeaderDropByte);
    Append(bytes, &enciphered, sizeof enciphered);
    Append(bytes, digest, digestSize);
    const Rc4Cipher recordCipher = KeyedCipher(header.vendorDigest, buildsettings::saveRecordDropByte);
    for (std::int32_t i = 0; i < records.count; ++i) {
        ProfileRecord record = records[i];
        Crypt(&record, sizeof record, recordCipher);
        Append(bytes, &record, sizeof record);
    }

    const FilePath directory = FileIn(directoryFileName, saveExtension);
    if (!WriteTemporary(directory, bytes.data, bytes.count))
        return false;
    const FilePath directoryTemporary = WithSuffix(directory, temporaryExtension);
    if (profile ? PutInPlace(*profile, directoryTemporary, directory)
                : files->RenameOver(directoryTemporary, directory))
        return true;
    files->Delete(directoryTemporary);
    return false;
}

// Sets the old profile aside, then renames the new profile and the new directory into place. If
// either of those two renames fails, the old profile is put back.
bool GameSave::PutInPlace(const FilePath& profile, const FilePath& directoryTemporary, const FilePath& directory)
{
    const FilePath previous = WithSuffix(profile, previousExtension);
    const bool hadFile = files->Exists(profile);
    if (hadFile && !files->RenameOver(profile, previous))
        return false;
    if (files->RenameOver(WithSuffix(profile, temporaryExtension), profile) &&
        files->RenameOver(directoryTemporary, directory)) {
        // Deleted only now that the directory lists the new digest; until then this is the copy
        // that matches it.
        files->Delete(previous);
        return true;
    }
    // With no earlier file, the new one is deleted instead, so that no unlisted profile stays
    // behind.
    if (hadFile)
        files->RenameOver(previous, profile);
    else
        files->Delete(profile);
    return false;
}

bool GameSave::SaveDirectory() { return CommitDirectory(nullptr); }

bool GameSave::SaveProfile(const char* name, IIOStream& data)
{
    NarrowString fileName;
    ProfileFileName(fileName, name);
    MemPodPool<std::uint8_t> bytes;
    if (!ReadAll(data, bytes))
        return false;

    std::uint8_t digest[digestSize];
    // Taken from the plain bytes, before EncipherProfile overwrites them in place.
    Digest(bytes.data, bytes.count, digest);
    EncipherProfile(bytes, digest);
    const FilePath profile = FileIn(fileName.data, saveExtension);
    // A file the directory does not list is taken back, or kept aside, before it is replaced.
    MemPodPool<std::uint8_t> unlisted;
    // A recovered file is now listed, and a damaged one that was moved aside no longer exists;
    // both let the save go on. Only a file that could not be moved stops it.
    if (FindRecord(fileName.data) < 0 && files->Exists(profile) &&
        TakeBack(fileName.data, profile, unlisted) != Stored::live && files->Exists(profile))
        return false;
    // Looked up again, since TakeBack may have added or dropped a record.
    const std::int32_t index = FindRecord(fileName.data);
    if ((index >= 0 && !SettleListedFile(records[index], profile)) || !WriteTemporary(profile, bytes.data, bytes.count))
        return false;

    const MemPodPool<ProfileRecord> previous = records;
    List(fileName.data, digest);
    if (CommitDirectory(&profile))
        return true;
    // The old directory stays: so does the list.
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

// Writes the profile's plain bytes to out from position 0. On false nothing is written, and
// corrupt tells a damaged profile from a missing one.
bool GameSave::LoadProfile(const char* name, IIOStream& out, bool* corrupt)
{
    LoadDirectory();
    if (corrupt)
        *corrupt = false;
    NarrowString fileName;
    ProfileFileName(fileName, name);
    const FilePath profile = FileIn(fileName.data, saveExtension);
    const std::int32_t index = FindRecord(fileName.data);
    MemPodPool<std::uint8_t> bytes;
    Stored stored = index >= 0 ? FindStored(records[index], profile, bytes) : Stored::missing;
    // Two cases need recovery: a listed profile with no matching copy, and a file the directory
    // does not list.
    if (stored == Stored::damaged || (index < 0 && files->Exists(profile)))
        stored = TakeBack(fileName.data, profile, bytes);
    if (stored == Stored::live || stored == Stored::previous) {
        out.Seek(0, seekFromStart);
        out.Write(bytes.data, bytes.count);
        return true;
    }
    if (corrupt)
        *corrupt = stored == Stored::damaged;
    return false;
}

// Writes a good stored copy, live or previous, under the damaged suffix and leaves the profile
// itself in place.
bool GameSave::KeepDamagedCopy(const char* name)
{
    NarrowString fileName;
    ProfileFileName(fileName, name);
    const std::int32_t index = FindRecord(fileName.data);
    if (index < 0)
        return false;
    const FilePath profile = FileIn(fileName.data, saveExtension);
    MemPodPool<std::uint8_t> bytes;
    const Stored stored = FindStored(records[index], profile, bytes);
    if (stored != Stored::live && stored != Stored::previous)
        return false;
    // FindStored has checked these bytes against the record's digest, so it can serve as their key
    // again. A profile in the older form gains its trailing digest here.
    EncipherProfile(bytes, records[index].digest);
    const FilePath damaged = WithSuffix(profile, damagedExtension);
    return WriteTemporary(damaged, bytes.data, bytes.count) &&
           files->RenameOver(WithSuffix(damaged, temporaryExtension), damaged);
}
