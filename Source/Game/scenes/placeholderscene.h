#pragma once
// A game scene that only reports entering and leaving, until the real one exists.
#include "Game/core/igamescene.h"

class PlaceholderScene : public IGameScene {
public:
    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override {}
    void Update(const Timer&) override {}
    void Render() override {}

protected:
    explicit PlaceholderScene(const char* name) : name_(name) {}

private:
    const char* name_;
};
