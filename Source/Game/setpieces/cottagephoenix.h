#pragma once
// The phoenix showing itself in the cottage interior once "PhoenixRose" is set: its image
// swells in the middle of the screen, flashes with a short zoom pulse of the whole picture
// and sheds glowing lava drops from its outline, which fall, run together like a liquid
// and fade. The flag already set on arrival: nothing is shown.
#include "Engine/positiongenerator.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class PhoenixAspect : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateDelay = 1;
    static constexpr std::int32_t stateSwelling = 2;
    static constexpr std::int32_t stateFlash = 3;
    static constexpr std::int32_t stateShedding = 4;
    static constexpr std::int32_t stateFading = 5;
    static constexpr std::int32_t dropPoolSize = 400;
    static constexpr float shortestStep = 1.0f / 120;
    static constexpr float longestStep = 1.0f / 30;

    struct Drop {
        Vector3 position; // virtual-screen pixels and depth
        Vector3 velocity;
        Vector3 force; // gathered from the neighbours this sub-step
        float baseSize;
        float size;
        float sizeSum; // own and contacts' base sizes this sub-step
        std::int32_t contacts; // 1 + those touching this sub-step
        float age;  // negative while its start is delayed
        float life; // -1: a free record
    };

    MemObjPoolFixed<Drop> drops;
    PositionGenerator dropShape; // the outline the drops start on
    Sprite phoenix;
    Sprite flash;
    Sprite dropSprite; // an instance per drawn drop
    float stepCarry = 0; // frame time not yet simulated
    float emitCarry = 0; // the fraction of a drop owed
    float emitRate = 0;  // drops per second
    std::int32_t dropCount = 0; // instances committed this frame

    void Setup();
    void Update(float seconds) override;
    void Render() override;
    // Pair forces between a drop and every later active drop.
    void AccumulateDropForces(std::int32_t index);

private:
    static constexpr float flashSeconds = 0.16f;

    // Grows toward 2.6 and fades; returns the new scale.
    float Swell(float seconds);
    void Flash();
    void Emit(float seconds, float scale);
    void Simulate(float seconds);
    void SubStep(float step);
    void CommitDrops();
};
