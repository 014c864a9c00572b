#pragma once
// The zeppelin's repair at the castle grounds: once "ZeppelinRepaired2" is set the butler
// dissolves into a streak of light that spirals up across the sky while a cloud of smoke
// rises, and the repaired zeppelin fades in above the grounds, where it bobs; then
// "CastleZeppelinRepaired" is set. "CastleZeppelinReady" shows its ready image; the butler
// shows only once "ButlerRestored" is set.
#include "Engine/path.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/effects/ribbon.h"
#include "Game/setpieces/ambientsetpiece.h"

#include <cstdint>

class CastleZeppelin : public EmitterSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateRepairing = 1;
    static constexpr std::int32_t stateRepaired = 2;
    static constexpr std::int32_t stateReady = 3;
    static constexpr std::int32_t streakPoints = 512;
    static constexpr float repairSeconds = 5;

    ParticleShader0 smokeShader;
    Sprite zeppelin;
    Sprite butler; // two frames: before and after
    Ribbon streak;
    Path streakPath; // evenly spaced
    float clock = 0; // runs on through every state
    float progress = 0;

    void Setup();
    void Render() override;
    void Update(float seconds) override;

private:
    void MakeStreakPath();
    void ShowReadyImage();
    void MoveButler(float seconds, float head);
    void LayStreak(float head, float tail);
};
