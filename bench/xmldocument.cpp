// XmlDocument against pugixml: loading a generated definition-like document from
// memory, and looking elements up by their full path. After the timing both readers
// must hold the same number of elements.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/xmldocument.h"

#include "ratioreporter.h"

#include <pugixml.hpp>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const std::int64_t documentSizes[] = {1 << 20, 5 << 20};
constexpr int lookupCount = 1000;

struct Definition {
    std::string bytes;                  // UTF-8 with its mark
    std::vector<std::string> paths;     // full paths of elements that occur once
    std::vector<std::u16string> widePaths;
};

std::string Number(int n, int width)
{
    std::string digits = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(digits.size(), width), '0') + digits;
}

// Scenes of interactions with zones, requirements, awards and help texts, at least
// `size` bytes long.
Definition& MakeDefinition(std::int64_t size)
{
    static std::map<std::int64_t, Definition> made;
    Definition& definition = made[size];
    if (!definition.bytes.empty())
        return definition;
    std::string& text = definition.bytes;
    text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<game name=\"Orvendel\">\n  <scenes>\n";
    std::vector<std::string> all;
    for (int s = 0; static_cast<std::int64_t>(text.size()) < size; ++s) {
        const std::string scene = "scene_" + Number(s, 4);
        text += "    <" + scene + " name=\"Scene " + std::to_string(s) + "\" folder=\"Resources/Scene" + std::to_string(s) +
                "\" music=\"mus_" + std::to_string(s % 7) + "\">\n";
        all.push_back("game/scenes/" + scene);
        for (int i = 0; i < 10; ++i) {
            const std::string interaction = "interaction_" + Number(i, 2);
            const std::string event = "Ev_" + std::to_string(s) + "_" + std::to_string(i);
            text += "      <" + interaction + " type=\"click\" event=\"" + event + "\">\n"
                    "        <!-- the zone is a rectangle of the scene's picture -->\n"
                    "        <zone x=\"" + std::to_string(37 * i % 1280) + "\" y=\"" + std::to_string(53 * i % 768) +
                    "\" width=\"64\" height=\"48\" mask=\"mask_" + std::to_string(i) + "\"/>\n"
                    "        <requires event=\"Ev_" + std::to_string(s) + "_" + std::to_string(i + 1) + "\" lock=\"true\"/>\n"
                    "        <award event=\"" + event + "\" item=\"inv_key_" + std::to_string(i) + "\"/>\n"
                    "        <string help=\"Loc_Help_" + std::to_string(i) + "\">Look &amp; find the key \xC3\xA9 here</string>\n"
                    "      </" + interaction + ">\n";
            all.push_back("game/scenes/" + scene + "/" + interaction);
            all.push_back("game/scenes/" + scene + "/" + interaction + "/zone");
            all.push_back("game/scenes/" + scene + "/" + interaction + "/string");
        }
        text += "    </" + scene + ">\n";
    }
    text += "  </scenes>\n</game>\n";

    std::mt19937 random(5);
    for (int i = 0; i < lookupCount; ++i) {
        definition.paths.push_back(all[random() % all.size()]);
        definition.widePaths.emplace_back(definition.paths.back().begin(), definition.paths.back().end());
    }
    return definition;
}

void OursLoad(benchmark::State& state)
{
    Definition& definition = MakeDefinition(state.range(0));
    XmlDocument document;
    for (auto _ : state) {
        MemoryStream stream(definition.bytes.data(), static_cast<std::int32_t>(definition.bytes.size()), streamReadable);
        document.Load(stream);
        benchmark::DoNotOptimize(document.root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(definition.bytes.size()));
}

void PugixmlLoad(benchmark::State& state)
{
    const Definition& definition = MakeDefinition(state.range(0));
    pugi::xml_document document;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.load_buffer(definition.bytes.data(), definition.bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(definition.bytes.size()));
}

void OursFindPath(benchmark::State& state)
{
    Definition& definition = MakeDefinition(state.range(0));
    MemoryStream stream(definition.bytes.data(), static_cast<std::int32_t>(definition.bytes.size()), streamReadable);
    const XmlDocument document(&stream);
    for (const std::u16string& path : definition.widePaths)
        if (!document.FindPath(path.c_str()))
            state.SkipWithError("a path was not found");
    for (auto _ : state)
        for (const std::u16string& path : definition.widePaths)
            benchmark::DoNotOptimize(document.FindPath(path.c_str()));
    state.SetItemsProcessed(state.iterations() * lookupCount);
}

void PugixmlFindPath(benchmark::State& state)
{
    const Definition& definition = MakeDefinition(state.range(0));
    pugi::xml_document document;
    document.load_buffer(definition.bytes.data(), definition.bytes.size());
    for (const std::string& path : definition.paths)
        if (!document.first_element_by_path(path.c_str()))
            state.SkipWithError("a path was not found");
    for (auto _ : state)
        for (const std::string& path : definition.paths)
            benchmark::DoNotOptimize(document.first_element_by_path(path.c_str()));
    state.SetItemsProcessed(state.iterations() * lookupCount);
}

std::int32_t PugixmlElements(const pugi::xml_node& node)
{
    std::int32_t count = node.type() == pugi::node_element ? 1 : 0;
    for (const pugi::xml_node& child : node.children())
        count += PugixmlElements(child);
    return count;
}

bool SameElements()
{
    for (std::int64_t size : documentSizes) {
        Definition& definition = MakeDefinition(size);
        MemoryStream stream(definition.bytes.data(), static_cast<std::int32_t>(definition.bytes.size()), streamReadable);
        const XmlDocument ours(&stream);
        pugi::xml_document reference;
        reference.load_buffer(definition.bytes.data(), definition.bytes.size());
        if (ours.nodes.count != PugixmlElements(reference))
            return false;
    }
    return true;
}

BENCHMARK(OursLoad)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(PugixmlLoad)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(OursFindPath)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMicrosecond);
BENCHMARK(PugixmlFindPath)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<BenchmarkPair> pairs;
    for (const char* operation : {"Load", "FindPath"})
        for (std::int64_t size : documentSizes)
            pairs.push_back({std::string("Ours") + operation + "/" + std::to_string(size),
                             std::string("Pugixml") + operation + "/" + std::to_string(size)});
    return RunBenchmarksWithRatios(argc, argv, pairs, SameElements);
}
