#pragma once
// An outline or halo around a picture: copies of a sprite drawn on a small circle about
// its place, in one colour and alpha. The owner lays it out every frame it changes it.
#include "Engine/renderlayer.h"
#include "Engine/sprite.h"

#include <cstdint>

class SpriteOutline : public RenderLayer {
public:
    Sprite sprite; // one instance per copy
    float radius = 0;
    float centreX = 0;
    float centreY = 0;
    std::int32_t copies = 0;

    // The source's picture and settings, four copies, invisible until SetAlpha.
    void Setup(const Sprite* source, float newRadius, std::uint32_t colour, std::int32_t preset);
    void SetColour(std::uint32_t colour) { sprite.SetColor(colour); }
    void SetAlpha(float alpha) { sprite.SetAlpha(0, alpha); }
    float GetAlpha() const { return sprite.GetAlpha(0); }
    void SetCentre(float x, float y);
    void SetScale(float sx, float sy) { sprite.SetScale(sx, sy); }
    // Places and writes the copies: copy i lies one radius away at i x 2 pi / copies,
    // counter-clockwise from the right.
    void Layout();
    void Render() override;
};
