// The media archive. The input is an archive with its directory and entries in the
// clear; the target enciphers them and puts the directory's digest in the header, as
// the pack builder does, so the fuzzer reaches the directory walk and the inflation.
#include "fuzzinput.h"
#include "scratchfile.h"

#include "Strevan/Common/sha1.h"
#include "Strevan/Resources/filepackstream.h"

#include <string>
#include <vector>

namespace {

// Enciphers the archive and also opens it, so both sides must use these same bytes.
constexpr std::uint8_t key[] = {'f', 'u', 'z', 'z', '-', 'k', 'e', 'y'};

// Each call keys a new cipher, so a range's result does not depend on what was enciphered before
// it.
void EncipherWithPackKey(std::uint8_t* bytes, std::uint32_t size, std::uint32_t drop)
{
    Rc4Cipher cipher;
    cipher.SetKey(key, sizeof key, drop);
    cipher.Crypt(bytes, size);
}

// Enciphers the entries the plain directory names, where they lie inside the file.
void EncipherEntries(std::vector<std::uint8_t>& archive, const std::uint8_t* directory, std::uint32_t size)
{
    // at never passes size, because name and trailer are checked before at moves over them, so the
    // unsigned size - at cannot wrap.
    for (std::uint32_t at = 0; size - at >= packformat::recordNameLengthSize;) {
        const std::uint32_t nameLength = packformat::ReadU32(directory + at);
        at += packformat::recordNameLengthSize;
        // The name is tested first so that the second subtraction cannot wrap: with 20 bytes left
        // and a name length of 25, 20 - 25 would come out near four billion and pass.
        if (nameLength > size - at || size - at - nameLength < packformat::recordTrailerSize)
            return;
        const std::uint8_t* trailer = directory + at + nameLength;
        at += nameLength + packformat::recordTrailerSize;
        // Held in 64 bits so that the sum below cannot wrap: 0xFFFFFFFF + 2 would be 1 in 32 bits
        // and pass. An entry outside the file is skipped and the walk goes on.
        const std::uint64_t offset = packformat::ReadU32(trailer + packformat::recordOffsetField);
        const std::uint32_t packed = packformat::ReadU32(trailer + packformat::recordPackedField);
        if (offset + packed <= archive.size())
            EncipherWithPackKey(archive.data() + offset, packed, packformat::EntryDrop(packed));
    }
}

} // namespace

FUZZ_TARGET(pack)
{
    std::vector<std::uint8_t> archive(input.begin(), input.end());
    std::vector<std::string> names;
    if (archive.size() >= packformat::headerSize) {
        // Cut to the bytes after the header; the header's own size field is not corrected to
        // match.
        const std::uint32_t size = std::min<std::uint32_t>(packformat::ReadU32(archive.data() + packformat::directorySizeOffset),
                                                           static_cast<std::uint32_t>(archive.size() - packformat::headerSize));
        // A copy, because an entry's range may overlap the directory in the archive and the walk
        // must keep reading plain records.
        const std::vector<std::uint8_t> plain(archive.begin() + packformat::headerSize,
                                              archive.begin() + packformat::headerSize + size);
        SHA1 digest;
        digest.Update(plain.data(), size);
        digest.Final();
        digest.GetDigest(archive.data() + packformat::digestOffset);
        EncipherEntries(archive, plain.data(), size);
        EncipherWithPackKey(archive.data() + packformat::headerSize, size, packformat::directoryDrop);
    }
    const std::filesystem::path path = fuzz::ScratchFolder() / "media.pack";
    fuzz::WriteScratchFile(path, archive);

    FilePackStream pack;
    if (!pack.OpenArchive(path.c_str(), key, sizeof key))
        return;
    for (std::int32_t i = 0; i < pack.entries.Count() && i < 64; ++i)
        names.emplace_back(pack.entries[i].name);
    names.emplace_back("missing\\entry");
    std::vector<std::uint8_t> buffer(4096);
    for (const std::string& name : names) {
        IIOStream* stream = pack.Open(FilePath(name.c_str()), openForReading);
        if (!stream)
            continue;
        while (stream->Read(buffer.data(), static_cast<std::int32_t>(buffer.size())) > 0) {
        }
        // Goes back after the read to the end; an entry shorter than 3 bytes is asked for a
        // position past its end.
        stream->Seek(3, seekFromStart);
        stream->Read(buffer.data(), 7);
        pack.Close(stream);
    }
    pack.CloseArchive();
}
