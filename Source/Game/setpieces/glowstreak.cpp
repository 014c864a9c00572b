/*
 * Draws a particle as a streak by passing half extents to WriteStreakQuad; a frame 64 wide at
 * scale 1 has half length 64.
 */
#include "Game/setpieces/glowstreak.h"

#include "Engine/sprite.h"
#include "Game/effects/streakquad.h"

void WriteGlowStreak(const Particle& particle, Sprite& sprite)
{
    const float halfLength = static_cast<float>(sprite.image.frameWidth) * sprite.scaleX;
    const float halfWidth = static_cast<float>(sprite.image.frameHeight) * 0.5f * sprite.scaleY;
    WriteStreakQuad(particle, sprite, halfLength, halfWidth, 0);
}
