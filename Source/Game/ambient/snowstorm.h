#pragma once
// Streaks of driven snow flying through camera space towards or past the viewer, in one
// of three patterns chosen by the location: pouring from a distant point (mode 0), blown
// out of the cave mouth (mode 1) or swept up the cliff (mode 2).
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct StormFlake {
    Vector3 position; // turned by the storm's camera when drawn (the identity after Setup)
    Vector3 velocity;
    float spin;
    float spinRate;
    float tilt; // about the horizontal axis, along the flight
    float swayRate;
    float swayPhase;
    float swayAmplitude;
    float age; // negative: the birth is still pending
    float life;
    float alpha;
    float scale;
    float growth; // of the scale, per second
    std::uint32_t colour;
};

class SnowStorm : public IEffect {
public:
    static constexpr float prewarmStep = 0.15f;

    std::int32_t state = -1; // -1 idle, 0 running
    std::int32_t mode = 0;
    float rate = 0; // flakes per second
    float accumulator = 0;
    Camera camera;
    Sprite flakeSprite;
    MemObjList<StormFlake> flakes; // in birth order
    std::int32_t drawnCount = 0;

    // "game/nav/cave": mode 1 at 4 flakes a second; "game/nav/cliff": mode 2 at 15;
    // anywhere else mode 0 at 8. Pre-warms and runs.
    void Setup(const char16_t* scenePath);
    // Drawn through that camera's view and focal length from the next Update on.
    void SetTransform(const Camera& newCamera) { camera = newCamera; }
    void SpawnFlake();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // Spawns the whole flakes the accumulator owes after the time, keeping the fraction.
    void SpawnOwed(float seconds);
    void PlaceFlake(StormFlake& flake);
};
