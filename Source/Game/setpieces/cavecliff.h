#pragma once
// The cliff's mountain, castle and zeppelin. Idle for now.
#include "Game/setpieces/navsetpiece.h"

class LayerManager;

class CaveCliff : public NavSetPiece {
public:
    LayerManager* layers = nullptr; // not owned: where the snowfall goes

    void Setup(LayerManager* sceneLayers)
    {
        NoteSetup();
        layers = sceneLayers;
    }
};
