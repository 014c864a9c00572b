#pragma once
// The undercroft's two kegs, each bursting into dust and wood shards: the first on
// "KegSmash1", the second on "KegSmash2".
#include "Game/setpieces/twostepburst.h"

class KegExplosion : public TwoStepBurst {
public:
    static constexpr std::int32_t dustGroup = firstGroup;
    static constexpr std::int32_t shardGroup = secondGroup;

    KegExplosion() : TwoStepBurst(u"KegSmash1", u"KegSmash2") {}

    // The keg at the screen point (its depth in z), size in pixels.
    void Setup(const Vector3* screenPoint, int size);

private:
    void SetUpDust(const Vector3& p, const Vector3& awayFrom, float d, float k);
    void SetUpShards(const Vector3& p, float d, float k);

    void Erupt() override;
};
