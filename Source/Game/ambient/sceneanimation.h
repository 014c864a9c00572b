#pragma once
// A short frame animation painted into the scene: it holds a frame for a random pause,
// then cross-fades to the next (step mode) or sweeps through every frame back to the
// first (sweep mode). Instance 0 of the sprite draws the current frame, instance 1 the
// next one fading in. Pooled: a set-up may be repeated and rebuilds everything.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct ImageInfo;

class SceneAnimation : public IEffect {
public:
    enum Mode : std::int32_t { stepMode = 0, sweepMode = 2 };
    enum State : std::int32_t { idle = -1, holding = 0, sweeping = 1 };
    static constexpr float defaultMoveSeconds = 0.1f;

    Sprite sprite;
    std::int32_t mode = stepMode;
    std::int32_t state = idle;
    float clock = 0;
    float pauseTimer = 0;
    std::int32_t frameCount = 0;
    std::int32_t currentFrame = 0;
    float moveDuration = defaultMoveSeconds;
    Vector2 pauseRange;
    Vector2 sweepRange;

    SceneAnimation() = default;

    // Step mode: each move cross-fades to the next frame over moveDuration.
    void Setup(const ImageInfo* image, float x, float y, const Vector2* pause, float newMoveDuration);
    // Sweep mode: each sweep runs through all frames in a time drawn from sweepDuration.
    void SetupSweep(const ImageInfo* image, float x, float y, const Vector2* pause, const Vector2* sweepDuration);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpSprite(const ImageInfo* image, float x, float y);
    float DrawPause() const;
    std::int32_t NextFrame(std::int32_t frame) const;
};
