/*
 * Stores a mask's position, scale, angle and mirroring, and applies them when a point is sampled.
 * The setters only store values, so a change takes effect at the next SampleAt.
 */
#include "Strevan/Resources/maskplacement.h"

#include "Strevan/Resources/maskresource.h"

void MaskPlacement::Init(MaskResource* newMask, float newX, float newY, float newScaleW, float newScaleH,
                         float newAngle, bool newMirrored)
{
    mask = newMask;
    SetPosition(newX, newY);
    SetScale(newScaleW, newScaleH);
    angle = newAngle;
    mirrored = newMirrored;
}

void MaskPlacement::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void MaskPlacement::SetScale(float w, float h)
{
    scaleW = w;
    scaleH = h;
}

// Passes on GetAlphaAt's -1 unchanged, so callers must not treat every non-zero result as a hit.
std::int32_t MaskPlacement::SampleAt(std::int32_t px, std::int32_t py) const
{
    if (!mask)
        return 0;
    return mask->GetAlphaAt(static_cast<float>(px), static_cast<float>(py), x, y, scaleW, scaleH, angle, mirrored);
}
