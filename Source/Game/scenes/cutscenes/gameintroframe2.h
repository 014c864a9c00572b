#pragma once
// The second opening panel: leaves blowing across the picture from a moment before it
// shows, while it fades in and zooms.
#include "Game/ambient/fallingleaves.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"

class GameIntroFrame2 : public ICutsceneFrame {
public:
    static constexpr float leafLead = 1.5f; // seconds before the start

    FallingLeaves leaves;

    ~GameIntroFrame2() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;
};
