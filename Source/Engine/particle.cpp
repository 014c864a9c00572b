/*
 * Snapshots a particle for drawing; the position written is the base plus three offsets, so it
 * cannot stand in for the base.
 */
#include "Engine/particle.h"

void Particle::FillRenderParams(ParticleRenderParams* out) const
{
    out->flipX = flipX;
    out->flipY = flipY;
    out->colour = colour;
    out->position = DrawnPosition();
    out->alpha = alpha;
    out->phase = phase;
    out->glowAlpha = glowAlpha;
    out->rotX = rotX;
    out->rotY = rotY;
    out->rotZ = rotZ;
    out->size = size;
    out->age = age;
    out->life = life;
    out->group = group;
}
