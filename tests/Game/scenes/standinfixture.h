#pragma once
// The stand-in scenes in a test: the actions' surroundings (devices, shader manager,
// loader, definition in the active game state) with keys, frames and scene entries.
#include "Game/core/sceneref.h"
#include "Game/director/actionfixture.h"
#include "Game/director/actionregistry.h"
#include "Strevan/Win32/clock.h"

#include <string>

class StandInFixture : public ActionFixture {
protected:
    Timer frame; // no time passes

    // The actions are registered as the game's process does before it builds the scenes.
    StandInFixture()
    {
        RegisterDirectorActions();
        PostSceneRequest(SceneRef());
    }
    ~StandInFixture() override { PostSceneRequest(SceneRef()); }

    // The key goes down in this frame, every other key is up.
    void Press(int key)
    {
        keyboard.Clear();
        keyboard.NextFrame();
        keyboard.PressKey(key);
    }

    // Travels to the scene of the definition and enters it.
    template <class Scene>
    void Enter(Scene& scene, const char16_t* name)
    {
        state.NextLocation(WideString(name));
        scene.SceneEnter();
    }

    static std::u16string Text(const WideString& text) { return std::u16string(text.data, text.count); }
};
