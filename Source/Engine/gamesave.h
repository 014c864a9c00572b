#pragma once
// The save store: the players' profiles as enciphered files in the data folder, listed
// with their digests in the directory file "system.sav". What a profile's bytes mean is
// its owner's business; the store keeps them whole or reports them damaged.
//
// A save writes the profile and the directory to "<file>.tmp" first. Only then is the
// old profile file renamed to "<file>.prev", the new one put in its place and the new
// directory over the old one; the ".prev" goes last. A load takes whichever of the
// profile file and its ".prev" matches the directory's digest, so a save stopped at any
// point leaves the old or the new profile loadable. Damaged or foreign files are never
// deleted or overwritten: they are kept as "<file>.damaged" (the newest one per name).
//
// A profile file ends with its digest, so a profile that the directory lost (or lists
// with another digest) is listed again when it reads whole by that digest.
#include "Engine/savefiles.h"
#include "Strevan/Common/filepath.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/singleton.h"

#include <cstdint>

inline constexpr const char* gameSaveSource = "Source/Engine/gamesave";

// The plain header of "system.sav" (88 bytes, little-endian).
struct DirectoryHeader {
    std::uint32_t size;
    std::uint32_t version;
    std::uint32_t reserved;
    std::uint32_t count; // records that follow
    std::uint8_t buildDigest[20];
    std::uint8_t vendorDigest[20];
    std::uint8_t reservedTail[32];
};
static_assert(sizeof(DirectoryHeader) == 88);

// One stored profile (88 bytes).
struct ProfileRecord {
    std::uint32_t size;
    char name[64]; // file name without ".sav", always terminated
    std::uint8_t digest[20]; // SHA-1 of the profile's plain bytes
};
static_assert(sizeof(ProfileRecord) == 88);

class GameSave : public Singleton<GameSave> {
public:
    static constexpr std::int32_t digestSize = 20;
    // Far above any profile or directory the game writes; a larger file is damaged.
    static constexpr std::int32_t maxFileSize = 16 << 20;
    // The stored header and its digest come before the records.
    static constexpr std::int32_t recordsOffset = sizeof(DirectoryHeader) + digestSize;

    std::uint8_t buildDigest[digestSize] = {};
    std::uint8_t vendorDigest[digestSize] = {};
    std::int32_t version = 0;
    NarrowString folder; // ends with '\'
    DirectoryHeader header = {};
    MemPodPool<ProfileRecord> records;

    GameSave() = default;

    // Stores the four values and loads the directory.
    void Init(const char* folder, std::int32_t version, const std::uint8_t buildDigest[20],
              const std::uint8_t vendorDigest[20]);

    // Stores the whole content of data, from position 0, as the profile name. False
    // when nothing was stored; the previous files then stay as they were.
    bool SaveProfile(const char* name, IIOStream& data);
    bool SaveProfileBuffer(const char* name, const char* bytes, std::int32_t size);
    // Writes the stored bytes to out from position 0. A profile file the directory does
    // not list, or lists with another digest, is listed again when it reads whole. False
    // for a profile not stored (corrupt false) or one whose file is damaged (corrupt
    // true: the file is moved aside and its record dropped). corrupt may be null.
    bool LoadProfile(const char* name, IIOStream& out, bool* corrupt);
    // Keeps the stored profile's bytes as "<file>.damaged" as well, for a profile whose
    // content its reader refuses, before a save replaces it. False when there is none.
    bool KeepDamagedCopy(const char* name);
    // True once after a damaged or foreign directory was found and moved aside, or a
    // profile file was listed again.
    bool TakeDirectoryDamage();

    // Lower case; "system" becomes "system_"; at most 63 characters, so the record
    // always holds it whole.
    static void ProfileFileName(NarrowString& out, const char* name);

    // Reads "system.sav"; a missing one counts as empty. A damaged or foreign one is
    // moved aside and counts as empty, except for the whole records of a cut-short one,
    // which are written back.
    void LoadDirectory();
    // Writes "system.sav"; raises when the header's count is not the number of records.
    bool SaveDirectory();

    // Files go through these (null: the store's own). For tests.
    void SetFiles(SaveFiles* replacement) { files = replacement ? replacement : &ownFiles; }

private:
    // Where a listed profile's bytes are.
    enum class Stored { missing, damaged, live, previous };

    SaveFiles ownFiles;
    SaveFiles* files = &ownFiles;
    bool directoryDamaged = false;

    void ResetHeader();
    // Takes the header and the records from the directory's bytes; false when they are
    // damaged or foreign (the header is then reset) or cut short.
    bool ReadDirectory(const MemPodPool<std::uint8_t>& bytes);
    std::int32_t FindRecord(const char* fileName) const;
    // The file name (at most 63 characters) with the digest: its record replaced, or a
    // new one appended.
    void List(const char* fileName, const std::uint8_t digest[digestSize]);
    void DropRecord(std::int32_t index);
    FilePath FileIn(const char* fileName, const char* extension) const;
    // False when the file cannot be opened; whole tells whether all of it was read.
    bool ReadFile(const FilePath& file, MemPodPool<std::uint8_t>& bytes, bool& whole);
    // The file's bytes deciphered with the record's digest: live when they match it.
    Stored ReadListed(const FilePath& file, const ProfileRecord& record, MemPodPool<std::uint8_t>& bytes);
    // The profile file, or the ".prev" a stopped save left when only that one matches.
    Stored FindStored(const ProfileRecord& record, const FilePath& profile, MemPodPool<std::uint8_t>& bytes);
    // A profile file not listed with its digest: listed again with the digest it ends
    // with when it reads whole by it (live), else moved aside and its record dropped
    // (damaged).
    Stored TakeBack(const char* fileName, const FilePath& profile, MemPodPool<std::uint8_t>& bytes);
    // Leaves the profile file holding the listed bytes, or no file: a ".prev" that holds
    // them is put back, a damaged file moved aside. False when that fails.
    bool SettleListedFile(const ProfileRecord& record, const FilePath& profile);
    // Keeps a damaged file as "<file>.damaged", replacing an older one.
    bool MoveAside(const FilePath& file);
    // Writes the bytes to "<target>.tmp", synced to disk; on failure removes it.
    bool WriteTemporary(const FilePath& target, const std::uint8_t* bytes, std::int32_t size);
    // Writes the directory beside a profile already complete in its temporary file (or
    // none), then puts both in place.
    bool CommitDirectory(const FilePath* profile);
    // The old profile file becomes ".prev", the new one and then the directory take
    // their places, and the ".prev" goes. On failure the old file is put back (or the
    // new one removed when there was none).
    bool PutInPlace(const FilePath& profile, const FilePath& directoryTemporary, const FilePath& directory);
};
