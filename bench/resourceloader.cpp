// The resource loader's own cost. A waited LoadGroup of 300 archive entries (1 KiB to
// 2 MiB) with a maker that makes nothing, so every iteration resolves, opens, inflates
// and reports all of them again, against zlib's uncompress of the same streams (the
// baseline). And the script work of a scene change: collecting two groups of 2,000
// entries, comparing them and writing both scripts (target under 50 ms). And the two
// kinds of scene change through the real texture maker on an offscreen device: a
// group of 300 pictures from media.pack, 10 of them full-screen (target under 0.6 s),
// and one with 2 full-screen pictures and 298 small ones (under 0.35 s), each against
// its baseline: zlib and stb inflating and decoding the same pictures on one thread. Each
// side keeps a digest of what its last timed run made: every entry's size and first
// bytes as the maker was given them or zlib inflated them, both scripts, or every
// picture's size as the texture maker made it or stb decoded it; the two sides of a pair
// must be the same, the scripts those written beforehand. All of them read one archive
// through one loader on one canvas, as the game does.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/w32/windowrecord.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Makers/TextureMakerDX.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/resourceloader.h"
#include "offscreenvideo.h"
#include "packtool.h"
#include "pngwriter.h"

#include "ratioreporter.h"
#include "screencanvas.h"

#include <SDL2/SDL.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int entryCount = 300;
constexpr int groupSize = 2000;
constexpr int level = 9;

// An entry as a run is given it: its size and its first bytes; nothing for an empty one.
void AddEntry(WorkDigest& digest, std::int64_t size, const std::uint8_t* first, std::size_t firstSize)
{
    if (size > 0)
        digest.Add(size).Add(first, firstSize);
}

constexpr std::size_t firstBytes = 16;

// Makes nothing, but notes what it was given.
class NullMaker : public IResourceMaker {
public:
    WorkDigest given;

    IResource* Make(XmlNode*, IIOStream* stream) override
    {
        std::uint8_t first[firstBytes];
        const std::int32_t read = stream->Read(first, sizeof first);
        AddEntry(given, stream->GetSize(), first, static_cast<std::size_t>(std::max(read, 0)));
        return nullptr;
    }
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

// An archive entry's bytes deflated as the pack tool does, with their size.
struct PackedStream {
    std::vector<std::uint8_t> packed;
    std::size_t unpackedSize;
};

PackedStream Deflate(const void* bytes, std::size_t size, int packLevel)
{
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    PackedStream stream{{}, size};
    DeflateEntry(std::vector<std::uint8_t>(begin, begin + size), packLevel, stream.packed);
    return stream;
}

// The stream inflated into target; the bytes it produced.
std::size_t Inflate(const PackedStream& stream, std::vector<std::uint8_t>& target)
{
    target.resize(stream.unpackedSize);
    uLongf produced = stream.unpackedSize;
    uncompress(target.data(), &produced, stream.packed.data(), stream.packed.size());
    return produced;
}

constexpr int screenWidth = 1280, screenHeight = 768;
constexpr int pictureCount = 300;

// A picture that does not pack to nothing: a gradient with some noise.
std::vector<std::uint8_t> Picture(int width, int height, std::mt19937& random)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width + random() % 16);
            pixel[1] = static_cast<std::uint8_t>(y * 255 / height + random() % 16);
            pixel[2] = static_cast<std::uint8_t>((x + y) / 8);
            pixel[3] = 255;
        }
    return rgba;
}

// The media in one archive in a temporary folder, read by one loader on one canvas (the
// loader and the canvas are one per process): the archive group of 300 entries with a
// maker that makes nothing, two overlapping scene groups for the scripts, and the
// pictures of two scene groups for the texture maker on an offscreen device: wide holds
// 10 full-screen pictures and 290 small ones, narrow 2 full-screen and 298 small. Every
// entry is packed at the pack tool's default level, and the floors keep each entry's
// stream as packed.
class BenchMedia {
public:
    WindowRecord record;
    DisplaySettings settings;
    CanvasDX canvas;
    ResourceLoader loader;
    NullMaker nullMaker;
    TextureMakerDX textureMaker;
    XmlDocument index;
    std::vector<PackedStream> streams;                                // the archive group's
    std::vector<std::pair<std::string, std::pair<int, int>>> sizes;  // each picture's name, width and height
    std::map<std::string, std::vector<PackedStream>> pictures;        // each scene group's

    BenchMedia()
    {
        OpenScreenCanvas(canvas, record, settings, "bench media", screenWidth, screenHeight);

        char pattern[] = "/tmp/orvendel_benchXXXXXX";
        folder_ = mkdtemp(pattern);
        std::filesystem::create_directories(folder_ / "tree");
        std::filesystem::create_directories(folder_ / "media");
        std::u16string text = u"<Resources>\n";
        AddArchiveEntries(text);
        AddScriptGroups(text);
        AddScenePictures(text);
        text += u"</Resources>\n";
        index.Parse(text.c_str());

        const std::string error = BuildPack(folder_ / "tree", folder_ / "media" / "media.pack", level);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        loader.RegisterMaker("null", &nullMaker);
        loader.RegisterMaker("texture", &textureMaker);
        loader.SetPackKey(key_.data(), static_cast<std::int32_t>(key_.size()));
        loader.SetBaseDirectory((folder_ / "media").c_str());
        loader.SetPackFile("media.pack");
    }

    ~BenchMedia()
    {
        loader.UnloadAll();
        std::filesystem::remove_all(folder_);
    }

    // The size of every picture of the group the loader holds. A device that wants power-of-two textures rounds a picture wider than
    // a slice up: such a side counts as the picture's.
    WorkDigest MadeSizes(const char* group)
    {
        const auto fitted = [](int made, int side) {
            return made == static_cast<int>(std::bit_ceil(static_cast<unsigned>(side))) ? side : made;
        };
        WorkDigest digest;
        for (const auto& [name, size] : sizes)
            if (name.rfind(group, 0) == 0) {
                if (const auto* grid = dynamic_cast<TextureGrid*>(loader.Find(name.c_str())))
                    digest.Add(fitted(grid->GetWidth(), size.first)).Add(fitted(grid->GetHeight(), size.second));
            }
        return digest;
    }

private:
    std::filesystem::path folder_;
    const ArchiveKey key_ = DeriveArchiveKey();

    void WriteEntry(const std::string& name, const void* bytes, std::size_t size)
    {
        std::ofstream(folder_ / "tree" / name, std::ios::binary)
            .write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }

    // 1 KiB to 2 MiB of noise, text or pixel-like bytes each.
    void AddArchiveEntries(std::u16string& text)
    {
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(2.0 * 1024 * 1024));
        text += u"<Archive>\n";
        for (int n = 0; n < entryCount; ++n) {
            const auto size = static_cast<std::size_t>(std::exp(logSize(random)));
            const std::string bytes = EntryBytes(size, n % 3, random);
            const std::string name = "entry" + std::to_string(n) + ".bin";
            WriteEntry(name, bytes.data(), bytes.size());
            streams.push_back(Deflate(bytes.data(), bytes.size(), level));
            text += u"<Resource type=\"null\" name=\"" + Widen(name) + u"\" path=\"" + Widen(name) + u"\"/>\n";
        }
        text += u"</Archive>\n";
    }

    // Two scene groups sharing half of their entries; only their scripts are written.
    static void AddScriptGroups(std::u16string& text)
    {
        for (int group = 0; group < 2; ++group) {
            text += group == 0 ? u"<Old>\n" : u"<New>\n";
            for (int n = group * groupSize / 2; n < group * groupSize / 2 + groupSize; ++n) {
                const std::u16string number = Widen(std::to_string(n));
                text += u"<Resource type=\"texture\" name=\"nav.scene." + number + u"\" path=\"nav/scene/" + number +
                        u".png\" alpha=\"\"/>\n";
            }
            text += group == 0 ? u"</Old>\n" : u"</New>\n";
        }
    }

    void AddScenePictures(std::u16string& text)
    {
        std::mt19937 random(37);
        for (const auto& [group, fullScreen] : {std::pair<const char*, int>{"wide", 10}, {"narrow", 2}}) {
            text += u"<" + Widen(group) + u">\n";
            for (int n = 0; n < pictureCount; ++n) {
                const bool full = n < fullScreen;
                const int width = full ? screenWidth : 64 << (random() % 3);
                const int height = full ? screenHeight : 64 << (random() % 3);
                const std::string name = std::string(group) + std::to_string(n);
                const std::vector<std::uint8_t> png = MakePng(width, height, Picture(width, height, random));
                WriteEntry(name + ".png", png.data(), png.size());
                text += u"<Resource type=\"texture\" name=\"" + Widen(name) + u"\" path=\"" + Widen(name) + u".png\"/>\n";
                sizes.push_back({name, {width, height}});
                pictures[group].push_back(Deflate(png.data(), png.size(), level));
            }
            text += u"</" + Widen(group) + u">\n";
        }
    }
};

BenchMedia* media = nullptr;

void LoadGroup(benchmark::State& state)
{
    XmlNode* group = media->index.FindPath(u"Resources/Archive");
    for (auto _ : state) {
        media->nullMaker.given = WorkDigest();
        media->loader.LoadGroup(group, false, nullptr);
    }
    KeepWork(state, media->nullMaker.given);
    state.SetLabel("target: under 1.5 s");
}

void UncompressEntries(benchmark::State& state)
{
    std::vector<std::uint8_t> target;
    WorkDigest inflated;
    for (auto _ : state) {
        inflated = WorkDigest();
        for (const PackedStream& stream : media->streams) {
            const std::size_t produced = Inflate(stream, target);
            benchmark::DoNotOptimize(target.data());
            AddEntry(inflated, static_cast<std::int64_t>(produced), target.data(), std::min(produced, firstBytes));
        }
    }
    KeepWork(state, inflated);
}

// The scripts of the Old and New groups as SwapGroups writes them: the unload script,
// then the load script.
struct Scripts {
    WideString unload, load;

    WorkDigest Digest() const
    {
        return WorkDigest()
            .Add(unload.count)
            .Add(unload.data, sizeof(char16_t) * static_cast<std::size_t>(unload.count))
            .Add(load.data, sizeof(char16_t) * static_cast<std::size_t>(load.count));
    }
};

Scripts WriteScripts(XmlNode* oldGroup, XmlNode* newGroup)
{
    std::vector<ResourceScriptEntry> oldEntries;
    std::vector<ResourceScriptEntry> newEntries;
    media->loader.CollectGroupEntries(oldGroup, oldEntries);
    media->loader.CollectGroupEntries(newGroup, newEntries);
    Scripts scripts;
    WriteResourceScript(EntriesLacking(oldEntries, newEntries), scripts.unload);
    WriteResourceScript(newEntries, scripts.load);
    return scripts;
}

XmlNode* OldGroup() { return media->index.FindPath(u"Resources/Old"); }

XmlNode* NewGroup() { return media->index.FindPath(u"Resources/New"); }

// What SwapGroups does before it unloads and loads.
void SwapGroupScripts(benchmark::State& state)
{
    XmlNode* oldGroup = OldGroup();
    XmlNode* newGroup = NewGroup();
    Scripts scripts;
    for (auto _ : state) {
        scripts = WriteScripts(oldGroup, newGroup);
        benchmark::DoNotOptimize(scripts.load.data);
    }
    KeepWork(state, scripts.Digest());
    state.SetLabel("target: under 50 ms");
}

// Loads the group waited, as a scene change does; noting what was made and unloading
// again are not timed.
void SceneChange(benchmark::State& state, const char* name, const char* target)
{
    XmlNode* group = media->index.FindPath((u"Resources/" + Widen(name)).c_str());
    WorkDigest made;
    for (auto _ : state) {
        media->loader.LoadGroup(group, false, nullptr);
        state.PauseTiming();
        made = media->MadeSizes(name);
        media->loader.UnloadGroup(group);
        state.ResumeTiming();
    }
    KeepWork(state, made);
    state.SetLabel(target);
}

void SceneChangeTenFullScreen(benchmark::State& state) { SceneChange(state, "wide", "target: under 0.6 s"); }

void SceneChangeTwoFullScreen(benchmark::State& state) { SceneChange(state, "narrow", "target: under 0.35 s"); }

// The baseline under a scene change: zlib inflating the group's pictures and stb decoding
// them, on one thread as the loader does, without the archive, its cipher, the copies
// into slices or the device.
void InflateAndDecode(benchmark::State& state, const char* group)
{
    std::vector<std::uint8_t> png;
    WorkDigest made;
    for (auto _ : state) {
        made = WorkDigest();
        for (const PackedStream& stream : media->pictures.at(group)) {
            Inflate(stream, png);
            int width = 0, height = 0, channels = 0;
            stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
            benchmark::DoNotOptimize(pixels);
            if (pixels)
                made.Add(width).Add(height);
            stbi_image_free(pixels);
        }
    }
    KeepWork(state, made);
}

void DecodeTenFullScreen(benchmark::State& state) { InflateAndDecode(state, "wide"); }

void DecodeTwoFullScreen(benchmark::State& state) { InflateAndDecode(state, "narrow"); }

BENCHMARK(LoadGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(UncompressEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(SwapGroupScripts)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneChangeTenFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SceneChangeTwoFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeTenFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeTwoFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!StartOffscreenVideo())
        return 1;
    media = new BenchMedia;
    const std::vector<BenchmarkPair> pairs = {
        {"LoadGroup", "UncompressEntries"},
        {"SceneChangeTenFullScreen/real_time", "DecodeTenFullScreen/real_time", "the baseline: inflate and PNG decoding"},
        {"SceneChangeTwoFullScreen/real_time", "DecodeTwoFullScreen/real_time", "the baseline: inflate and PNG decoding"}};
    const int result =
        RunBenchmarksWithRatios(argc, argv, pairs, {{"SwapGroupScripts", WriteScripts(OldGroup(), NewGroup()).Digest().Value()}});
    delete media;
    SDL_Quit();
    return result;
}
