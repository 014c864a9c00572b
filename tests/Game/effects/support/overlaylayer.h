#pragma once
// An owner's second drawing pass (an overlay drawn above other layers) as a layer of its
// own, so that a driver draws it after the effects as the owner's frame does.
#include "Engine/renderlayer.h"

#include <functional>
#include <utility>

class OverlayLayer : public RenderLayer {
public:
    explicit OverlayLayer(std::function<void()> draw) : draw_(std::move(draw)) {}
    void Render() override { draw_(); }

private:
    std::function<void()> draw_;
};
