#pragma once
// Leaves drifting across a location along a wind direction in depth, tumbling and
// fluttering as they fall. Without a source velocity they stay where they are born.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Resources/imageinfo.h"

#include <cstdint>

struct Leaf {
    Vector3 position;
    float angles[3]; // two tumbles and the screen rotation
    float speeds[3];
    Vector3 velocity;
    float swingSpeed; // signed
    float life;
    float age;
    float alpha;
    float size;
    std::int32_t frame;
    bool alive;
};

class FallingLeaves : public IEffect {
public:
    static constexpr std::int32_t leafCount = 3000;
    static constexpr float prerunSeconds = 8;

    Camera camera;
    FRect area; // screen pixels
    Vector2 depthRange;
    Vector2 lifeRange;
    Vector3 baseVelocity;
    float spread = 0; // radians
    float flutter = 1;
    std::int32_t state = -1; // -1 idle, 0 set up to pre-run, 1 running
    float clock = 0;
    float carry = 0;
    float stepTime = 0;
    float rate = 0; // leaves per second
    float alpha = 1;
    MemObjPoolFixed<Leaf> leaves;
    ImageInfo leafImage;
    Sprite leafSprite;
    std::int32_t drawnCount = 0;

    // With prerun the first Update runs the leaves 8 s ahead.
    void Setup(const FRect* newArea, const Vector2* newDepthRange, const Vector2* newLifeRange, float newRate,
               bool prerun);
    // After Setup: the drift of new leaves, how far (radians) they may stray from it and
    // the flutter's strength relative to their speed.
    void SetSource(const Vector3* velocity, float newSpread, float newFlutter);
    void SetImage(const ImageInfo* image);
    // Nothing when every leaf is alive.
    void Spawn(float delay);
    void StepLeaf(float dt, Leaf& leaf);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void StepAlive(float dt);
    void BuildInstances();
};
