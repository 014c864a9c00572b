#pragma once
// The frame of a zoom window: a darkened backdrop over the screen, four edges, four
// corners and a close button centred on the bottom edge, all at the window's alpha.
#include "Engine/renderlayer.h"
#include "Engine/sprite.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class ZoomBorder : public RenderLayer {
public:
    static constexpr std::int32_t notSetUp = -1;
    static constexpr std::int32_t closed = 0;
    static constexpr std::int32_t open = 1;
    static constexpr float backdropAlpha = 0.85f;

    std::int32_t state = notSetUp;
    float alpha = 0;
    FRect window;
    Sprite backdrop;
    Sprite edge;   // four instances: top, right, bottom, left
    Sprite corner; // four instances: top left, top right, bottom right, bottom left
    ButtonView closeButton;

    void Setup(const FRect& windowRect);
    // Places every part at the border's alpha.
    void Update(float seconds);
    // Edges, corners, then the close button; the backdrop is drawn by the owner.
    void Render() override;
};
