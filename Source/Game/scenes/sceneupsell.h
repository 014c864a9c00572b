#pragma once
// The upsell screen, for now a placeholder.
#include "Game/scenes/placeholderscene.h"

class SceneUpsell : public PlaceholderScene {
public:
    SceneUpsell() : PlaceholderScene("SceneUpsell") {}
};
