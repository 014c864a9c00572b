#pragma once
// One part of the tin robot dog: its loose picture that the player drags, the fixed
// picture of the assembled part, the mask the loose picture is picked by, where it lies
// and where it belongs.
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class MaskResource;

class RobotDogPartsPuzzleItem {
public:
    static constexpr std::int32_t appearing = 0;
    static constexpr std::int32_t loose = 1;
    static constexpr std::int32_t fixed = 3;
    static constexpr std::int32_t fadingOut = 4;

    Sprite looseSprite;               // "puzzle.part%d"
    Sprite fixedSprite;               // "puzzle.fixed%d"
    MaskResource* mask = nullptr;     // "puzzle.mask.part%d"; null: never picked
    Vector2 position;                 // top-left corner of the loose picture
    Vector2 target;                   // where that corner belongs
    std::int32_t state = appearing;
    float timer = 0;

    // The mask's alpha test, centred on the loose picture.
    bool HitTest(float x, float y) const;
    // The loose picture hidden, the fixed one shown.
    void ShowFixed();
};
