#pragma once
// A hanging image (chandelier, lantern) that swings on its rope as a pendulum and carries
// candle flames and lamp glows that follow the swing. Its owner may push it (swingSpeed),
// change its gravity or make the image lean like hanging cloth instead of turning
// (shear). Pooled: Setup may be repeated and rebuilds everything.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Game/ambient/candleflame.h"
#include "Game/ambient/lampglow.h"
#include "Game/ambient/pendulum.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class ITexture;

struct ChandelierCandle {
    CandleFlame flame;
    float offsetX = 0; // image pixels from the hanging point
    float offsetY = 0;
    float alphaFactor = 1;
    float scale = 1;
};

struct ChandelierLamp {
    LampGlow glow;
    float offsetX = 0;
    float offsetY = 0;
    float alphaFactor = 1;
    float sizeFactor = 1;
};

class Chandelier : public IEffect, public Pendulum {
public:
    static constexpr float setupSwingSeconds = 10;
    static constexpr float lampDiameter = 32; // times the size factor

    MemObjPoolFixed<ChandelierCandle> candles;
    MemObjPoolFixed<ChandelierLamp> lamps;
    Sprite sprite;
    FRect clickRect;
    std::int32_t state = -1;
    float clock = 0;
    float x = 0; // suspension point, virtual pixels
    float y = 0;
    float pivotX = 0; // texture pixels of the image's hanging point
    float pivotY = 0;
    float scale = 1;
    float alpha = 1;
    bool shear = false;

    Chandelier() = default;

    // Stays idle without a texture. Starts in mid-swing, at maxSwingSpeed in a random
    // direction.
    void Setup(ITexture* texture, float newPivotX, float newPivotY, float newX, float newY, float newLength,
               float maxSwingSpeed);
    void SetClickRect(const FRect* rect) { clickRect = *rect; }
    void AddCandle(float offsetX, float offsetY, float candleScale);
    // The lamp glows with a particle count of third and the colour fourth (ARGB).
    void AddLamp(float offsetX, float offsetY, float sizeFactor, float alphaFactor, float third, std::int32_t fourth);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    // The candles go; the lamps stay until the next set-up.
    void Stop() override;

private:
    // Where a point of the image at that offset from the hanging point is now.
    Vector2 Place(float offsetX, float offsetY, float tipX, float tipY) const;
    void UpdateImage(float tipX, float tipY);
};
