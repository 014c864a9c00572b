#pragma once
// The lilac highlight of a zone that opens a minigame.
#include "Game/effects/glowzonehl.h"

inline constexpr GlowZoneLook minigameLook{{0xFFCAA0FF, 0xFFFCA0FF}, 0.1f, {0xFFCAA0FF, 0xFFFCA0FF}, 0.1f};

class MinigameHL : public GlowZoneHL {
public:
    MinigameHL() : GlowZoneHL(minigameLook) {}
};
