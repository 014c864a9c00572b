// The resource loader's own cost. A waited LoadGroup of 300 archive entries (1 KiB to
// 2 MiB) with a maker that makes nothing, so every iteration resolves, opens, inflates
// and reports all of them again, against zlib's uncompress of the same streams (the
// floor). And the script work of a scene change: collecting two groups of 2,000
// entries, comparing them and writing both scripts (target under 50 ms).
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/resourceloader.h"
#include "packtool.h"

#include "ratioreporter.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int entryCount = 300;
constexpr int groupSize = 2000;
constexpr int level = 9;

class NullMaker : public IResourceMaker {
public:
    IResource* Make(XmlNode*, IIOStream*) override { return nullptr; }
};

std::string EntryBytes(std::size_t size, int kind, std::mt19937& random)
{
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; ++k) {
        switch (kind) {
        case 0: bytes[k] = static_cast<char>(random()); break;                      // noise
        case 1: bytes[k] = "<scene name=\"forest\" layer=\"2\"/>\n"[k % 34]; break; // text
        default: bytes[k] = static_cast<char>((k / 4 % 64) + (random() % 8)); break; // pixels
        }
    }
    return bytes;
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The media archive in a temporary folder, the loader set up to read it, and a resource
// index with the archive's group and two overlapping scene groups.
class BenchMedia {
public:
    struct Stream {
        std::vector<std::uint8_t> packed;
        std::size_t unpackedSize;
    };

    std::vector<Stream> streams;
    CanvasDX canvas; // jobs tell it when they begin and end; no device is needed
    ResourceLoader loader;
    NullMaker maker;
    XmlDocument index;

    BenchMedia()
    {
        char pattern[] = "/tmp/orvendel_benchXXXXXX";
        folder_ = mkdtemp(pattern);
        std::filesystem::create_directories(folder_ / "tree");
        std::filesystem::create_directories(folder_ / "media");
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(2.0 * 1024 * 1024));
        std::u16string text = u"<Resources>\n<Archive>\n";
        for (int n = 0; n < entryCount; ++n) {
            const auto size = static_cast<std::size_t>(std::exp(logSize(random)));
            const std::string bytes = EntryBytes(size, n % 3, random);
            const std::string name = "entry" + std::to_string(n) + ".bin";
            std::ofstream(folder_ / "tree" / name, std::ios::binary) << bytes;
            uLongf packedSize = compressBound(bytes.size());
            std::vector<std::uint8_t> packed(packedSize);
            compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), level);
            packed.resize(packedSize);
            streams.push_back({std::move(packed), bytes.size()});
            text += u"<Resource type=\"null\" name=\"" + Widen(name) + u"\" path=\"" + Widen(name) + u"\"/>\n";
        }
        text += u"</Archive>\n";
        // Two scene groups sharing half of their entries.
        for (int group = 0; group < 2; ++group) {
            text += group == 0 ? u"<Old>\n" : u"<New>\n";
            for (int n = group * groupSize / 2; n < group * groupSize / 2 + groupSize; ++n) {
                const std::u16string number = Widen(std::to_string(n));
                text += u"<Resource type=\"texture\" name=\"nav.scene." + number + u"\" path=\"nav/scene/" + number +
                        u".png\" alpha=\"\"/>\n";
            }
            text += group == 0 ? u"</Old>\n" : u"</New>\n";
        }
        text += u"</Resources>\n";
        index.Parse(text.c_str());

        const std::string error = BuildPack(folder_ / "tree", folder_ / "media" / "media.pack", level);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        loader.RegisterMaker("null", &maker);
        loader.SetPackKey(key_.data(), static_cast<std::int32_t>(key_.size()));
        loader.SetBaseDirectory((folder_ / "media").c_str());
        loader.SetPackFile("media.pack");
    }
    ~BenchMedia() { std::filesystem::remove_all(folder_); }

private:
    std::filesystem::path folder_;
    const ArchiveKey key_ = DeriveArchiveKey();
};

BenchMedia& Media()
{
    static BenchMedia media;
    return media;
}

void LoadGroup(benchmark::State& state)
{
    BenchMedia& media = Media();
    XmlNode* group = media.index.FindPath(u"Resources/Archive");
    for (auto _ : state)
        media.loader.LoadGroup(group, false, nullptr);
    state.SetLabel("target: under 1.5 s");
}

void UncompressEntries(benchmark::State& state)
{
    const BenchMedia& media = Media();
    std::vector<std::uint8_t> target;
    for (auto _ : state)
        for (const BenchMedia::Stream& stream : media.streams) {
            target.resize(stream.unpackedSize);
            uLongf produced = stream.unpackedSize;
            uncompress(target.data(), &produced, stream.packed.data(), stream.packed.size());
            benchmark::DoNotOptimize(target.data());
        }
}

// What SwapGroups does before it unloads and loads.
void SwapGroupScripts(benchmark::State& state)
{
    BenchMedia& media = Media();
    XmlNode* oldGroup = media.index.FindPath(u"Resources/Old");
    XmlNode* newGroup = media.index.FindPath(u"Resources/New");
    for (auto _ : state) {
        std::vector<ResourceScriptEntry> oldEntries;
        std::vector<ResourceScriptEntry> newEntries;
        media.loader.CollectGroupEntries(oldGroup, oldEntries);
        media.loader.CollectGroupEntries(newGroup, newEntries);
        WideString unloadScript;
        WideString loadScript;
        WriteResourceScript(EntriesLacking(oldEntries, newEntries), unloadScript);
        WriteResourceScript(newEntries, loadScript);
        benchmark::DoNotOptimize(loadScript.data);
    }
    state.SetLabel("target: under 50 ms");
}

BENCHMARK(LoadGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(UncompressEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(SwapGroupScripts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"LoadGroup", "UncompressEntries"}});
}
