#pragma once
// The conclusion, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneConclude : public PlaceholderScene {
public:
    SceneConclude() : PlaceholderScene("SceneConclude") {}
};
