// XmlDocument against pugixml: loading a generated definition-like document from
// memory, and looking elements up by their full path. Both sides keep a digest of what
// their last timed run made: the loaded elements in document order with their names and
// attributes, or the full path of every element the lookups found; it must be the same.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/xmldocument.h"

#include "ratioreporter.h"

#include <pugixml.hpp>

#include <map>
#include <random>
#include <string_view>
#include <string>
#include <vector>

namespace {

// 1 MiB and 5 MiB. The numbers are also part of the benchmark names that main builds, as in
// "OursLoad/1048576", so main loops over this same array.
const std::int64_t documentSizes[] = {1 << 20, 5 << 20};
constexpr int lookupCount = 1000;

struct Definition {
    std::string bytes;                  // UTF-8 with its mark
    std::vector<std::string> paths;     // full paths of elements that occur once
    std::vector<std::u16string> widePaths;
};

// Pads with zeros on the left: Number(7, 4) gives "0007". The std::min keeps the unsigned
// subtraction from wrapping when there are more digits than the width, so Number(12345, 4) gives
// "12345" unpadded.
std::string Number(int n, int width)
{
    std::string digits = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(digits.size(), width), '0') + digits;
}

// Scenes of interactions with zones, requirements, awards and help texts, at least
// `size` bytes long.
Definition& MakeDefinition(std::int64_t size)
{
    // Made once for a size and then shared by the benchmarks that ask for it, so both readers get
    // identical bytes and paths. A std::map keeps its elements in place, so a reference handed out
    // earlier stays valid when another size is added.
    static std::map<std::int64_t, Definition> made;
    Definition& definition = made[size];
    // Empty bytes mean that operator[] has just created the entry. A finished definition has at
    // least its header and closing tags.
    if (!definition.bytes.empty())
        return definition;
    std::string& text = definition.bytes;
    text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<game name=\"Orvendel\">\n  <scenes>\n";
    std::vector<std::string> all;
    // The length is tested before a scene is begun, so the text overshoots the size by up to one
    // scene and the closing tags. The size must exceed the length of the header: without a scene
    // `all` stays empty, and the remainder taken below would divide by zero.
    for (int s = 0; static_cast<std::int64_t>(text.size()) < size; ++s) {
        const std::string scene = "scene_" + Number(s, 4);
        text += "    <" + scene + " name=\"Scene " + std::to_string(s) + "\" folder=\"Resources/Scene" + std::to_string(s) +
                "\" music=\"mus_" + std::to_string(s % 7) + "\">\n";
        all.push_back("game/scenes/" + scene);
        for (int i = 0; i < 10; ++i) {
            const std::string interaction = "interaction_" + Number(i, 2);
            const std::string event = "Ev_" + std::to_string(s) + "_" + std::to_string(i);
            // The comment, the entity and the two-byte character give the readers more than plain
            // tags to parse. They stay out of the digest, which takes element names and attributes
            // and no element text.
            text += "      <" + interaction + " type=\"click\" event=\"" + event + "\">\n"
                    "        <!-- the zone is a rectangle of the scene's picture -->\n"
                    "        <zone x=\"" + std::to_string(37 * i % 1280) + "\" y=\"" + std::to_string(53 * i % 768) +
                    "\" width=\"64\" height=\"48\" mask=\"mask_" + std::to_string(i) + "\"/>\n"
                    "        <requires event=\"Ev_" + std::to_string(s) + "_" + std::to_string(i + 1) + "\" lock=\"true\"/>\n"
                    "        <award event=\"" + event + "\" item=\"inv_key_" + std::to_string(i) + "\"/>\n"
                    "        <string help=\"Loc_Help_" + std::to_string(i) + "\">Look &amp; find the key \xC3\xA9 here</string>\n"
                    "      </" + interaction + ">\n";
            // With the scene's own path this makes 31 paths a scene. The numbers in the names keep
            // them distinct, so a lookup has one possible answer; requires and award are left out
            // of the lookups.
            all.push_back("game/scenes/" + scene + "/" + interaction);
            all.push_back("game/scenes/" + scene + "/" + interaction + "/zone");
            all.push_back("game/scenes/" + scene + "/" + interaction + "/string");
        }
        text += "    </" + scene + ">\n";
    }
    text += "  </scenes>\n</game>\n";

    // The fixed seed makes the same choice on each run, and std::mt19937 yields the same sequence
    // with any standard library. A path can be drawn more than once.
    std::mt19937 random(5);
    for (int i = 0; i < lookupCount; ++i) {
        definition.paths.push_back(all[random() % all.size()]);
        // Copying char by char into char16_t is a correct conversion for ASCII paths alone. Both
        // lists hold the same path at the same index, so the two sides look up the same elements
        // in the same order.
        definition.widePaths.emplace_back(definition.paths.back().begin(), definition.paths.back().end());
    }
    return definition;
}

// Names and values are ASCII here: both readers' texts go into the digest as UTF-16.
void AddText(WorkDigest& digest, std::u16string_view text)
{
    // The length goes in ahead of the characters, so that "ab" followed by "c" differs from "a"
    // followed by "bc".
    digest.Add(text.size()).Add(text.data(), text.size() * sizeof(char16_t));
}

void AddText(WorkDigest& digest, std::string_view text)
{
    AddText(digest, std::u16string(text.begin(), text.end()));
}

// The element and those below it, in document order: name and attributes.
void AddElements(WorkDigest& digest, const XmlNode& node)
{
    AddText(digest, node.name.View());
    // The count separates the attributes from the child elements that follow. The pugixml overload
    // must add the same values in the same order, or equal trees would give different digests.
    digest.Add(node.GetAttributeCount());
    for (std::int32_t i = 0; i < node.GetAttributeCount(); ++i) {
        AddText(digest, node.attributes[i].name.View());
        AddText(digest, node.attributes[i].value.View());
    }
    for (std::int32_t i = 0; i < node.GetChildCount(); ++i)
        AddElements(digest, *node.GetChild(i));
}

void AddElements(WorkDigest& digest, const pugi::xml_node& node)
{
    AddText(digest, node.name());
    const auto attributes = node.attributes();
    // pugixml links its attributes in a list without a stored count, so this walks them once
    // before the loop does.
    digest.Add(static_cast<std::int32_t>(std::distance(attributes.begin(), attributes.end())));
    for (const pugi::xml_attribute& attribute : attributes) {
        AddText(digest, attribute.name());
        AddText(digest, attribute.value());
    }
    // pugixml also keeps text as child nodes, such as the content of <string>, so the children are
    // filtered by type here.
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            AddElements(digest, child);
}

// The full path of each element found ("game/scenes/..."); an empty one for none.
WorkDigest FoundPaths(const std::vector<const XmlNode*>& found)
{
    WorkDigest digest;
    for (const XmlNode* node : found) {
        // The walk follows the parents up to the root, so the names are joined in reverse below. A
        // null node gives no names and therefore the empty path.
        std::vector<std::u16string_view> names; // from the element up
        for (; node; node = node->GetParent())
            names.push_back(node->name.View());
        std::u16string path;
        for (auto name = names.rbegin(); name != names.rend(); ++name)
            path.append(path.empty() ? u"" : u"/").append(*name);
        AddText(digest, path);
    }
    return digest;
}

WorkDigest FoundPaths(const std::vector<pugi::xml_node>& found)
{
    WorkDigest digest;
    // path() starts with a slash, as in "/game/scenes/scene_0000", which is cut off to match the
    // other overload. A null node has an empty path, on which substr(1) would throw, hence the
    // test.
    for (const pugi::xml_node& node : found)
        AddText(digest, node ? node.path().substr(1) : std::string());
    return digest;
}

void OursLoad(benchmark::State& state)
{
    Definition& definition = MakeDefinition(state.range(0));
    // Declared outside the loop so that the tree of the last load is still there for the digest,
    // which is made after the timing has ended.
    XmlDocument document;
    for (auto _ : state) {
        // A new stream for each load starts again at the first byte. The cast to 32 bits holds for
        // the sizes used here, a little over 5 MiB at most.
        MemoryStream stream(definition.bytes.data(), static_cast<std::int32_t>(definition.bytes.size()), streamReadable);
        document.Load(stream);
        benchmark::DoNotOptimize(document.root);
    }
    WorkDigest digest;
    if (document.root)
        AddElements(digest, *document.root);
    KeepWork(state, digest);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(definition.bytes.size()));
}

void PugixmlLoad(benchmark::State& state)
{
    const Definition& definition = MakeDefinition(state.range(0));
    pugi::xml_document document;
    for (auto _ : state) {
        // load_buffer parses a copy of its own and leaves the shared bytes unchanged for the next
        // iteration; that copy is part of the measured time. Loading also discards the previous
        // tree.
        benchmark::DoNotOptimize(document.load_buffer(definition.bytes.data(), definition.bytes.size()));
    }
    WorkDigest digest;
    if (document.document_element())
        AddElements(digest, document.document_element());
    KeepWork(state, digest);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(definition.bytes.size()));
}

void OursFindPath(benchmark::State& state)
{
    Definition& definition = MakeDefinition(state.range(0));
    MemoryStream stream(definition.bytes.data(), static_cast<std::int32_t>(definition.bytes.size()), streamReadable);
    const XmlDocument document(&stream);
    // Checked before the timing, so that the loop measures successful lookups. SkipWithError keeps
    // the timed loop from running but does not leave the function: `found` then stays null and
    // FoundPaths adds empty paths.
    for (const std::u16string& path : definition.widePaths)
        if (!document.FindPath(path.c_str()))
            state.SkipWithError("a path was not found");
    // Allocated ahead of the loop to keep the allocation out of the measured time. Each iteration
    // overwrites the same entries.
    std::vector<const XmlNode*> found(definition.widePaths.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = document.FindPath(definition.widePaths[i].c_str());
        benchmark::DoNotOptimize(found.data());
    }
    KeepWork(state, FoundPaths(found));
    // One iteration makes lookupCount lookups, so 10 iterations count as 10,000 items and the rate
    // is in lookups per second.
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
    std::vector<pugi::xml_node> found(definition.paths.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = document.first_element_by_path(definition.paths[i].c_str());
        benchmark::DoNotOptimize(found.data());
    }
    KeepWork(state, FoundPaths(found));
    state.SetItemsProcessed(state.iterations() * lookupCount);
}

BENCHMARK(OursLoad)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(PugixmlLoad)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(OursFindPath)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMicrosecond);
BENCHMARK(PugixmlFindPath)->Arg(documentSizes[0])->Arg(documentSizes[1])->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<BenchmarkPair> pairs;
    // Builds four pairs. The names must match the registered ones exactly, function name, slash
    // and argument: "OursFindPath/5242880" goes with "PugixmlFindPath/5242880".
    for (const char* operation : {"Load", "FindPath"})
        for (std::int64_t size : documentSizes)
            pairs.push_back({std::string("Ours") + operation + "/" + std::to_string(size),
                             std::string("Pugixml") + operation + "/" + std::to_string(size)});
    return RunBenchmarksWithRatios(argc, argv, pairs);
}
