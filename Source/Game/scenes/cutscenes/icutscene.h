#pragma once
// What the cutscene scene plays: an effect that also takes the frame's input and tells
// when its picture has gone to black, so that the scene can move on under it.
#include "Engine/ieffect.h"

class ICutscene : public IEffect {
public:
    ~ICutscene() override = default;
    virtual void HandleInput() = 0;
    virtual bool IsEnding() = 0;
};
