#pragma once
// One item of the inventory bar: the game definition's item with its picture, mask,
// the pieces held and where its slot was last placed. The acquired-item announcement
// uses the same record (only its name, x and y are read).
#include "Strevan/Common/widestring.h"

#include <cstdint>

class ITexture;
class MaskResource;

struct PanelInventorySlot {
    WideString name;
    ITexture* image = nullptr;   // may be null
    MaskResource* mask = nullptr; // "mask.<name>"; may be null
    std::int32_t count = 0;      // 0 for evidence and element items
    std::int32_t maxCount = 0;
    std::int32_t slot = -1;      // in the game state's inventory; -1 not held
    float x = 0;                 // the slot centre last computed
    float y = 0;
    float scale = 1;
    float rotation = 0;
};
