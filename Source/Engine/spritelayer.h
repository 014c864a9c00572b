#pragma once
// One instance of a shared sprite as a layer of its own, so that each copy the sprite
// draws can take its own place in a layer manager's depth order.
#include "Engine/renderlayer.h"

#include <cstdint>

class Sprite;

class SpriteLayer : public RenderLayer {
public:
    Sprite* sprite = nullptr; // not owned
    std::int32_t instance = -1; // -1: none

    // Selects the instance and renders the sprite; nothing without an instance.
    void Render() override;
};
