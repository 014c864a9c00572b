#pragma once
// The game's opening panel: the painted land under a turning ring of storm clouds, the
// castle drawn over them, slowly zoomed towards the castle.
#include "Game/ambient/stormclouds.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"

class GameIntroFrame1 : public ICutsceneFrame {
public:
    StormClouds clouds;

    ~GameIntroFrame1() override = default;
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;
};
