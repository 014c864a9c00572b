#pragma once
// A scene named "Here" at a location path of the test's choosing, the events the
// decorations watch, and the ambient-effects manager that dresses it.
#include "Engine/Input/mousedevice.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/sceneambient/sceneambienteffects.h"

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

    static constexpr const char16_t* events[] = {
        u"GateOpen", u"GateShut", u"FoyerWebBlast", u"FoyerWebDestroyed", u"CourtyardVarrokFreed",
        u"CellarPuzzleSolved", u"CellarBats", u"Round2", u"WillowVinesRemoved", u"BlacksmithPuzzleSolved",
        u"FountainAngelRestored", u"AngelVinesRemoved", u"CaveVarrokFreed", u"DiningFireLit", u"KegSmash1",
        u"ForestFogCleared", u"MysteryMeatDropped", u"KillSpiderlings", u"SpiderlingPuzzleSolved",
        u"PhoenixWandAcquired", u"AtlantisCandle1", u"AtlantisCandle2", u"OwlFlight"};

    // Every picture the effects and the table name, so that each effect is armed and draws.
    void AddEveryPicture()
    {
        for (const char* name :
             {"bats", "candleflame_normal", "cloud4", "clouds", "dust2", "eyes", "fire4", "fire7", "fire8", "firefly",
              "fireflyglow", "flare4", "flare5", "flare7", "lava", "leaves", "leaves2", "lightning3", "snow",
              "snowflakes", "star2", "spiderling", "spiderling_thread", "splatter", "vine", "nav.acorn", "nav.chain1",
              "nav.chain2", "nav.chain3", "nav.chain4", "nav.chain5", "nav.chain6", "nav.chandelier", "nav.crow_anim",
              "nav.eyeblink", "nav.foliage1", "nav.foliage2", "nav.hay1", "nav.hay2", "nav.lantern1", "nav.lantern2",
              "nav.lightmap", "nav.sign", "nav.swing", "nav.tree1", "nav.tree2", "nav.tree_anim", "nav.vines2",
              "nav.woodshards", "nav.shadow", "nav.spider", "lampglow", "fire3", "star6", "star11", "soot", "rain",
              "nav.painting", "nav.pitmask", "nav.stone", "nav.sword", "nav.hedgebits", "nav.owlanim", "nav.owlcruft",
              "nav.mirrormask", "nav.varrokghost", "nav.princeghost", "nav.key", "nav.phoenixegg1", "nav.phoenixegg2",
              "nav.egg", "nav.egg1", "nav.egg2", "nav.egg3"})
            AddGrid(name, 256, 256);
        AddMask("nav.mask.statueroots", 2, 1, {255, 0});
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
