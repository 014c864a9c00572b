// The save store's directory "system.sav" and a profile file. The input holds the
// directory's header and records in the clear, then the profile's bytes; the target
// enciphers them with their digests, as the store writes them, so the fuzzer reaches
// the records and the profile check of "profile1" (a first record of that name passes
// it). A profile loaded is saved and loaded again.
#include "fuzzinput.h"
#include "scratchfile.h"

#include "Engine/gamesave.h"
#include "Strevan/Common/rc4cipher.h"
#include "Strevan/Common/sha1.h"
#include "buildsettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void Digest(const void* bytes, std::size_t size, std::uint8_t out[GameSave::digestSize])
{
    SHA1 sha;
    sha.Update(static_cast<const std::uint8_t*>(bytes), static_cast<std::uint32_t>(size));
    sha.Final();
    sha.GetDigest(out);
}

Rc4Cipher KeyedCipher(const std::uint8_t key[GameSave::digestSize], std::uint32_t dropAt)
{
    Rc4Cipher cipher;
    cipher.SetKey(key, GameSave::digestSize, key[dropAt]);
    return cipher;
}

// With a copy of the keyed cipher: keying is the slow part.
void Encipher(void* bytes, std::size_t size, Rc4Cipher cipher)
{
    cipher.Crypt(static_cast<std::uint8_t*>(bytes), static_cast<std::uint32_t>(size));
}

} // namespace

FUZZ_TARGET(savestore)
{
    DirectoryHeader header{};
    const fuzz::Bytes headerBytes = fuzz::TakeBytes(input, sizeof header);
    std::memcpy(&header, headerBytes.data(), headerBytes.size());
    std::vector<ProfileRecord> records;
    for (std::uint32_t i = 0; i < header.count && input.size() >= sizeof(ProfileRecord); ++i) {
        records.emplace_back();
        std::memcpy(&records.back(), fuzz::TakeBytes(input, sizeof(ProfileRecord)).data(), sizeof(ProfileRecord));
    }
    std::vector<std::uint8_t> profile(input.begin(), input.end());

    // The directory file as the store writes it; the first record's digest is the
    // profile's, so its file passes the check.
    std::vector<std::uint8_t> directory(sizeof header + GameSave::digestSize);
    std::uint8_t headerDigest[GameSave::digestSize];
    Digest(&header, sizeof header, headerDigest);
    DirectoryHeader stored = header;
    Encipher(&stored, sizeof stored, KeyedCipher(headerDigest, buildsettings::saveHeaderDropByte));
    std::memcpy(directory.data(), &stored, sizeof stored);
    std::memcpy(directory.data() + sizeof stored, headerDigest, sizeof headerDigest);
    if (!records.empty())
        Digest(profile.data(), profile.size(), records[0].digest);
    const Rc4Cipher recordCipher = KeyedCipher(header.vendorDigest, buildsettings::saveRecordDropByte);
    for (ProfileRecord record : records) {
        Encipher(&record, sizeof record, recordCipher);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
        directory.insert(directory.end(), bytes, bytes + sizeof record);
    }
    if (!records.empty())
        Encipher(profile.data(), profile.size(), KeyedCipher(records[0].digest, buildsettings::saveProfileDropByte));

    // The game's own names: the forged records are looked up, never opened by their name.
    const char* name = "profile1";
    const std::filesystem::path folder = fuzz::ScratchFolder() / "saves";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    fuzz::WriteScratchFile(folder / "system.sav", directory);
    fuzz::WriteScratchFile(folder / "profile1.sav", profile);

    GameSave store;
    const std::string folderText = folder.string() + "/";
    store.Init(folderText.c_str(), static_cast<std::int32_t>(header.version), header.buildDigest, header.vendorDigest);
    MemoryStream loaded(FilePath(""), 0, 0, streamReadable | streamWritable);
    bool corrupt = false;
    if (!store.LoadProfile(name, loaded, &corrupt))
        return;
    fuzz::Require(!corrupt, "a loaded profile is not damaged");
    store.SaveProfile(name, loaded);
    MemoryStream again(FilePath(""), 0, 0, streamReadable | streamWritable);
    fuzz::Require(store.LoadProfile(name, again, &corrupt), "a saved profile loads");
    fuzz::Require(std::equal(again.Bytes(), again.Bytes() + again.GetSize(), loaded.Bytes(),
                             loaded.Bytes() + loaded.GetSize()),
                  "a saved profile loads as it was saved");
}
