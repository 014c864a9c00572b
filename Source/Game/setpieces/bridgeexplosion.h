#pragma once
// The cold pass's bridge and its debris. Idle for now.
#include "Game/setpieces/navsetpiece.h"

class UIPanel;

class BridgeExplosion : public NavSetPiece {
public:
    UIPanel* hud = nullptr; // not owned

    void Setup(UIPanel* panel)
    {
        NoteSetup();
        hud = panel;
    }
};
