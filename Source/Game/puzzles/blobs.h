#pragma once
// The eight drops of one colour in the cauldron: drops of the colour cling together,
// other colours push them apart, the pointer pushes them away, and every connected
// clump wears a translucent membrane. The caller runs the physics in fixed steps.
#include "Engine/ieffect.h"
#include "Game/effects/distortion.h"
#include "Game/puzzles/blob.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class LayerManager;

struct BlobMembrane {
    static constexpr std::int32_t free = -1;
    static constexpr std::int32_t wrapping = 0;
    static constexpr std::int32_t fading = 1;

    Distortion distortion;
    std::int32_t slotState = free;
    std::uint32_t mask = 0; // bit i for drop i of the clump it wraps
};

class Blobs : public IEffect {
public:
    static constexpr std::int32_t dropCount = 8;
    static constexpr std::int32_t membraneCount = 2 * dropCount;
    static constexpr float stirSoundSeconds = 0.1f;

    MemObjPoolFixed<Blob> blobs;
    MemObjPoolFixed<BlobMembrane> membranes;
    MemPodPool<Vector2> points; // the centres of the clump being wrapped
    std::uint32_t colour = 0;
    std::int32_t state = -1; // -1 idle, 0 shown but still, 1 running
    float timer = 0;
    float appearance = 0; // 0 unseen .. 1
    float counters[2] = {};

    Blobs() = default;

    // Eight drops of the colour and their membranes, added to the layers; shown, still.
    void Setup(std::uint32_t newColour, LayerManager* layers);
    // From still to running: the drops fade in.
    void Begin();
    // Pushes every drop away from the point within the range.
    void PushFrom(const Vector3& point, float strength, float range);
    // The forces of the other group's drops (or this group's own) on this group's.
    void Interact(Blobs& other, float step);
    // Clumps, membranes and one physics step of every drop.
    void Step(float step);
    // Numbers the drop's clump from it on; the first drop ends with the clump's count.
    void LabelClump(std::int32_t drop, std::int32_t clump);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr float fadeSeconds = 0.1f;

    // The clumps' numbers: one more than the highest.
    std::int32_t LabelClumps();
    void WrapClump(std::int32_t clump, float step);
};
