#pragma once
// The puzzle host scene, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class PuzzleScene : public PlaceholderScene {
public:
    PuzzleScene() : PlaceholderScene("PuzzleScene") {}
};
