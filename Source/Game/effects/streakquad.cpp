/*
 * The quad is rebuilt from two unit vectors, one along the motion and one across it, scaled by the
 * half sizes and added to the sprite's position.
 */
#include "Game/effects/streakquad.h"

#include "Engine/particle.h"
#include "Engine/sprite.h"
#include "Game/effects/effecthelpers.h"

void WriteStreakQuad(const Particle& particle, Sprite& sprite, float halfLength, float halfWidth,
                     std::int32_t lastPass)
{
    Vector3 centre;
    sprite.GetPosition(&centre);
    Vector3 along = Normalized(particle.DrawnPosition() - particle.lastPosition);
    // A particle that has not moved since its last position gives no direction, so its velocity
    // stands in.
    if (Length(along) == 0)
        along = Normalized(particle.motion.velocity);
    // The viewer is taken to be at the origin, so the negated centre is the line of sight.
    const Vector3 across = Normalized(Cross(centre * -1.0f, along));
    for (std::int32_t pass = 0; pass <= lastPass; ++pass) {
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            SpriteVertex vertex;
            // The vertex is read first so that its colour and texture coordinates survive the
            // write.
            sprite.GetVertex(pass, corner, &vertex);
            // Odd corners lie at the forward end, and corners 0 and 1 on the positive side of
            // across.
            const Vector3 point = centre + along * (corner % 2 == 1 ? halfLength : -halfLength)
                + across * (corner < 2 ? halfWidth : -halfWidth);
            vertex.x = point.x;
            vertex.y = point.y;
            vertex.z = point.z;
            sprite.SetVertex(pass, corner, vertex);
        }
    }
}
