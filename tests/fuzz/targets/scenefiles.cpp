// A scene's files, "<folder>.scene_xml" and its optional placement file "<folder>.objects",
// read by the scene builder, then a saved search of the scene entering it: restored,
// chosen again from the builder where it does not fit, and searched through. The
// input holds a byte for the search size, then the scene file and the placement file,
// each after a two-byte little-endian length (0xFFFF: no placement file), then the
// saved search. A file the builder refuses throws its error, which the game shows.
#include "fuzzinput.h"
#include "gameplay.h"

#include "Game/core/hobsearch.h"
#include "Game/core/players.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Apart from the other targets' game state: its search history.
constexpr std::int32_t sceneMode = 2;
constexpr std::size_t noFile = 0xFFFF;

std::size_t TakeLength(fuzz::Bytes& input)
{
    const std::size_t low = fuzz::TakeByte(input);
    return low | static_cast<std::size_t>(fuzz::TakeByte(input)) << 8;
}

void AddRaw(ResourceLoader& loader, const char* name, fuzz::Bytes bytes)
{
    auto* resource = new RawResource(name, static_cast<int>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(resource->Data(), bytes.data(), bytes.size());
    loader.AddResource(resource);
}

// What drawing an object asks of its numbers: an opacity that scales to a byte, and
// positions that round to pixels.
bool IsDrawable(const SceneObject& object)
{
    constexpr float intLimit = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    return object.fade >= 0.0f && object.fade <= 1.0f && std::fabs(object.x) < intLimit
        && std::fabs(object.y) < intLimit;
}

} // namespace

FUZZ_TARGET(scenefiles)
{
    static StringVar keepTable;
    const std::int32_t searchSize = fuzz::TakeByte(input) % 16 + 1;
    const fuzz::Bytes sceneFile = fuzz::TakeBytes(input, TakeLength(input));
    const std::size_t placementLength = TakeLength(input);
    const fuzz::Bytes placementFile = fuzz::TakeBytes(input, placementLength == noFile ? 0 : placementLength);

    ResourceLoader loader;
    AddRaw(loader, "demo.scene_xml", sceneFile);
    if (placementLength != noFile)
        AddRaw(loader, "demo.objects", placementFile);
    GetCurrentProfile()->SetMode(sceneMode);

    SceneInfo scene;
    scene.name.Assign(u"demo_hob");
    scene.path.Assign(u"Game/Hob/Demo");
    SceneBuilder builder;
    try {
        builder.Load(&scene);
    } catch (const Exception&) {
        return;
    }
    for (std::int32_t i = 0; i < builder.objects.count; ++i)
        fuzz::Require(IsDrawable(builder.objects[i]), "a placed object can be drawn");

    HobSearch search;
    fuzz::InputStream saved(input);
    search.Load(saved.Stream());
    search.Initialize(searchSize, builder);
    fuzz::ClickEverySearchObject(search, builder);

    MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
    search.Save(out);
    out.Seek(0, seekFromStart);
    HobSearch again;
    fuzz::Require(again.Load(out), "a search left by play loads");
}
