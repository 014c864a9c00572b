#pragma once
// One picture about a point of the screen (a dark card with a soft hole, say) and four
// rectangles of its colour and alpha that fill the rest of the screen around it, so the
// screen is darkened everywhere but through the window.
#include "Engine/renderlayer.h"
#include "Engine/sprite.h"

#include <cstdint>

class IResource;

class ViewPort : public RenderLayer {
public:
    static constexpr std::int32_t frameCount = 4;

    Sprite image;
    Sprite frames[frameCount]; // above, right, below, left of the picture
    float centreX = 0;
    float centreY = 0;

    // The whole picture in black at (0, 0), the frames hidden.
    void Setup(IResource* picture);
    void SetColour(std::uint32_t colour);
    void SetPosition(float x, float y);
    void SetScale(float s) { image.SetScale(s, s); }
    // Lays out and writes the picture and the frames; every frame, after the setters.
    void UpdateFrame();
    void Render() override;

private:
    void PlaceFrame(Sprite& frame, float x, float y, float width, float height, std::uint32_t colour);
};
