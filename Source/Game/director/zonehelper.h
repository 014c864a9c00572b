#pragma once
// The hit zone of an interaction: an integer rectangle held by the game state, refined
// by the alpha of a mask laid over it, and shown from an origin (a zoom window's corner).
#include "Strevan/Common/rect.h"

struct HeldItem;
class MaskResource;

class ZoneHelper {
public:
    static constexpr int scanStep = 4; // pixels between the points an item overlap tries

    float originX = 0;
    float originY = 0;
    const Rect* rect = nullptr; // the game state's
    MaskResource* mask = nullptr;

    virtual ~ZoneHelper() = default;

    // mask: a mask resource name; empty or unknown leaves the zone without a mask.
    void Set(const Rect* zone, const char16_t* maskName);
    // A point on the screen.
    bool HitTest(float x, float y) const;
    // Whether the held item, its mask placed at the pointer, overlaps the zone.
    bool HitTestItem(const HeldItem& item) const;
    // The rectangle moved by the origin.
    FRect GetRect() const;
    // The box of the zone relative to the origin: the rectangle, or the mask's opaque
    // pixels laid at the rectangle.
    FRect GetBox() const;

private:
    // Where the mask's centre lies when its top-left corner sits at the rectangle.
    float MaskCentreX() const;
    float MaskCentreY() const;
    // A point relative to the origin.
    bool HitsLocal(float x, float y) const;
};
