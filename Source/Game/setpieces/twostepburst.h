#pragma once
// A burst in a 3-D view in two story steps, each flag seen once: the first shader's
// particles in group 0, the second's in group 1. After the first step it waits for the
// second; after the second it ends once its last particle is gone.
#include "Engine/particleshader.h"
#include "Game/setpieces/viewedemitterpiece.h"

class TwoStepBurst : public ViewedEmitterPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateBursting = 1;
    static constexpr std::int32_t stateSettling = 2;
    static constexpr std::int32_t firstGroup = 0;
    static constexpr std::int32_t secondGroup = 1;

    ParticleShader0 firstShader;
    ParticleShader0 secondShader;
    bool firstSeen = false;
    bool secondSeen = false;

    void Update(float seconds) override;

protected:
    TwoStepBurst(const char16_t* first, const char16_t* second) : firstFlag(first), secondFlag(second) {}

    // Stops and sees the flags; true unless both steps are done (the piece then stays idle).
    bool Begin();
    // An emitter of the two shaders, sorted by depth, and the piece waiting.
    void StartWaiting();

    // The burst of the step just seen.
    virtual void Erupt() = 0;
    virtual void OnSecondStep() {}
    virtual void OnSecondBurstGone() {}
    // Every active frame, before the emitter moves on.
    virtual void Adjust() {}

private:
    const char16_t* firstFlag;
    const char16_t* secondFlag;

    void SeeSteps();
};
