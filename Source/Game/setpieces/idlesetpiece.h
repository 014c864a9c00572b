#pragma once
// A story set piece whose own behaviour is not written yet: it stays idle, so a set-up
// leaves nothing to show and the effect managers drop it at their next update.
#include "Game/setpieces/ambientsetpiece.h"

class IdleSetPiece : public AmbientSetPiece {
public:
    void Render() override {}
    void Update(float) override {}
};
