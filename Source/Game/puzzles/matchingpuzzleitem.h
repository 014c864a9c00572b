#pragma once
// One object of the matching board: its picture, its shadow, the mask it is clicked on,
// where it lies, its kind and whether it is the wanted one.
#include "Engine/sprite.h"
#include "Strevan/Resources/maskresource.h"

#include <cstdint>

class MatchingPuzzleItem {
public:
    static constexpr std::int32_t present = 0;
    static constexpr std::int32_t vanishing = 1; // matched
    static constexpr std::int32_t fading = 2;

    Sprite sprite;
    Sprite shadow;
    MaskResource mask{nullptr};
    float anchorX = 0;
    float anchorY = 0;
    float x = 0; // of the anchor
    float y = 0;
    std::int32_t kind = 0; // the frame
    std::int32_t state = present;
    float timer = 0;
    std::uint8_t wanted = 0;
};
