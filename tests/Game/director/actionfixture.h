#pragma once
// What actions need around them in a test: the shader manager their sprites draw
// through, a canvas on which the pointer maps one to one, the resource loader with masks made from alpha grids, the mouse and
// keyboard, string variables and a game definition loaded into the active game state; the
// particles' own generators take one fixed seed while it lives.
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/spritevertex.h"
#include "Game/core/definitionfixture.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblockfixture.h"
#include "Game/core/players.h"
#include "Game/director/iaction.h"
#include "Game/effects/actionhl.h"
#include "Strevan/Common/rngtwister.h"
#include "support/displaycanvas.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/fixedparticleseeds.h"
#include "support/maskfixture.h"
#include "support/recordingshadermanager.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class ActionFixture : private FixedParticleSeeds, public testing::Test {
protected:
    RecordingShaderManager shader;
    DisplayCanvas canvas;
    DefinitionHost host;
    MouseDevice mouse;
    KeyboardDevice keyboard;
    GameState& state = GetGameStateOfMode(0);

    ActionFixture()
    {
        ScreenSizes::SetScreen(1280, 768);
        SetFrameTransforms(shader);
        DefineStringVar(u"String_DefaultReject1", u"Not there.");
        DefineStringVar(u"String_DefaultReject2", u"That does not fit.");
    }

    std::int32_t definitions = 0;

    // Items key, gem and coin, the objective "Goal", the scene "Shop" that sells the
    // items, and the test's scenes; each call loads a definition of its own, afresh.
    void LoadScenes(const std::string& scenes)
    {
        const std::string mode = "test" + std::to_string(++definitions);
        host.Load(state,
                  Definition(scenes + "<Shop type=\"action\">"
                                      "<interaction name=\"Keys\" type=\"click\"><award inventory=\"key\" count=\"2\"/></interaction>"
                                      "<interaction name=\"Key\" type=\"click\"><award inventory=\"key\"/></interaction>"
                                      "<interaction name=\"Gem\" type=\"click\"><award inventory=\"gem\"/></interaction>"
                                      "</Shop>",
                             "<key/><gem/><coin/>", "<objectives><Goal/></objectives>"),
                  mode.c_str());
        ASSERT_TRUE(state.IsLoaded());
        state.Reset();
    }

    // Completes the shop's interaction and takes what it gives.
    void Buy(const char16_t* interaction)
    {
        state.InteractionComplete(WideString(u"Shop"), WideString(interaction));
        MemObjPoolFixed<ItemPickup> pickups;
        state.CollectPendingPickups(WideString(u"Shop"), pickups);
        for (std::int32_t i = 0; i < pickups.count; ++i)
            state.AcquireItem(pickups[i]);
    }

    InteractionInfo& Interaction(const char16_t* scene, const char16_t* name)
    {
        return *state.FindInteraction(WideString(scene), WideString(name));
    }

    // The pointer at (x, y); with press, the left button goes down in this frame.
    void Point(int x, int y, bool press = false)
    {
        mouse.NextFrame();
        mouse.axes[MouseDevice::axisX] = x;
        mouse.axes[MouseDevice::axisY] = y;
        if (press)
            mouse.previousButtons[MouseDevice::buttonLeft] = 0;
        mouse.buttons[MouseDevice::buttonLeft] = press ? 1 : 0;
        mouse.cursorType = 0;
        mouse.cursorPriority = 0;
        mouse.cursorSet = false;
    }

    // What a drawn course needs: the sprites' vertex buffer, the highlights' particle
    // pictures and one seed for their sparkles.
    void SetUpCourse()
    {
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 4096, 1);
        globalRng.Seed(7);
        for (const char* picture : {"star11", "flare3"})
            AddFakeGrid(host.loader, picture, 32, 32);
    }

    // Frames of 1/60 s as the game runs the action, each handed to the course: the pointer
    // at (x, y), pressed in the first frame when asked; the action drawn in the scene, then,
    // while it is active, its highlights, its window and its help text.
    void Frames(IAction& action, DrawCourse& course, int count, int x, int y, bool press = false)
    {
        constexpr float frame = 1.0f / 60;
        for (int i = 0; i < count; ++i) {
            Point(x, y, press && i == 0);
            action.HandleInput();
            ActionHL::EndFrame();
            shader.LockVertexBuffers();
            action.Update(frame);
            shader.UnlockVertexBuffers();
            action.Render();
            if (action.IsActive()) {
                action.RenderHighlights();
                action.RenderOverlay();
                action.RenderHelpText();
            }
            course.Frame(shader.draws, frame);
            shader.Flush();
        }
    }
};
