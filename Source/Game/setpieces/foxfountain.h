#pragma once
// The canopy's fox and the town square's fountain. Idle for now.
#include "Game/setpieces/navsetpiece.h"

class LayerManager;

class Fox : public NavSetPiece {
public:
    void Setup() { NoteSetup(); }
};

class Fountain : public NavSetPiece {
public:
    LayerManager* layers = nullptr; // not owned: where the statue and its figures go

    void Setup(LayerManager* sceneLayers)
    {
        NoteSetup();
        layers = sceneLayers;
    }
};
