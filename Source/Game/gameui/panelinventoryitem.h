#pragma once
// A decorative crank of the inventory bar: the handle and two gears that turn while the
// bar rises, falls or scrolls. Positions are relative to the bar.
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

class PanelInventoryItem {
public:
    Sprite handle;
    Sprite gearA;
    Sprite gearB;
    Vector2 crankPosition;
    Vector2 gearAPosition;
    Vector2 gearBPosition;
    float speed = 0;
    float smoothSpeed = 0;

    PanelInventoryItem() = default;
    PanelInventoryItem(const PanelInventoryItem&) = delete;
    PanelInventoryItem& operator=(const PanelInventoryItem&) = delete;
};
