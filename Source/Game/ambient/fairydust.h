#pragma once
// Glittering motes drifting in depth on the currents of a fluid grid that pulses of
// swirls keep stirring; motes near a coloured light take its colour and glow fully.
// Idle under the low-detail option.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Game/effects/fluidgrid.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct DustMote {
    Vector3 position;
    float angles[3]; // two twinkles and the screen rotation
    float speeds[3];
    float life;
    float age; // negative while waiting to start
    float alpha;
    float size;
    std::int32_t frame;
    bool alive;
};

struct DustLight {
    Vector3 position; // world
    float radius;     // world units
    float intensity;
    std::uint32_t colour;
};

struct DustSwirl {
    Vector3 cell;
    float phases[3];
    float speeds[3];
    float amplitude;
};

class FairyDust : public IEffect {
public:
    static constexpr std::int32_t moteCount = 3000;
    static constexpr std::int32_t gridCells = 12;
    static constexpr float pulseSeconds = 0.03f;
    static constexpr float volumeDepth = 30000;

    Camera camera;
    FluidGrid grid;
    Vector3 volumeOrigin;
    Vector3 volumeSize;
    Vector3 gridScale; // cells per world unit
    std::int32_t state = -1;
    float clock = 0;
    float sourceTimer = 0;
    float stepTime = 0;
    float rate = 0; // motes per second
    float carry = 0;
    std::uint32_t baseColour = 0;
    float glowFactor = 1;
    MemObjPoolFixed<DustMote> motes;
    MemObjPoolFixed<DustLight> lights;
    MemObjPoolFixed<DustSwirl> swirls;
    Sprite moteSprite;
    std::int32_t drawnCount = 0;

    // Builds and pre-runs the dust; under the low-detail option it stays idle.
    void Setup(float newRate, std::uint32_t colour);
    // A light at the screen point, at that fraction of the volume's depth; the radius is
    // in screen pixels at that depth.
    void AddLight(float screenX, float screenY, float depthFraction, float radius, float intensity,
                  std::uint32_t colour);
    // Nothing when every mote is alive.
    void Spawn(float delay);
    void StepMote(float dt, DustMote& mote);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void Pulse(float dt);
    void SpawnOwed(float dt);
    void StepAlive(float dt);
    void BuildInstances();
    // The glow and colour the lights give a mote.
    float LightMote(const Vector3& position, std::uint32_t& colour) const;
};
