#pragma once
// A director over the real resource loader: a media folder in a temporary folder with
// a resource index of one-file groups, recording scenes, the input devices, a save
// store, a recording shader manager for the fade's sprite and menus of the test's own,
// whose particles take fixed seeds.
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/timescale.h"
#include "Engine/gamesave.h"
#include "Engine/spritevertex.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"
#include "Game/director/gamedirector.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Resources/rawresourcemaker.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/clock.h"
#include "support/fakecanvas.h"
#include "support/fixedparticleseeds.h"
#include "support/recordingshadermanager.h"
#include "support/screensizes.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Writes one line per call into a shared log: "intro enter", "intro update 0.5".
class RecordingScene : public IScene {
public:
    RecordingScene(const char* name, std::vector<std::string>& log) : name_(name), log_(log) {}

    void SceneEnter() override { log_.push_back(name_ + " enter"); }
    void SceneExit() override { log_.push_back(name_ + " exit"); }
    void HandleInput() override { log_.push_back(name_ + " input"); }
    void Update(const Timer& frame) override
    {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", frame.GetDeltaSeconds());
        log_.push_back(name_ + " update " + seconds);
        if (onUpdate)
            onUpdate();
    }
    void Render() override
    {
        log_.push_back(name_ + " render");
        if (onRender)
            onRender();
    }

    std::function<void()> onUpdate;
    std::function<void()> onRender;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

inline Timer FrameOf(double seconds)
{
    Timer frame;
    frame.deltaTicks = std::llround(seconds / frame.secondsPerTick);
    return frame;
}

class DirectorTest : private FixedParticleSeeds, public testing::Test {
protected:
    TempFolder folder;
    FakeCanvas canvas;
    RecordingShaderManager shaders;
    RawResourceMaker rawMaker; // outlives the loader
    ResourceLoader loader;
    GameSave store;
    MouseDevice mouse;
    KeyboardDevice keyboard;
    std::vector<std::string> log;
    RecordingScene intro{"intro", log};
    RecordingScene title{"title", log};
    RecordingScene nav{"nav", log};
    std::unique_ptr<MenuSystem> menus; // its sprites draw through this test's shaders
    std::unique_ptr<GameDirector> director;

    void SetUp() override
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
        menus = std::make_unique<MenuSystem>();
        shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 4096, 1);

        folder.Write("media/resources.xml", "<Resources>"
                                            "<Startup><Resource type=\"raw\" name=\"startup.a\" path=\"a.bin\"/></Startup>"
                                            "<Title><Resource type=\"raw\" name=\"title.b\" path=\"b.bin\"/></Title>"
                                            "<Game><Nav>"
                                            "<Cliff><Resource type=\"raw\" name=\"cliff.c\" path=\"c.bin\"/></Cliff>"
                                            "</Nav></Game>"
                                            "</Resources>");
        folder.Write("media/a.bin", "a");
        folder.Write("media/b.bin", "b");
        folder.Write("media/c.bin", "c");
        loader.RegisterMaker("raw", &rawMaker);
        loader.SetBaseDirectory((folder / "media").string().c_str());
        std::string data = folder.Path().string() + "/";
        std::replace(data.begin(), data.end(), '/', '\\');
        const std::uint8_t digest[20] = {};
        store.Init(data.c_str(), 1, digest, digest);

        director = std::make_unique<GameDirector>();
        director->RegisterScene(sceneIntro, &intro);
        director->RegisterScene(sceneTitle, &title);
        director->RegisterScene(sceneNavigation, &nav);
    }

    void TearDown() override
    {
        director.reset();
        menus.reset();
    }

    // One pass of the frame loop: input first, then the update.
    void Step(double seconds)
    {
        director->HandleInput();
        director->Update(FrameOf(seconds));
    }

    // Steps until the director is idle again; false when it never got there.
    bool StepUntilIdle(double seconds)
    {
        for (int i = 0; i < 100; ++i) {
            if (director->loadState == GameDirector::loadIdle && GetRequestedSceneRef().scene == sceneNone)
                return true;
            Step(seconds);
        }
        return false;
    }

    // The game started and the intro showing, with the log cleared.
    void StartAtIntro()
    {
        PostSceneRequest(SceneRef(sceneIntro, u"Resources/Startup"));
        director->SceneEnter();
        ASSERT_TRUE(StepUntilIdle(0.1));
        log.clear();
    }

    void ClearCursor()
    {
        mouse.cursorType = 0;
        mouse.cursorPriority = 0;
        mouse.cursorSet = false;
    }

    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};
