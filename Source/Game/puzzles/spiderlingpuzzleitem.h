#pragma once
// One spiderling of the shooting gallery: it drops in on its thread from above the
// screen, bobs and swings, and bursts when shot.
#include "Engine/sprite.h"
#include "Game/ambient/spiderpop.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class SpiderlingPuzzleItem {
public:
    static constexpr std::int32_t outOfRound = -1;
    static constexpr std::int32_t alive = 0;
    static constexpr std::int32_t hit = 1;
    static constexpr std::int32_t gone = 2;

    SpiderPop burst;
    Sprite body;
    Sprite legs;
    Sprite thread;
    Vector2 hangPoint; // the top end of its thread
    float restLength = 0;
    float bobSpeed = 0; // w1, rad/s
    float bobReach = 0; // a1, pixels
    float bobPhase = 0; // p1
    float swingSpeed = 0; // w2, rad/s
    float swingReach = 0; // a2, radians
    float swingPhase = 0; // p2
    std::int32_t state = outOfRound;
    float timer = 0; // negative while a start delay runs
    float scale = 0;
    float legPhase = 0;
    float legSpeed = 1;
    float legCountdown = 0;

    Vector3 BodyCentre() const { return {body.x, body.y, 0}; }
    // Bursts where it hangs.
    void Pop();
};
