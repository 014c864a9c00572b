// The media archive: opening it, keying an entry's cipher, and opening entries against
// zlib's inflate of the same streams alone (the baseline: Open adds the read and the
// cipher). The archive holds about 1,000 entries of 1 KiB to 2 MiB, a third each
// random, text-like and image-like, built once in a temporary folder. Each benchmark
// keeps what its last timed run made: the opened directory's names and sizes, the keyed
// cipher's state, or the sizes of the entries opened or inflated with the bytes of the
// last one; these must be what the archive was built from (or, for the cipher, a keying
// made beforehand) and the same on both sides. After the timing every entry read
// through the archive must hold what zlib inflates from its stream.
#include "Strevan/Common/rc4cipher.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/filepackstream.h"
#include "packtool.h"

#include "cipherstate.h"
#include "ratioreporter.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int entryCount = 1000;
constexpr int level = 9;

std::string EntryBytes(std::size_t size, int kind, std::mt19937& random)
{
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; ++k) {
        switch (kind) {
        case 0: bytes[k] = static_cast<char>(random()); break;                           // noise
        case 1: bytes[k] = "<scene name=\"forest\" layer=\"2\"/>\n"[k % 34]; break;      // text
        default: bytes[k] = static_cast<char>((k / 4 % 64) + (random() % 8)); break;      // pixels
        }
    }
    return bytes;
}

class BenchArchive {
public:
    BenchArchive()
    {
        char pattern[] = "/tmp/orvendel_benchXXXXXX";
        folder_ = mkdtemp(pattern);
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(2.0 * 1024 * 1024));
        for (int n = 0; n < entryCount; ++n) {
            const auto size = static_cast<std::size_t>(std::exp(logSize(random)));
            const std::string bytes = EntryBytes(size, n % 3, random);
            const std::string name = std::to_string(n) + ".bin";
            std::filesystem::create_directories(folder_ / "media");
            std::ofstream(folder_ / "media" / name, std::ios::binary) << bytes;
            names.push_back(name);
            // The same zlib stream the archive holds, deciphered.
            uLongf packedSize = compressBound(bytes.size());
            std::vector<std::uint8_t> packed(packedSize);
            compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), level);
            packed.resize(packedSize);
            streams.push_back({std::move(packed), bytes.size()});
        }
        const std::string error = BuildPack(folder_ / "media", Path(), level);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
    }
    ~BenchArchive() { std::filesystem::remove_all(folder_); }

    std::string Path() const { return (folder_ / "media.pack").string(); }

    struct Stream {
        std::vector<std::uint8_t> packed;
        std::size_t unpackedSize;
    };
    std::vector<std::string> names;
    std::vector<Stream> streams;
    const ArchiveKey key = DeriveArchiveKey();

private:
    std::filesystem::path folder_;
};

const BenchArchive& Archive()
{
    static const BenchArchive archive;
    return archive;
}

// Each entry's name with its size, by name.
WorkDigest Directory(const std::map<std::string, std::uint32_t>& sizes)
{
    WorkDigest digest;
    for (const auto& [name, size] : sizes)
        digest.Add(name.data(), name.size() + 1).Add(size);
    return digest;
}

WorkDigest Directory(const FilePackStream& pack)
{
    std::map<std::string, std::uint32_t> sizes;
    for (std::int32_t i = 0; i < pack.entries.Count(); ++i)
        sizes[pack.entries[i].name] = pack.entries[i].unpackedSize;
    return Directory(sizes);
}

WorkDigest Directory(const BenchArchive& archive)
{
    std::map<std::string, std::uint32_t> sizes;
    for (std::size_t n = 0; n < archive.names.size(); ++n)
        sizes[archive.names[n]] = static_cast<std::uint32_t>(archive.streams[n].unpackedSize);
    return Directory(sizes);
}

void OpenArchive(benchmark::State& state)
{
    const BenchArchive& archive = Archive();
    FilePackStream pack;
    for (auto _ : state)
        if (!pack.OpenArchive(archive.Path().c_str(), archive.key.data(), archiveKeyLength))
            state.SkipWithError("the archive did not open");
    KeepWork(state, Directory(pack));
}

// The keying of an entry whose drop is the middle one.
constexpr std::uint32_t middleDropSize = buildsettings::packEntryDropModulus / 2;

// One keying as an entry's Open does it: the 37-byte key and an entry's drop (the
// middle one).
void SetKeyForEntry(benchmark::State& state)
{
    const BenchArchive& archive = Archive();
    Rc4Cipher cipher;
    for (auto _ : state) {
        cipher.SetKey(archive.key.data(), archiveKeyLength, packformat::EntryDrop(middleDropSize));
        benchmark::DoNotOptimize(cipher.S);
    }
    KeepWork(state, CipherState(cipher));
    state.SetLabel("target: under 300 us");
}

// The sizes of one run's entries and the bytes of its last.
WorkDigest Opened(std::int64_t sizes, const std::uint8_t* last, std::size_t lastSize)
{
    return WorkDigest().Add(sizes).Add(last, lastSize);
}

// Every entry once per iteration.
void OpenEntries(benchmark::State& state)
{
    const BenchArchive& archive = Archive();
    FilePackStream pack;
    pack.OpenArchive(archive.Path().c_str(), archive.key.data(), archiveKeyLength);
    std::int64_t bytes = 0, runBytes = 0;
    for (auto _ : state) {
        runBytes = 0;
        for (const std::string& name : archive.names) {
            IIOStream* stream = pack.Open(FilePath(name.c_str()), openForReading);
            if (!stream) {
                state.SkipWithError("an entry did not open");
                return;
            }
            runBytes += stream->GetSize();
        }
        bytes += runBytes;
    }
    std::vector<std::uint8_t> last(static_cast<std::size_t>(pack.GetSize()));
    pack.Seek(0, seekFromStart);
    pack.Read(last.data(), static_cast<std::int32_t>(last.size()));
    KeepWork(state, Opened(runBytes, last.data(), last.size()));
    state.SetBytesProcessed(bytes);
    state.counters["per entry"] = benchmark::Counter(static_cast<double>(state.iterations() * entryCount),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void UncompressEntries(benchmark::State& state)
{
    const BenchArchive& archive = Archive();
    std::vector<std::uint8_t> target(FilePackStream::initialEntryBufferSize);
    std::int64_t bytes = 0, runBytes = 0;
    uLongf produced = 0;
    for (auto _ : state) {
        runBytes = 0;
        for (const BenchArchive::Stream& stream : archive.streams) {
            produced = stream.unpackedSize;
            uncompress(target.data(), &produced, stream.packed.data(), stream.packed.size());
            runBytes += static_cast<std::int64_t>(produced);
        }
        bytes += runBytes;
    }
    KeepWork(state, Opened(runBytes, target.data(), produced));
    state.SetBytesProcessed(bytes);
    state.counters["per entry"] = benchmark::Counter(static_cast<double>(state.iterations() * entryCount),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every entry as the archive gives it against zlib's inflate of its stream.
bool SameEntries()
{
    const BenchArchive& archive = Archive();
    FilePackStream pack;
    if (!pack.OpenArchive(archive.Path().c_str(), archive.key.data(), archiveKeyLength)) {
        std::printf("the archive did not open\n");
        return false;
    }
    std::vector<std::uint8_t> inflated, read;
    for (std::size_t n = 0; n < archive.names.size(); ++n) {
        const BenchArchive::Stream& stream = archive.streams[n];
        inflated.resize(stream.unpackedSize);
        uLongf produced = stream.unpackedSize;
        uncompress(inflated.data(), &produced, stream.packed.data(), stream.packed.size());
        IIOStream* entry = pack.Open(FilePath(archive.names[n].c_str()), openForReading);
        read.assign(stream.unpackedSize + 1, 0);
        const std::int32_t got = entry ? entry->Read(read.data(), static_cast<std::int32_t>(read.size())) : -1;
        read.resize(static_cast<std::size_t>(std::max(got, 0)));
        if (produced != stream.unpackedSize || read != inflated) {
            std::printf("entry %s: %d bytes from the archive, %lu inflated, not the same\n", archive.names[n].c_str(),
                        got, static_cast<unsigned long>(produced));
            return false;
        }
        pack.Close(entry);
    }
    std::printf("%zu entries: the archive's bytes are zlib's\n", archive.names.size());
    return true;
}

BENCHMARK(OpenArchive)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetKeyForEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(UncompressEntries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Rc4Cipher keyed;
    keyed.SetKey(Archive().key.data(), archiveKeyLength, packformat::EntryDrop(middleDropSize));
    return RunBenchmarksWithRatios(argc, argv, {{"OpenEntries", "UncompressEntries"}},
                                   {{"OpenArchive", Directory(Archive()).Value()}, {"SetKeyForEntry", CipherState(keyed).Value()}},
                                   SameEntries);
}
