#pragma once
// The Enchantress appearing in the cottage and in the bonus witch hut. Idle for now, so
// neither ever holds the scene's input.
#include "Game/setpieces/navsetpiece.h"

class UIPanel;

class EnchantressCottage : public NavSetPiece {
public:
    UIPanel* hud = nullptr; // not owned

    void Setup(UIPanel* panel)
    {
        NoteSetup();
        hud = panel;
    }
    bool IsRunning() const { return false; }
};

class EnchantressHut : public NavSetPiece {
public:
    UIPanel* hud = nullptr; // not owned

    void Setup(UIPanel* panel)
    {
        NoteSetup();
        hud = panel;
    }
    bool IsShowing() const { return false; }
};
