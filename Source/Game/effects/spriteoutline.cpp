/*
 * One sprite holds every copy as an instance, so a colour or alpha set on it serves the whole
 * outline. After Setup the owner gives it an alpha and calls Layout, which commits the instances
 * that Render selects one by one.
 */
#include "Game/effects/spriteoutline.h"

#include <cmath>
#include <numbers>

void SpriteOutline::Setup(const Sprite* source, float newRadius, std::uint32_t colour, std::int32_t preset)
{
    sprite.CopyFrom(*source);
    radius = newRadius;
    copies = 4;
    sprite.SetBlend(0, preset);
    sprite.SetColor(colour);
    sprite.SetAlpha(0, 0);
    centreX = source->x;
    centreY = source->y;
}

void SpriteOutline::SetCentre(float x, float y)
{
    centreX = x;
    centreY = y;
    sprite.SetPosition(x, y, sprite.z);
}

void SpriteOutline::Layout()
{
    for (std::int32_t i = 0; i < copies; ++i) {
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(copies);
        sprite.SelectInstance(i);
        // The sine is subtracted because y grows downwards: with four copies, copy 1 has an angle
        // of 90 degrees and lies straight above the centre.
        sprite.SetPosition(centreX + radius * std::cos(angle), centreY - radius * std::sin(angle), 0);
        sprite.Commit();
    }
}

void SpriteOutline::Render()
{
    for (std::int32_t i = 0; i < copies; ++i) {
        sprite.SelectInstance(i);
        sprite.Render();
    }
}
