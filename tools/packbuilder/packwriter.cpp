// Writes the media archive: the header and directory go in last, once every entry's
// offset and sizes are known.
#include "packtool.h"

#include "Strevan/Common/rc4cipher.h"
#include "Strevan/Common/sha1.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/packformat.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// Stream positions of the game are 32-bit signed.
constexpr std::uint64_t largestArchive = std::numeric_limits<std::int32_t>::max();

// Where WriteEntries put one entry. The list runs parallel to the sources, and PlainDirectory
// matches the two by index.
struct Placed {
    std::uint32_t offset;
    std::uint32_t unpackedSize;
    std::uint32_t packedSize;
};

// The directory's size follows from the names alone, because the other fields have fixed widths.
// That lets WritePack place the first entry before anything is compressed. The sum must match the
// records PlainDirectory builds byte for byte, or the directory would overrun the first entry or
// leave a gap.
std::uint64_t DirectorySize(const std::vector<PackSource>& sources)
{
    std::uint64_t size = 0;
    for (const PackSource& source : sources)
        size += packformat::recordNameLengthSize + source.name.size() + 1 + packformat::recordTrailerSize;
    return size;
}

std::string ReadWhole(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot read " + file.string();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return "cannot read " + file.string();
    return {};
}

} // namespace

// For 1000 plain bytes the limit is 1000 - 125 = 875: a result of 875 bytes is kept, one of 876 is
// made again at level 0. Level 0 still yields a proper zlib stream, so a reader inflates both
// kinds alike. Empty input also gives a short stream, not zero bytes.
std::string DeflateEntry(const std::vector<std::uint8_t>& plain, int level, std::vector<std::uint8_t>& packed)
{
    const auto deflateAt = [&](int withLevel) {
        // compressBound is the most that compress2 can need; the second resize cuts the vector to
        // what was used. A second run overwrites the first one's result.
        uLongf packedSize = compressBound(plain.size());
        packed.resize(packedSize);
        const bool done = compress2(packed.data(), &packedSize, plain.data(), plain.size(), withLevel) == Z_OK;
        packed.resize(packedSize);
        return done;
    };
    if (!deflateAt(level))
        return "zlib failed";
    // Pictures and sounds arrive compressed already: deflating them again gains a few
    // per cent and costs a full inflate at every load.
    if (level > 0 && packed.size() > plain.size() - plain.size() / 8 && !deflateAt(0))
        return "zlib failed";
    return {};
}

namespace {

// Compresses and enciphers one entry.
std::string Pack(const std::vector<std::uint8_t>& plain, int level, const ArchiveKey& key, std::vector<std::uint8_t>& packed)
{
    // Deflating has to come first, as enciphered bytes hardly compress.
    if (std::string error = DeflateEntry(plain, level, packed); !error.empty())
        return error;
    const auto packedSize = packed.size();
    Rc4Cipher cipher;
    // The cipher is set up afresh for each entry with a drop that depends on the packed size, so
    // an entry can be deciphered on its own once the directory has given that size.
    cipher.SetKey(key.data(), archiveKeyLength, packformat::EntryDrop(static_cast<std::uint32_t>(packedSize)));
    // RC4 works in place and keeps the length, so the packed size stays true.
    cipher.Crypt(packed.data(), static_cast<std::uint32_t>(packedSize));
    return {};
}

// Needs one placed item for each source, which holds once WriteEntries has succeeded.
std::vector<std::uint8_t> PlainDirectory(const std::vector<PackSource>& sources, const std::vector<Placed>& placed)
{
    std::vector<std::uint8_t> directory;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const std::string& name = sources[k].name;
        const std::size_t at = directory.size();
        directory.resize(at + packformat::recordNameLengthSize + name.size() + 1 + packformat::recordTrailerSize);
        // Taken after the resize, which may have moved the earlier records.
        std::uint8_t* record = directory.data() + at;
        // The stored length counts the terminating null: "a.txt" is written as 6, followed by six
        // bytes.
        packformat::WriteU32(record, static_cast<std::uint32_t>(name.size() + 1));
        std::memcpy(record + packformat::recordNameLengthSize, name.c_str(), name.size() + 1);
        std::uint8_t* trailer = record + packformat::recordNameLengthSize + name.size() + 1;
        packformat::WriteU32(trailer + packformat::recordOffsetField, placed[k].offset);
        packformat::WriteU32(trailer + packformat::recordUnpackedField, placed[k].unpackedSize);
        packformat::WriteU32(trailer + packformat::recordPackedField, placed[k].packedSize);
    }
    return directory;
}

// Must get the directory before it is enciphered, since the digest covers the plain bytes; a
// reader has to decipher before it can compare.
std::vector<std::uint8_t> Header(std::uint32_t entryCount, const std::vector<std::uint8_t>& plainDirectory, int level)
{
    std::vector<std::uint8_t> header(packformat::headerSize, 0);
    std::memcpy(header.data() + packformat::magicOffset, packformat::magic, sizeof packformat::magic);
    packformat::WriteU32(header.data() + packformat::versionOffset, packformat::version);
    packformat::WriteU32(header.data() + packformat::entryCountOffset, entryCount);
    packformat::WriteU32(header.data() + packformat::directorySizeOffset,
                         static_cast<std::uint32_t>(plainDirectory.size()));
    SHA1 digest;
    digest.Update(plainDirectory.data(), static_cast<std::uint32_t>(plainDirectory.size()));
    digest.Final();
    digest.GetDigest(header.data() + packformat::digestOffset);
    // This is the level asked for; entries that DeflateEntry chose to store are not marked here.
    packformat::WriteU32(header.data() + packformat::levelOffset, static_cast<std::uint32_t>(level));
    return header;
}

// Expects out to stand at start already. Write errors are not tested here: a failed stream stays
// failed, and WritePack looks at it once after closing.
std::string WriteEntries(std::ofstream& out, const std::vector<PackSource>& sources, int level, const ArchiveKey& key,
                         std::uint64_t start, std::vector<Placed>& placed)
{
    std::uint64_t offset = start;
    // Declared outside the loop so that their memory is reused from entry to entry.
    std::vector<std::uint8_t> plain, packed;
    for (const PackSource& source : sources) {
        if (std::string error = ReadWhole(source.file, plain); !error.empty())
            return error;
        if (plain.size() > largestArchive)
            return source.file.string() + " is larger than an entry can be";
        if (std::string error = Pack(plain, level, key, packed); !error.empty())
            return error + " on " + source.file.string();
        // The sum is 64 bits wide and cannot wrap. An archive ending at exactly 2147483647 bytes
        // passes, one byte more is refused; this also keeps the casts to 32 bits below exact.
        if (offset + packed.size() > largestArchive)
            return "the archive would pass 2^31-1 bytes at " + source.name;
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        placed.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(plain.size()),
                          static_cast<std::uint32_t>(packed.size())});
        offset += packed.size();
    }
    return {};
}

} // namespace

// Works in a partial file next to output. When an entry or a write fails, that file is removed and
// an earlier archive at output stays as it was.
std::string WritePack(const std::filesystem::path& output, const std::vector<PackSource>& sources, int level)
{
    if (level < 0 || level > packformat::highestLevel)
        return "the level must be 0 to 9";
    const std::uint64_t directorySize = DirectorySize(sources);
    // Beyond this check the directory's size fits in 32 bits, and so does the number of entries,
    // as each takes more than one byte.
    if (packformat::headerSize + directorySize > largestArchive)
        return "the archive would pass 2^31-1 bytes in its directory";

    const ArchiveKey key = DeriveArchiveKey();
    std::filesystem::path partial = output;
    partial += ".partial";
    std::vector<Placed> placed;
    std::string error;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out)
            return "cannot write " + partial.string();
        // Room for the header and the directory, filled in at the end.
        const std::uint64_t start = packformat::headerSize + directorySize;
        out.seekp(static_cast<std::streamoff>(start));
        error = WriteEntries(out, sources, level, key, start, placed);
        if (error.empty()) {
            std::vector<std::uint8_t> directory = PlainDirectory(sources, placed);
            // The header has to be made before the cipher below overwrites the directory in place.
            const std::vector<std::uint8_t> header = Header(static_cast<std::uint32_t>(sources.size()), directory, level);
            Rc4Cipher cipher;
            cipher.SetKey(key.data(), archiveKeyLength, packformat::directoryDrop);
            cipher.Crypt(directory.data(), static_cast<std::uint32_t>(directory.size()));
            out.seekp(0);
            out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
            out.write(reinterpret_cast<const char*>(directory.data()), static_cast<std::streamsize>(directory.size()));
        }
        // Closing flushes the last bytes, so the stream is tested after it; the file must also be
        // closed before it is removed or renamed.
        out.close();
        if (error.empty() && !out)
            error = "cannot write " + partial.string();
    }
    std::error_code failure;
    if (!error.empty()) {
        // Whether the removal worked is ignored, so that the first error is the one reported.
        std::filesystem::remove(partial, failure);
        return error;
    }
    std::filesystem::rename(partial, output, failure);
    if (failure)
        return "cannot move " + partial.string() + " to " + output.string();
    return {};
}
