#pragma once
// The save store: the players' profiles as enciphered files in the data folder, listed
// with their digests in the directory file "system.sav". What a profile's bytes mean is
// its owner's business; the store keeps them whole or reports them damaged.
//
// Every save is written to "<file>.tmp" first and renamed over the old file only once
// the profile and the directory are both complete, so a failed or cut-short save
// leaves the previous one loadable.
#include "Strevan/Common/filepath.h"
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/singleton.h"
#include "Strevan/Resources/filestream.h"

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
    // Writes the stored bytes to out from position 0. False for a profile not stored
    // (corrupt false) or one whose file is damaged (corrupt true: the file is deleted
    // and its record dropped). corrupt may be null.
    bool LoadProfile(const char* name, IIOStream& out, bool* corrupt);

    // Lower case; "system" becomes "system_"; at most 63 characters, so the record
    // always holds it whole.
    static void ProfileFileName(NarrowString& out, const char* name);

    // Reads "system.sav"; a missing, damaged or foreign one counts as empty.
    void LoadDirectory();
    // Writes "system.sav"; raises when the header's count is not the number of records.
    bool SaveDirectory();

    // Files go through this creator (null: the store's own file streams). For tests.
    void SetStreamCreator(IIOStreamCreator* creator) { files = creator ? creator : &ownFiles; }

private:
    FileStream ownFiles;
    IIOStreamCreator* files = &ownFiles;

    void ResetHeader();
    std::int32_t FindRecord(const char* fileName) const;
    FilePath FileIn(const char* fileName, const char* extension) const;
    // Writes the bytes to "<target>.tmp", synced to disk; on failure removes it.
    bool WriteTemporary(const FilePath& target, const std::uint8_t* bytes, std::int32_t size);
    // Writes the directory beside a profile already complete in its temporary file (or
    // none), then renames the profile and the directory into place.
    bool CommitDirectory(const FilePath* profile);
};
