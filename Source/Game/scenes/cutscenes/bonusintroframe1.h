#pragma once
// The bonus chapter's single opening panel: a picture that fades in and zooms.
#include "Game/scenes/cutscenes/icutsceneframe.h"

class BonusIntroFrame1 : public ICutsceneFrame {
public:
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;
};
