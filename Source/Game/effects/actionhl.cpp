#include "Game/effects/actionhl.h"

#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"

#include <algorithm>

void ActionHL::EndFrame()
{
    updatedLastFrame = updatedThisFrame;
    updatedThisFrame = 0;
}

void ActionHL::Begin(const FRect& rect, float fadeSeconds)
{
    zone = rect;
    fadeTime = fadeSeconds;
    clock = 0;
    state = 0;
}

void ActionHL::SetRect(const FRect& rect, float fadeSeconds)
{
    Begin(rect, fadeSeconds);
}

void ActionHL::SetImage(MaskResource* mask, float x, float y, float scale, float fadeSeconds)
{
    FRect rect{x, y, 0, 0};
    if (mask)
        rect.Set(x + (static_cast<float>(mask->left) - mask->halfWidth) * scale,
                 y + (static_cast<float>(mask->top) - mask->halfHeight) * scale,
                 static_cast<float>(mask->width) * scale, static_cast<float>(mask->height) * scale);
    Begin(rect, fadeSeconds);
}

void ActionHL::SetOffset(const float origin[2])
{
    offsetX = origin[0];
    offsetY = origin[1];
}

float ActionHL::DrawWait() const
{
    return quickSparkle ? globalRng.RandomFloat(quickWaitMin, quickWaitMax)
                        : globalRng.RandomFloat(slowWaitMin, slowWaitMax);
}

void ActionHL::StartIdleSparkle(bool quick)
{
    quickSparkle = quick;
    sparkleArmed = true;
    sparkleClock = -DrawWait();
}

float ActionHL::GetFade() const
{
    return fadeTime > 0 ? std::min(clock / fadeTime, 1.0f) : 1.0f;
}

void ActionHL::Update(float seconds)
{
    ++updatedThisFrame;
    if (state < 0)
        return;
    clock += seconds;
    if (sparkleArmed) {
        sparkleClock += seconds;
        if (sparkleClock >= 0) {
            ++sparkleCount;
            sparkleClock = -DrawWait();
        }
    }
    // The box's quad is written here, while the frame's vertex buffers are open.
    box.SetImageRect(nullptr, 0, 0, zone.width, zone.height);
    box.SetPosition(zone.x + offsetX, zone.y + offsetY, 0);
    box.SetAlpha(0, boxAlpha * GetFade());
    box.Commit();
}

void ActionHL::Stop()
{
    state = -1;
    clock = 0;
    sparkleArmed = false;
    sparkleClock = 0;
}

void ActionHL::Render()
{
    if (state >= 0)
        box.Render();
}
