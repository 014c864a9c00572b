#pragma once
// A rotating barrier of the enchantress battles: a ring of textured segments standing
// about a centre, whose texture scrolls around the ring and whose edges ripple. The ring
// fades where it is seen edge-on; its additive glow shows only on the side facing the eye.
// The segments are drawn by the owner's layer manager.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ITexture;
class LayerManager;

class ForceField : public IEffect {
public:
    LayerManager* layers = nullptr; // holds the segments; not owned, null when stopped
    MemObjPoolFixed<Sprite> segments;
    Camera camera; // only the eye point of its view is read
    Vector3 centre;
    std::int32_t state = -1;
    float timer = 0;
    float phase = 0; // seconds of scroll and ripple
    float alpha = 1;
    float radius = 6000;
    float height = 2000;
    float scrollSpeed = 0;   // texture turns per second
    float stripeRepeats = 1; // texture repeats around the ring
    std::int32_t rippleCount = 4;
    float rippleSpeed = 0; // radians per second
    float rippleAmplitude = 0.07f; // fraction of the radius

    ForceField();
    ~ForceField() override;
    ForceField(const ForceField&) = delete;
    ForceField& operator=(const ForceField&) = delete;

    void Setup(ITexture* texture, std::int32_t repeats, std::int32_t segmentCount, float speed,
               LayerManager* owner);

    void Render() override {}
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void ShadeCorners(Sprite& segment, float theta, float half, float u0, float u1);
};
