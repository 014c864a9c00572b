#pragma once
// The canopy story's second panel: the camera dollies in on the enchantress, widening
// its view as it goes.
#include "Game/scenes/cutscenes/icutsceneframe.h"

class CanopyFrame2 : public ICutsceneFrame {
public:
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;
};
