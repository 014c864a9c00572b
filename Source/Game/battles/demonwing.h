#pragma once
// One of the forest guardian's wings: its half of "nav.demonwings" drawn as a mesh of
// 8 x 8 cells that bends about a pivot at the shoulder. Two spring channels turn it, the
// swing in the picture's plane and the twist about its own upright axis; the tip turns
// by the full angles, the shoulder hardly at all. A beat swings the wing out and back;
// whichever wing of the pair comes back first starts the next beat of both.
#include "Engine/ieffect.h"
#include "Engine/renderpresets.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ShaderManager;
class TextureGrid;

class DemonWing : public IEffect {
public:
    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateResting = 0;
    static constexpr std::int32_t stateBeating = 1;
    static constexpr std::int32_t stateSlowing = 2;
    static constexpr std::int32_t stateFlyingOff = 3;
    static constexpr std::int32_t twist = 0; // channel indexes
    static constexpr std::int32_t swing = 1;
    static constexpr std::uint32_t seed = 0x12345678;

    DemonWing* partner = nullptr; // not owned
    ShaderManager* shader = nullptr;
    TextureGrid* grid = nullptr; // null: untextured
    float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    float pivotX = 0, pivotY = 0; // fractions of the source rectangle
    std::int32_t preset = alphaBlend;
    float alpha = 1;
    float scaleX = 1, scaleY = 1;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t state = stateIdle;
    float timer = 0;
    float accumulator = 0; // simulated seconds owed to the springs
    float beatDuration = 0;
    float speed = 0; // how fast the springs run, 0 to 1
    Vector3 position; // virtual-screen pixels and a depth
    float previousTargets[2] = {0, 0};
    float targets[2] = {0, 0};
    float stiffness[2] = {0, 0};
    float angles[2] = {0, 0};
    float velocities[2] = {0, 0};
    float side = 0; // -1 left, +1 right
    Matrix4 meshMatrix;
    std::int32_t batchGeneration = -1; // of the vertex reservation; -1 none
    std::int32_t firstVertex = -1;
    RNGTwister rng;

    // position in virtual-screen pixels; pivot in pixels of the wing's half of the picture.
    void Setup(bool left, const Vector3* position, const Vector2* pivot);
    // The next beat's targets: out from rest, else back to rest.
    void Flap();
    // Beats for that many seconds more; ignored while idle or flying off.
    void BeatFor(float seconds);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    bool HasArrived(std::int32_t channel) const;
    void StepSprings(float seconds);
    void WriteMesh();
};
