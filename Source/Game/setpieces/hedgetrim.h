#pragma once
// The courtyard's rose hedge cut in two steps, each a burst of dark soot and flying leaf
// bits: a small one for "RoseHedgeTrimmed", a long one with the robot's cutting for
// "ButlerRestored", after which the niche behind is exposed ("RoseNicheExposed").
#include "Game/setpieces/twostepburst.h"

class HedgeTrim : public TwoStepBurst {
public:
    static constexpr std::int32_t sootGroup = firstGroup;
    static constexpr std::int32_t bitsGroup = secondGroup;

    HedgeTrim() : TwoStepBurst(u"RoseHedgeTrimmed", u"ButlerRestored") {}

    // The hedge around the screen point (its depth in z), radius in pixels.
    void Setup(const Vector3* screenPoint, int radius);

private:
    void SetUpSoot(const Vector3& p, float r, float s);
    void SetUpBits(const Vector3& p, float r, float s);

    void Erupt() override;
    void OnSecondStep() override;
    void OnSecondBurstGone() override;
    void Adjust() override;
};
