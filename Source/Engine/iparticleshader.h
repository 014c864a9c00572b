#pragma once
// How the particles of one emitter group are born, move, change and look.
#include "Engine/particle.h"
#include "Strevan/Resources/imageinfo.h"

#include <cstdint>

class Sprite;

class IParticleShader {
public:
    virtual ~IParticleShader() = default;
    // The image every particle of the group is drawn with.
    virtual const ImageInfo* GetImage() = 0;
    // Render-state preset of pass 0 or 1; 0 switches the pass off.
    virtual std::int32_t GetBlend(std::int32_t pass) = 0;
    virtual float GetDefaultExtent() { return 400.0f; }
    // The sprite anchor of the particles.
    virtual float GetPivotX() { return 0.5f; }
    virtual float GetPivotY() { return 0.5f; }
    virtual void InitChild(const Particle* parent, Particle* child) = 0;
    virtual void InitParticle(Particle* p) = 0;
    // Ages and moves p (age stays <= life) and runs its child-emitter timers.
    virtual void UpdateParticle(Particle* p, float dt) = 0;
    virtual void GetRenderParams(const Particle* p, ParticleRenderParams* out) = 0;
    // Called once the particle's sprite instance is committed.
    virtual void OnVertices(Particle* p, Sprite* sprite) = 0;
};
