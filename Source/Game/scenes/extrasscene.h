#pragma once
// The extras screen, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class ExtrasScene : public PlaceholderScene {
public:
    ExtrasScene() : PlaceholderScene("ExtrasScene") {}
};
