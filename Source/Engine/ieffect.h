#pragma once
// A layer that runs in time. Effects keep an integer state: -1 idle (IsActive false),
// 0 and above running phases, 100 finished but kept (Render draws nothing, IsActive
// stays true until the effect is stopped). Stop sets the state to -1 and the effect's
// clock to 0.
#include "Engine/renderlayer.h"

class IEffect : public RenderLayer {
public:
    virtual bool IsActive() = 0;
    virtual void Update(float seconds) = 0;
    virtual void Stop() = 0;
};
