#pragma once
// A scene named "Here" at a location path of the test's choosing, the events the
// decorations watch, and the ambient-effects manager that dresses it.
#include "Engine/Input/mousedevice.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Game/sceneambient/support/ambientnames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

inline bool Lists(const EffectManager& manager, const IEffect* effect)
{
    for (std::int32_t i = 0; i < manager.effects.count; ++i) {
        if (manager.effects[i] == effect)
            return true;
    }
    return false;
}

class SceneAmbientEffectsTest : public EffectFixture {
protected:
    MouseDevice mouse; // before the manager, which looks it up
    LayerManager sceneLayers;
    SceneAmbientEffects ambient;

    SceneAmbientEffectsTest()
    {
        AddTexture("lamp", 64, 64);
        AddGrid("water", 256, 256);
        AddGrid("lightbeam", 64, 64);
        AddTexture("banner", 32, 32);
        AddGrid("nav.membrane2", 128, 256);
    }

    // One nav scene named "Here" at that path with that layers element, and the events
    // the tests set.
    void LoadScene(const std::string& path, const std::string& layers = "")
    {
        std::string awards;
        for (const char16_t* event : events) {
            awards += "<award event=\"";
            for (const char16_t* c = event; *c; ++c)
                awards += static_cast<char>(*c);
            awards += "\"/>";
        }
        LoadDefinition("<Here type=\"nav\" path=\"" + path + "\">" + layers +
                       "<interaction name=\"Lever\" type=\"click\">" + awards + "</interaction></Here>");
        state.currentScene = WideString(u"Here");
    }

    void SetVisits(std::int32_t visits) { state.FindScene(WideString(u"Here"))->visits = visits; }
    void SetAllEvents(bool value)
    {
        for (const char16_t* event : events)
            state.SetEvent(WideString(event), value);
    }

    static constexpr const auto& events = ambientEvents;

    // Every picture the effects and the table name, so that each effect is armed and draws.
    void AddEveryPicture()
    {
        AddPictures();
        AddMasks();
    }
    void AddPictures()
    {
        for (const char* name : ambientPictures)
            AddGrid(name, 256, 256);
    }
    // The masks the effects emit from or test against.
    void AddMasks()
    {
        AddMask("nav.mask.statueroots", 2, 1, {255, 0});
        AddBonusMasks();
    }
    // The bonus chapter's: the burning tree, the bog, the tentacles and the kite (whose
    // faint pixels count too).
    void AddBonusMasks()
    {
        AddMask("nav.mask.treeflame", 2, 2, {255, 255, 255, 0});
        AddMask("nav.mask.stones", 4, 2, {255, 255, 255, 255, 255, 255, 255, 255});
        AddMask("nav.mask.tentacle", 2, 2, {255, 0, 255, 255});
        AddMask("nav.mask.kite", 4, 1, {255, 20, 5, 0});
    }

    void SetUpHere() { ambient.Setup(&sceneLayers, WideString(u"Here")); }

    // A frame with the pointer at (x, y) and that button going down.
    void Click(int x, int y, MouseDevice::Button button)
    {
        mouse.NextFrame();
        mouse.axes[MouseDevice::axisX] = x;
        mouse.axes[MouseDevice::axisY] = y;
        mouse.previousButtons[button] = 0;
        mouse.buttons[button] = 1;
        ambient.HandleInput();
        mouse.NextFrame();
        mouse.buttons[button] = 0;
    }
};
