/*
 * Carrier particles rise from the chimney and shed soot, and a state machine decides when they are
 * emitted. SetSource starts the smoking and SetPath prepares the bats, which has to be done before
 * the burst ends. Start leaves the smoking state, Update moves on to the bats after the burst, and
 * that last state holds until Stop or another SetSource.
 */
#include "Game/ambient/chimneybats.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

namespace {


} // namespace

void ChimneyBats::Stop()
{
    state = -1;
    timer = 0;
}

void ChimneyBats::SetSource(const FRect& chimney, std::uint32_t colourA, std::uint32_t colourB)
{
    Stop();
    StartPictureShader(soot, "soot", tintedBlend, 2, 3.5f);
    soot.SetColors(colourA, colourB);
    soot.SetCenter(-1, -1, 0);
    soot.SetRectangle(2, 2, true);
    const Vector2 sootDepth{-10, 10};
    soot.SetDepthRange(&sootDepth);
    soot.SetDirectionAngle(0, twoPi);
    soot.SetSpeed(0, 20);
    soot.SetAcceleration(0, 0, 10, 20);
    soot.SetDrag(0, 1);
    soot.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    soot.SetRotationSpeed(0, 0, 0, 0, -0.37699112f, 0.37699112f);
    AddKeys(soot, &ParticleShader0::AddAlphaKey, {{0, 0.7f}, {0.6f, 0.7f}, {1, 0}});
    AddKeys(soot, &ParticleShader0::AddSizeKey, {{0, 0}, {1, 1}});

    carrier.SetLife(0.7f, 0.7f);
    carrier.SetCenter(chimney.x, chimney.y, 0);
    carrier.SetRectangle(chimney.width, 1, true);
    carrier.SetDirectionAngle(-pi / 2, -pi / 2);
    carrier.SetSpeed(0.75f * chimney.height, chimney.height);
    carrier.ClearChildEmitters();
    // 30 soot particles a second from birth on, 5 more when it ends.
    carrier.SetEmitter(ChildEmitter{0, false, 0, 0, 30, 30, 5, 5});

    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(0, &soot);
    emitter.SetShader(1, &carrier);
    timer = 0;
    state = 0;
    // The first puff comes after 5 s, the later ones at random gaps of 8 to 16 s.
    nextPuff = 5;
}

void ChimneyBats::SetPath(const Camera& camera, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                          const Vector3& p3, std::int32_t count, float spread, float delay)
{
    bats.Setup(camera, p0, p1, p2, p3, count, spread, delay);
}

void ChimneyBats::EmitCarriers(std::initializer_list<float> delays)
{
    for (float delay : delays)
        emitter.AddParticle(1, delay);
}

void ChimneyBats::Start()
{
    // While smoking, the timer runs on from SetSource, puffs included, so it measures the guard
    // time directly.
    if (state != 0 || timer <= guardSeconds)
        return;
    timer = 0;
    state = 1;
    EmitCarriers({0, 0.08f});
    emitter.ClearSources();
    SetDepth(GetDepth() + 100);
}

void ChimneyBats::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == 0) {
        nextPuff -= seconds;
        if (nextPuff <= 0) {
            nextPuff = globalRng.RandomFloat(8, 16);
            // One puff is three carriers, the last starting 2 s after the first, so the smoke
            // thins out slowly.
            EmitCarriers({0, 0.7f, 2});
        }
    } else if (state == 1 && timer > burstSeconds) {
        state = 2;
        // The bats get their first update in the next frame; until then their clock stands still,
        // so their own delay counts from the end of the burst.
        timer = 0;
    } else if (state == 2) {
        bats.Update(seconds);
    }
    // Runs in every active state, so soot already in the air goes on drifting while the bats fly.
    emitter.Update(seconds);
}

void ChimneyBats::Render()
{
    if (!IsActive())
        return;
    emitter.Render();
    if (state == 2)
        bats.Render();
}
