// A scene element's layers (flickers, distortions, mask pictures) and the built-in
// location table, as the ambient-effects manager dresses a location with them, then a
// frame on entry and one with the events its triggers watch set and a click.
// The input: a location byte (an entry of the table, or beyond it the element's own
// path), a byte of flags, the click's x and y bytes, then the scene element's text.
#include "effecthost.h"
#include "fuzzinput.h"

#include "Engine/layermanager.h"
#include "Game/core/gamestate.h"
#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Game/sceneambient/support/ambientnames.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint8_t eventsAtEntry = 1;
constexpr std::uint8_t eventsMidway = 2;
constexpr std::uint8_t leftClick = 4;
constexpr std::uint8_t rightClick = 8;
constexpr int layerFrames = 2;
constexpr float layerFrameSeconds = 0.5f;

struct LayersHost {
    fuzz::EffectHost& effects = fuzz::EffectHost::Instance();
    GameState& state = GetGameStateOfMode(0);
    std::vector<const char16_t*> locations;

    LayersHost()
    {
        for (const char* name : ambientPictures)
            effects.AddGrid(name, 256, 256);
        for (const char* name : {"water", "lightbeam", "lamp", "banner", "nav.membrane2", "nav.mask.statueroots",
                                 "village.glow", "village.pond", "village.cloth", "village.banner"})
            effects.AddGrid(name, 256, 256);
        for (const auto& table : {VillageForestMountainLocations(), CastleBonusHobLocations()})
            for (const LocationEntry& entry : table)
                locations.push_back(entry.path);
        // One scene whose interaction awards every event the triggers watch.
        std::string definition = "<game><items/><scenes><Here type=\"nav\" path=\"x\">"
                                 "<interaction name=\"Lever\" type=\"click\">";
        for (const char16_t* event : ambientEvents) {
            definition += "<award event=\"";
            for (const char16_t* c = event; *c; ++c)
                definition += static_cast<char>(*c);
            definition += "\"/>";
        }
        definition += "</interaction></Here></scenes></game>";
        effects.SetRaw("xml_game_layers", fuzz::Bytes(reinterpret_cast<const std::uint8_t*>(definition.data()),
                                                      definition.size()));
        GetCurrentProfile()->SetMode(0);
        state.LoadDefinition("layers");
        fuzz::Require(state.IsLoaded(), "the host's definition loads");
    }

    void SetEvents(bool value)
    {
        for (const char16_t* event : ambientEvents)
            state.SetEvent(WideString(event), value);
    }
};

void Click(MouseDevice& mouse, int x, int y, MouseDevice::Button button)
{
    mouse.NextFrame();
    mouse.axes[MouseDevice::axisX] = x;
    mouse.axes[MouseDevice::axisY] = y;
    mouse.previousButtons[button] = 0;
    mouse.buttons[button] = 1;
}

} // namespace

FUZZ_TARGET(scenelayers)
{
    static LayersHost host;
    // Made and gone with each input, so that an input leaves nothing allocated behind.
    LayerManager sceneLayers;
    SceneAmbientEffects ambient;
    host.effects.Begin();
    host.state.Reset();

    const std::uint8_t location = fuzz::TakeByte(input);
    const std::uint8_t flags = fuzz::TakeByte(input);
    const int clickX = fuzz::TakeByte(input) * 5;
    const int clickY = fuzz::TakeByte(input) * 3;
    fuzz::InputStream text(input);
    XmlDocument document(&text.Stream());
    XmlNode* element = document.GetRoot();

    SceneInfo& scene = *host.state.FindScene(WideString(u"Here"));
    XmlNode* const definedElement = scene.element;
    const WideString definedPath = scene.path;
    scene.element = element;
    if (location < host.locations.size())
        scene.path.Assign(host.locations[location]);
    else if (element)
        scene.path.Assign(element->GetAttribute(u"path") ? element->GetAttribute(u"path") : u"");

    host.SetEvents((flags & eventsAtEntry) != 0);
    sceneLayers.Clear();
    ambient.Setup(&sceneLayers, WideString(u"Here"));
    for (int frame = 0; frame < layerFrames; ++frame) {
        if (frame == layerFrames / 2) {
            host.SetEvents((flags & eventsMidway) != 0);
            if (flags & (leftClick | rightClick))
                Click(host.effects.mouse, clickX, clickY,
                      flags & leftClick ? MouseDevice::buttonLeft : MouseDevice::buttonRight);
        }
        ambient.HandleInput();
        sceneLayers.Sort(true);
        host.effects.Frame({&ambient}, {&sceneLayers}, layerFrameSeconds);
        host.effects.mouse.NextFrame();
    }
    sceneLayers.Clear(); // before the effects it lists go with the manager
    scene.element = definedElement;
    scene.path = definedPath;
}
