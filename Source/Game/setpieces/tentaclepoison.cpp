/*
 * Holds a prepared smoke shader until a story event is set, then emits one puff and stops once its
 * particles are gone. Setup leaves the piece inactive if the event has already happened.
 */
#include "Game/setpieces/tentaclepoison.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

namespace {

constexpr const char16_t* used = u"TentaclePoisonUsed";

} // namespace

void TentaclePoison::Setup()
{
    Stop();
    if (IsFlagSet(used))
        return;
    ParticleShader0& s = poisonShader;
    StartCentredShader(s, "fire6", tintedBlend, 2.5f, 3.5f);
    s.SetRectangle(100, 100, true);
    s.SetCenter(965, 446, 0);
    s.SetDirectionAngle(pi / 2, pi / 2);
    s.SetSpeed(0, 30);
    s.SetDrag(0, 2);
    s.SetAcceleration(-40, 40, -80, 10);
    s.SetOscillationX(-20, 20, 0.3f * pi, 0.6f * pi, 0, twoPi, 0, 0);
    SetScreenSpin(s, 0, twoPi, -0.1f * pi, 0.1f * pi);
    s.SetColors(0xFF2E3027, 0xFF656A46);
    s.SetSize(1.2f, 1.6f);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.6f}, {0.6f, 0.6f}, {1, 0}});
    AddEasedSizeKeys(s, 14, 0.6f, 0.5f, 2);
    emitter.Reset();
    emitter.SetShader(poisonGroup, &s);
    timer = 0;
    state = stateWaiting;
}

void TentaclePoison::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // Changing state here makes the puff happen once, although the flag stays set on later
    // updates.
    if (state == stateWaiting && IsFlagSet(used)) {
        state = statePuff;
        timer = 0;
        for (std::int32_t i = 0; i < puffParticles; ++i)
            emitter.AddParticle(poisonGroup, 0);
    }
    // This check also runs in the update that emits the puff, so it relies on the new particles
    // being counted as soon as they are added.
    if (state == statePuff && emitter.GetParticleCount() == 0) {
        Stop();
        return;
    }
    emitter.Update(seconds);
}

void TentaclePoison::Stop()
{
    // The base class Stop comes first, then live particles are removed so that none carry over
    // into a later Setup.
    EmitterSetPiece::Stop();
    emitter.KillAll();
}
