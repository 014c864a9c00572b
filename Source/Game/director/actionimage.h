#pragma once
// A decorative image of an action's scene, tied to one of its acts: it shows its start
// alpha (or its locked alpha) until the act's interaction is done, then fades to its
// target alpha.
#include "Engine/sprite.h"

#include <cstdint>

class ActionImage : public Sprite {
public:
    static constexpr std::int32_t fadeNew = 0;
    static constexpr std::int32_t fadeWaiting = 1;
    static constexpr std::int32_t fadeRunning = 2;
    static constexpr std::int32_t fadeSettled = 3;
    static constexpr float defaultFadeTime = 0.2f;

    std::int32_t fadeState = fadeNew;
    std::int32_t act = -1; // no act
    float imageX = 0;
    float imageY = 0;
    float imageZ = 0; // the layer depth
    float currentAlpha = 0;
    float startAlpha = 0;
    float targetAlpha = 1;
    float fadeTime = defaultFadeTime;
    float fadeDelay = 0; // counted down once the fade is due
    float lockedAlpha = 0;
};
