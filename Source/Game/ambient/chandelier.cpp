/*
 * Swings an image on a rope and carries its candles and lamps along. Setup has to come first,
 * because it empties both pools; AddCandle and AddLamp then create their lights at the origin, and
 * the next Update puts them in place. Update simulates the pendulum, finds the rope's tip from the
 * swing angle, places the lights relative to that tip and finally poses the image.
 */
#include "Game/ambient/chandelier.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/rngtwister.h"

#include <cmath>

void Chandelier::Setup(ITexture* texture, float newPivotX, float newPivotY, float newX, float newY, float newLength,
                       float maxSwingSpeed)
{
    // Stopping before the texture test means that a failed set-up also ends whatever was swinging
    // before.
    Stop();
    if (!texture)
        return;
    candles.Clear();
    lamps.Clear();
    pivotX = newPivotX;
    pivotY = newPivotY;
    sprite.ResetDefaults();
    SetWholeImage(sprite, texture);
    // The anchor is a fraction of the frame: a pivot 64 pixels into a frame 256 wide gives 0.25.
    sprite.SetAnchor(pivotX / static_cast<float>(sprite.image.frameWidth),
                     pivotY / static_cast<float>(sprite.image.frameHeight));
    clickRect.Set(-1, -1, 0, 0);
    x = newX;
    y = newY;
    gravity = 200;
    length = newLength;
    swingSpeed = globalRng.NextFloat() < 0.5f ? -maxSwingSpeed : maxSwingSpeed;
    swingAngle = 0;
    accumulator = 0;
    swingSpeedCap = std::fabs(maxSwingSpeed);
    shear = false;
    scale = 1;
    alpha = 1;
    state = 0;
    clock = 0;
    // Runs after the pendulum's values are set, so that the swing has settled into its motion
    // before the first frame.
    Simulate(setupSwingSeconds);
}

void Chandelier::AddCandle(float offsetX, float offsetY, float candleScale)
{
    ChandelierCandle* candle = candles.Add();
    candle->offsetX = offsetX;
    candle->offsetY = offsetY;
    candle->alphaFactor = 1;
    candle->scale = candleScale;
    candle->flame.Setup(0, 0, candleScale, 0);
}

void Chandelier::AddLamp(float offsetX, float offsetY, float sizeFactor, float alphaFactor, float third,
                         std::int32_t fourth)
{
    ChandelierLamp* lamp = lamps.Add();
    lamp->offsetX = offsetX;
    lamp->offsetY = offsetY;
    lamp->sizeFactor = sizeFactor;
    lamp->alphaFactor = alphaFactor;
    lamp->glow.Setup(0, 0, lampDiameter * sizeFactor, alphaFactor, sizeFactor, static_cast<std::int32_t>(third),
                     static_cast<std::uint32_t>(fourth));
    lamp->glow.SetVisible(true);
}

// Turns an offset by the swing angle about the tip. For the offset (0, 10) at scale 1, angle zero
// gives a point 10 below the tip and a quarter turn gives one 10 to its right. With shear the
// point keeps its vertical offset and shifts only sideways.
Vector2 Chandelier::Place(float offsetX, float offsetY, float tipX, float tipY) const
{
    const float c = std::cos(swingAngle);
    const float s = std::sin(swingAngle);
    const float turnedX = offsetX * c + offsetY * s;
    const float turnedY = shear ? offsetY : offsetY * c - offsetX * s;
    return {tipX + scale * turnedX, tipY + scale * turnedY};
}

void Chandelier::Update(float seconds)
{
    if (state < 0)
        return;
    Simulate(seconds);
    // The angle is measured from straight down, so at zero the tip hangs exactly length * scale
    // below the suspension point.
    const float tipX = x + length * scale * std::sin(swingAngle);
    const float tipY = y + length * scale * std::cos(swingAngle);

    for (std::int32_t i = 0; i < candles.count; ++i) {
        ChandelierCandle& candle = candles[i];
        const Vector2 at = Place(candle.offsetX, candle.offsetY, tipX, tipY);
        candle.flame.SetPosition(at.x, at.y);
        // The scale has to be written before BuildCurves, which reads it for the particle size.
        candle.flame.scale = candle.scale * scale;
        candle.flame.BuildCurves();
        candle.flame.alpha = candle.alphaFactor * alpha;
        candle.flame.Update(seconds);
    }
    for (std::int32_t i = 0; i < lamps.count; ++i) {
        ChandelierLamp& lamp = lamps[i];
        const Vector2 at = Place(lamp.offsetX, lamp.offsetY, tipX, tipY);
        lamp.glow.emitter.SetGroupOffset(LampGlow::glowGroup, at.x, at.y, 0);
        const float size = lamp.sizeFactor * scale;
        lamp.glow.glow.SetSize(0.45f * size, 0.5f * size);
        lamp.glow.alpha = lamp.alphaFactor * alpha;
        lamp.glow.Update(seconds);
    }
    UpdateImage(tipX, tipY);
}

void Chandelier::UpdateImage(float tipX, float tipY)
{
    sprite.SetAlpha(0, alpha);
    sprite.SetScale(scale, scale);
    if (!shear) {
        sprite.SetPosition(tipX, tipY, 0);
        sprite.SetRotation(swingAngle);
        sprite.Commit();
        return;
    }
    // A sheared image is placed upright, as if hanging at rest, and the lean is then added to its
    // corners.
    sprite.SetPosition(x, y + length * scale, 0);
    sprite.SetRotation(0);
    sprite.Commit();
    const float lean = std::sin(swingAngle);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        sprite.GetVertex(0, corner, &vertex);
        // The shift grows with the distance below the suspension point: with a sine of 0.5, a
        // corner 100 below it moves 50 sideways. At the rope's tip this equals the sideways shift
        // of tipX.
        vertex.x += (vertex.y - y) * lean;
        sprite.SetVertex(0, corner, vertex);
    }
}

void Chandelier::Render()
{
    if (state < 0)
        return;
    sprite.Render();
    for (std::int32_t i = 0; i < candles.count; ++i)
        candles[i].flame.Render();
    // A hidden lamp is still updated, so it is in the right place when shown again.
    for (std::int32_t i = 0; i < lamps.count; ++i)
        if (lamps[i].glow.IsVisible())
            lamps[i].glow.Render();
}

void Chandelier::Stop()
{
    state = -1;
    clock = 0;
    candles.Clear();
}
