/*
 * Throws short bursts of star sparkles over a zone. A zone setter stops the highlight, restores
 * the default timing and arms it only once its zone is usable. Update then advances a clock in
 * fixed steps, and the sparkles that fall due are taken from the pool and handed to the manager,
 * which ages and draws them. Two static counts, turned over by EndFrame, stretch the waits of idle
 * sparkles according to how many highlights are running.
 */
#include "Game/effects/actionhl.h"

#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/scenebuilder.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"

namespace {

constexpr std::int32_t imagePixelThreshold = 200;
constexpr std::int32_t shapePixelThreshold = 5;
constexpr std::int32_t hardestDifficulty = 2; // draws no sparkles

} // namespace

// Waits use the finished count of the previous frame, because updatedThisFrame still grows while
// one highlight after another is updated.
void ActionHL::EndFrame()
{
    updatedLastFrame = updatedThisFrame;
    updatedThisFrame = 0;
}

void ActionHL::ResetFrameCounts() { updatedThisFrame = updatedLastFrame = 0; }

void ActionHL::Begin(float delay)
{
    Stop();
    rate = 3;
    mode = modeZone;
    clock = -delay;
    stepTime = 0;
    cycleTimer = 1;
    waitMin = 2.5f;
    waitMax = 3.5f;
    offsetX = offsetY = 0;
    sparkleSize = 0.5f;
    sparkleLife = 1.7f;
}

void ActionHL::Arm(float x, float y)
{
    baseX = x;
    baseY = y;
    // The manager was given pointers to the pool's sparkles, so it is emptied before the pool is
    // made anew.
    sparkleManager.ClearAll();
    sparkles.Create(poolSize, 0);
    state = 0;
}

void ActionHL::SetRect(const FRect& rect, float delay)
{
    Begin(delay);
    zone.SetCenter(0, 0, 0);
    zone.SetRectangle(rect.width, rect.height, true);
    Arm(rect.x, rect.y);
}

void ActionHL::SetImage(MaskResource* mask, float x, float y, float scale, float delay)
{
    Begin(delay);
    // Begin has already stopped the highlight, so returning here leaves it idle.
    if (!mask || !SetZonePixels(zone, *mask, imagePixelThreshold))
        return;
    zone.SetCenter(0, 0, 0);
    zone.SetScale(scale);
    Arm(x, y);
}

void ActionHL::SetShape(SceneBuilder* builder, const SceneObject* object, float delay)
{
    Begin(delay);
    SceneImage* image = FindShapeImage(*builder, *object);
    if (!image || !SetZonePixels(zone, *image->backgroundMask, shapePixelThreshold))
        return;
    zone.SetCenter(0, 0, 0);
    zone.SetScale(object->scaleW);
    Arm(object->x, object->y);
}

void ActionHL::StartIdleSparkle(bool quick)
{
    rate = 1;
    mode = modeIdleSparkle;
    cycleTimer = 1;
    stepTime = 0;
    sparkleSize = 0.72f;
    sparkleLife = 2.2f;
    waitMin = quick ? 3.0f : 5.0f;
    waitMax = quick ? 5.0f : 9.0f;
    clock = quick ? -globalRng.RandomFloat(2, 4) : -globalRng.RandomFloat(5, 9);
}

void ActionHL::SetOffset(const float origin[2])
{
    offsetX = origin[0];
    offsetY = origin[1];
}

void ActionHL::Update(float seconds)
{
    if (state < 0)
        return;
    ++updatedThisFrame;
    const float h = FixedStepLength(seconds);
    stepTime += seconds;
    while (stepTime >= h) {
        stepTime -= h;
        Step(h);
    }
    sparkleManager.Update(seconds);
}

void ActionHL::Step(float h)
{
    clock += h;
    if (clock < 0)
        return;
    // At rate 3 a sparkle falls due each time clock reaches 1/3; taking off only n / rate carries
    // the remainder into the next step.
    const auto n = static_cast<std::int32_t>(clock * rate);
    if (n > 0)
        clock -= static_cast<float>(n) / rate;
    cycleTimer -= h;
    // n was taken before the new wait is set, so sparkles due in this last step still fire. With
    // four highlights updated, an idle wait of 6 s becomes 24 s.
    if (cycleTimer <= 0) {
        cycleTimer = 1.01f + 0.09f * globalRng.NextFloat();
        const float wait = globalRng.RandomFloat(waitMin, waitMax);
        clock = -(mode == modeIdleSparkle ? wait * static_cast<float>(updatedLastFrame) : wait);
    }
    for (std::int32_t i = 0; i < n; ++i)
        FireSparkle(i, n, h);
}

void ActionHL::FireSparkle(std::int32_t i, std::int32_t n, float h)
{
    ActionSparkle* sparkle = sparkles.Acquire();
    if (!sparkle)
        return;
    float x, y, z;
    zone.Generate(x, y, z);
    const float size = sparkleSize * (0.9f + 0.2f * globalRng.NextFloat());
    sparkle->Start(x + baseX + offsetX, y + baseY + offsetY, size, sparkleLife,
                   static_cast<float>(i) * h / static_cast<float>(n));
    sparkleManager.Add(sparkle);
}

void ActionHL::Render()
{
    // Only the drawing is withheld; Update keeps the sparkles ageing.
    if (state >= 0 && !IsInputBlocked() && GetCurrentProfile()->GetDifficulty() < hardestDifficulty)
        sparkleManager.Render();
}
