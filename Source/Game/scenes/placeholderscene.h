#pragma once
// A game scene that only reports entering and leaving, until the real one exists.
#include "Game/core/igamescene.h"

class SceneAmbientEffects;
class SceneView;
struct SceneInfo;

class PlaceholderScene : public IGameScene {
public:
    static constexpr float ambientDepth = -199;

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override {}
    void Update(const Timer&) override {}
    void Render() override {}

protected:
    explicit PlaceholderScene(const char* name) : name_(name) {}

    // What every stand-in does on entering: the pending navigation becomes the current
    // scene, which counts a visit, and the ambience starts afresh with the given sound
    // settings, or without them the current scene's own. Returns the current scene's
    // record; null when the game state has none.
    static SceneInfo* EnterCurrentScene(const char16_t* ambience = nullptr);
    // Dresses the scene's location with its ambient effects, drawn by the view (which
    // SetScene has just emptied) behind everything the scene adds; none without a scene.
    static void DressLocation(SceneAmbientEffects& ambient, SceneView& view, const SceneInfo* scene);

private:
    const char* name_;
};
