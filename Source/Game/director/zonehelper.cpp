/*
 * Answers whether a point or a held item touches a zone. Screen coordinates first lose the origin,
 * then HitsLocal decides by the mask if there is one and by the rectangle otherwise. Set has to
 * supply a rectangle before any test, since even a masked zone takes its position from it.
 */
#include "Game/director/zonehelper.h"

#include "Game/director/helditem.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>

void ZoneHelper::Set(const Rect* zone, const char16_t* maskName)
{
    rect = zone;
    // A resource of another type also ends as null through the cast, and the whole rectangle then
    // counts as the zone.
    mask = maskName && maskName[0] ? dynamic_cast<MaskResource*>(ResourceLoader::Instance()->FindByWideName(maskName))
                                   : nullptr;
}

float ZoneHelper::MaskCentreX() const
{
    return static_cast<float>(rect->x) + (mask ? mask->halfWidth : 0.0f);
}

float ZoneHelper::MaskCentreY() const
{
    return static_cast<float>(rect->y) + (mask ? mask->halfHeight : 0.0f);
}

bool ZoneHelper::HitsLocal(float x, float y) const
{
    // With a mask, the rectangle's width and height play no part; only its corner places the mask.
    if (mask)
        return mask->HitTest(x, y, MaskCentreX(), MaskCentreY(), 1.0f, 0.0f);
    return rect->Contains(static_cast<int>(x), static_cast<int>(y));
}

bool ZoneHelper::HitTest(float x, float y) const
{
    return HitsLocal(x - originX, y - originY);
}

FRect ZoneHelper::GetRect() const
{
    return FRect{static_cast<float>(rect->x) + originX, static_cast<float>(rect->y) + originY,
                 static_cast<float>(rect->width), static_cast<float>(rect->height)};
}

FRect ZoneHelper::GetBox() const
{
    if (!mask)
        return FRect{static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->width),
                     static_cast<float>(rect->height)};
    return FRect{static_cast<float>(rect->x + mask->left), static_cast<float>(rect->y + mask->top),
                 static_cast<float>(mask->width), static_cast<float>(mask->height)};
}

bool ZoneHelper::HitTestItem(const HeldItem& item) const
{
    const float px = item.x - originX;
    const float py = item.y - originY;
    const MaskResource* itemMask = item.mask;
    // Without a mask the item counts as a single point at its position.
    if (!itemMask)
        return HitsLocal(px, py);
    const FRect zone = GetBox();
    // The item's mask is centred on the pointer: at px 100, with half width 32 and left 10, its
    // opaque box starts at 78.
    const float left = std::max(zone.x, px - itemMask->halfWidth + static_cast<float>(itemMask->left));
    const float top = std::max(zone.y, py - itemMask->halfHeight + static_cast<float>(itemMask->top));
    const float right = std::min(zone.x + zone.width, px - itemMask->halfWidth + static_cast<float>(itemMask->left + itemMask->width));
    const float bottom = std::min(zone.y + zone.height, py - itemMask->halfHeight + static_cast<float>(itemMask->top + itemMask->height));
    const float width = right - left;
    const float height = bottom - top;
    if (!(width > 0) || !(height > 0))
        return false;
    // Samples a grid over the shared box and needs one point where both shapes are hit. An overlap
    // lying wholly between the points, 4 pixels apart, goes unnoticed.
    for (float dy = 0; dy < height; dy += scanStep)
        for (float dx = 0; dx < width; dx += scanStep) {
            const float x = left + dx;
            const float y = top + dy;
            if (itemMask->HitTest(x, y, px, py, 1.0f, 0.0f) && HitsLocal(x, y))
                return true;
        }
    return false;
}
