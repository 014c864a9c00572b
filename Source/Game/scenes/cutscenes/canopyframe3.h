#pragma once
// The canopy story's third panel: the camera dollies in while the heroine drifts across
// the sky, showing and fading again.
#include "Game/scenes/cutscenes/icutsceneframe.h"

class CanopyFrame3 : public ICutsceneFrame {
public:
    void Update(float seconds) override;
    void Load(float newStart, float newEnd) override;
};
