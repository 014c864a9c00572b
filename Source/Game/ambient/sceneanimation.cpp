/*
 * Advances a frame index and two blend weights, a for the current frame and b for the next. In
 * step mode the state stays holding, and the time by which the pause is overdue drives the
 * cross-fade; in sweep mode a separate state maps clock onto the whole frame range. Each finished
 * move draws a new random pause. Setup or SetupSweep must run first, as Update and Render do
 * nothing while the state is idle.
 */
#include "Game/ambient/sceneanimation.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

// The image must not be null: its frameCount is read here.
void SceneAnimation::SetUpSprite(const ImageInfo* image, float x, float y)
{
    sprite.ResetDefaults();
    sprite.SetImageInfo(image);
    sprite.SetAnchor(0, 0);
    sprite.SetPosition(x, y, 0);
    sprite.SetFrame(0);
    sprite.SetAlpha(0, 1);
    sprite.SetRotation(0);
    sprite.SetScale(1, 1);
    frameCount = image->frameCount;
    currentFrame = 0;
    clock = 0;
    state = holding;
}

void SceneAnimation::Setup(const ImageInfo* image, float x, float y, const Vector2* pause, float newMoveDuration)
{
    SetUpSprite(image, x, y);
    pauseRange = *pause;
    moveDuration = newMoveDuration;
    mode = stepMode;
    pauseTimer = pauseRange.x;
}

void SceneAnimation::SetupSweep(const ImageInfo* image, float x, float y, const Vector2* pause,
                                const Vector2* sweepDuration)
{
    SetUpSprite(image, x, y);
    pauseRange = *pause;
    sweepRange = *sweepDuration;
    moveDuration = 0;
    mode = sweepMode;
    pauseTimer = DrawPause();
}

float SceneAnimation::DrawPause() const { return globalRng.RandomFloat(pauseRange.x, pauseRange.y); }

std::int32_t SceneAnimation::NextFrame(std::int32_t frame) const { return frame + 1 < frameCount ? frame + 1 : 0; }

void SceneAnimation::Update(float seconds)
{
    if (state < 0)
        return;
    pauseTimer -= seconds;
    clock += seconds;
    float a = 1;
    float b = 0;
    if (state == holding && pauseTimer <= 0) {
        if (mode == sweepMode) {
            clock = 0;
            state = sweeping;
            currentFrame = 0;
            moveDuration = globalRng.RandomFloat(sweepRange.x, sweepRange.y);
        } else {
            // With a moveDuration of 0.1 s and a pause overdue by 0.04 s, b is 0.4 and a is 0.6.
            const float overdue = -pauseTimer;
            b = std::min(1.0f, overdue / moveDuration);
            a = 1 - b;
            if (overdue >= moveDuration) {
                a = 1;
                b = 0;
                pauseTimer = DrawPause();
                currentFrame = NextFrame(currentFrame);
            }
        }
    }
    if (state == sweeping && clock > 0) {
        // With 8 frames in 2 s, a clock of 0.55 s gives 2.2: frame 2, with b at 0.2 for frame 3.
        const float f = std::min(1.0f, clock / moveDuration) * static_cast<float>(frameCount);
        const float whole = std::floor(f);
        currentFrame = static_cast<std::int32_t>(whole);
        b = f - whole;
        a = 1 - b;
        // At the end f equals frameCount, one past the last frame, so the index goes back to 0
        // before the sprite gets it.
        if (clock >= moveDuration) {
            state = holding;
            currentFrame = 0;
            a = 1;
            b = 0;
            pauseTimer = DrawPause();
        }
    }
    sprite.SelectInstance(0);
    sprite.SetAlpha(0, a);
    sprite.SetFrame(currentFrame);
    sprite.Commit();
    sprite.SelectInstance(1);
    sprite.SetAlpha(0, EaseOut(b));
    sprite.SetFrame(NextFrame(currentFrame));
    sprite.Commit();
}

void SceneAnimation::Render()
{
    if (state < 0)
        return;
    for (std::int32_t i = 0; i < 2; ++i) {
        sprite.SelectInstance(i);
        sprite.Render();
    }
}

void SceneAnimation::Stop()
{
    state = idle;
    clock = 0;
}
