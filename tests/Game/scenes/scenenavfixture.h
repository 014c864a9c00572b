#pragma once
// A navigation scene in a test, entered in a small square of links and actions, with
// menus of the test's own.
#include "Game/core/startupconfig.h"
#include "Game/director/iaction.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/panelinventory.h"
#include "Game/scenes/scenenav.h"
#include "Strevan/Common/memorystream.h"
#include "scenefixture.h"

#include <initializer_list>
#include <string>

// The square holds a stall (clicks on a coin at (10, 10), a bell inside the cellar's
// zone and a lamp under the zoom window), a window to zoom into at (300, 300), opening
// at (512, 208), holding a drop zone for the gem at (10, 10) of the window, a tower
// locked until "TowerOpen" and an open cellar.
class SceneNavFixture : public SceneFixture {
protected:
    MenuSystem menus; // the guide, the tutorial and the dialogs reach it
    SceneNav nav;

    void SetUp() override { EnterSquare(); }

    // A fresh definition, entered afresh; the square's resource folder may be another.
    void EnterSquare(const std::string& path = "Game/Nav/Square")
    {
        LoadScenes("<Square type=\"nav\" path=\"" + path + "\">"
                   "<Stall type=\"action\" class=\"Action_InScene\" depth=\"5\">"
                   "<interaction name=\"Coin\" type=\"click\"><zone x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>"
                   "<award inventory=\"coin\"/></interaction>"
                   "<interaction name=\"Bell\" type=\"click\"><zone x=\"220\" y=\"120\" width=\"10\" height=\"10\"/>"
                   "</interaction>"
                   "<interaction name=\"Lamp\" type=\"click\"><zone x=\"600\" y=\"300\" width=\"20\" height=\"20\"/>"
                   "</interaction>"
                   "</Stall>"
                   "<Window type=\"zoom\" class=\"Action_Zoom\" x=\"300\" y=\"300\" width=\"40\" height=\"40\">"
                   "<interaction name=\"Sill\" type=\"drop\" item=\"gem\"><zone x=\"10\" y=\"10\" width=\"40\" height=\"40\"/>"
                   "</interaction>"
                   "</Window>"
                   "<Tower type=\"nav\" path=\"Game/Nav/Tower\" x=\"100\" y=\"100\" width=\"50\" height=\"50\">"
                   "<requires event=\"TowerOpen\" lock=\"true\"/></Tower>"
                   "<Cellar type=\"nav\" path=\"Game/Nav/Cellar\" x=\"200\" y=\"100\" width=\"50\" height=\"50\"/>"
                   "</Square>");
        Enter(nav, u"Square");
    }

    // The first frame turns the scene interactive, which runs the input once more.
    void Frame(int x, int y, bool press = false)
    {
        frame.deltaTicks = std::llround(frameSeconds / frame.secondsPerTick);
        Point(x, y, press);
        nav.HandleInput();
        nav.Update(frame);
    }

    void PressKey(int key)
    {
        Press(key);
        Frame(0, 0);
    }

    static constexpr std::size_t firstZoom = SceneNav::inSceneActions;

    // The wolf creek's tutorial page, started by "TowerOpen", comes with the next frame.
    void StartTutorialPage()
    {
        std::string settings = "<Settings><Tutorial><Page><start event=\"TowerOpen\"/></Page></Tutorial></Settings>";
        MemoryStream bytes(settings.data(), static_cast<std::int32_t>(settings.size()), streamReadable);
        GetSettingsXml().Load(bytes);
        GetCurrentProfile()->Create(u"tester");
        EnterSquare("Game/Nav/WolfCreek");
        state.SetEvent(WideString(u"TowerOpen"), true);
    }

    PanelInventory& Bar() { return *nav.panel.GetInventoryPanel(); }
    IAction& Stall() { return *nav.actions[0]; }
    IAction& Window() { return *nav.actions[firstZoom]; }

    bool InView(const RenderLayer& layer) const { return InView(nav, layer); }
    static bool InView(const SceneNav& in, const RenderLayer& layer) { return ViewPlace(in, layer) >= 0; }
    // The layer's place in the view's drawing order; -1 when it is not there.
    static std::int32_t ViewPlace(const SceneNav& in, const RenderLayer& layer)
    {
        std::int32_t place = 0;
        for (std::int32_t i = in.view.layers.head; i != -1; i = in.view.layers.node(i).next, ++place)
            if (in.view.layers.node(i).value == &layer)
                return place;
        return -1;
    }
    static bool InEffects(const SceneNav& in, const IEffect& piece)
    {
        for (std::int32_t i = 0; i < in.effects.effects.count; ++i)
            if (in.effects.effects[i] == &piece)
                return true;
        return false;
    }
    // An action scene that names the story's events, so that the game state knows them.
    static std::string Events(std::initializer_list<const char*> events)
    {
        std::string awards;
        for (const char* event : events)
            awards += "<award event=\"" + std::string(event) + "\"/>";
        return "<Flags type=\"action\"><interaction name=\"All\" type=\"click\">" + awards + "</interaction></Flags>";
    }
    // A location of its own with the children given, entered afresh.
    void EnterLocation(const std::string& children, const std::string& path = "Game/Nav/Yard",
                       const std::string& extra = "")
    {
        LoadScenes("<Yard type=\"nav\" path=\"" + path + "\" " + extra + ">" + children + "</Yard>");
        Enter(nav, u"Yard");
    }

    // The pointer rests on the lowered bar until it is up, then clicks the first slot.
    void HoldFirstItem()
    {
        Timer tick;
        tick.deltaTicks = static_cast<std::int64_t>(1.0 / 60 / tick.secondsPerTick);
        for (int i = 0; i < 60; ++i) {
            Point(344, 750);
            nav.HandleInput();
            nav.Update(tick);
        }
        ASSERT_FALSE(Bar().down);
        Frame(344, 720, true);
        Frame(344, 720);
        ASSERT_GE(Bar().heldEntry, 0);
    }
};
