#pragma once
// The rooftop battle's records: an orb that flies into the wall around the enchantress,
// with its symbol and glow, and one symbol of her spell shown at the top of the screen.
#include "Engine/sprite.h"
#include "Game/battles/orbsymbol.h"
#include "Game/battles/spellsymbol.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

// Where an orb stands about the enchantress: on a level circle at a height.
struct OrbPlace {
    float radius = 0;
    float height = 0;
    float angle = 0; // radians
};

struct EnchantressBattleItemA {
    static constexpr std::int32_t stateOut = -1;
    static constexpr std::int32_t stateArriving = 0;
    static constexpr std::int32_t stateLeaving = 2;
    static constexpr std::int32_t stateStriking = 3;
    static constexpr std::int32_t stateDismissed = 7;
    static constexpr std::int32_t stateFinished = 99;

    Sprite baseSprite; // never drawn
    Sprite symbolSprite;
    OrbSymbol orb;
    OrbPlace target;
    OrbPlace current;
    float alpha = 0;
    float scale = 0;
    std::int32_t symbol = 0; // frame of the symbol sheet
    bool isSpell = false;
    bool hit = false;
    std::int32_t state = stateOut;
    float timer = 0;

    bool Idle() const { return state == stateFinished || state < 0; }
};

struct EnchantressBattleItemB {
    SpellSymbol glow;
    Sprite symbolSprite;
    Vector3 target;
    Vector3 current;
    float alpha = 0;
    std::int32_t symbol = 0;
    std::int32_t state = -1; // 0 appearing and shown, 1 fading
    float timer = 0;
};
