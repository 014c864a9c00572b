/*
 * Helpers that get a highlight its zone: one accepts a scene object's image only if both texture
 * and mask are present, the other hands a mask's pixels to a position generator.
 */
#include "Game/effects/izonehl.h"

#include "Engine/positiongenerator.h"
#include "Game/core/scenebuilder.h"
#include "Strevan/Resources/maskresource.h"

SceneImage* FindShapeImage(SceneBuilder& builder, const SceneObject& object)
{
    SceneImage* image = builder.GetImage(object.imageId);
    return image->backgroundImage && image->backgroundMask ? image : nullptr;
}

bool SetZonePixels(PositionGenerator& zone, const MaskResource& mask, std::int32_t threshold)
{
    MemPodPool<std::int32_t> pixels;
    const std::int32_t rowWidth = mask.CollectPixels(threshold, pixels);
    if (pixels.count == 0)
        return false;
    zone.SetPixelList(pixels.data, pixels.count, rowWidth);
    return true;
}
