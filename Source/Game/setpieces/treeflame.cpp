/*
 * Burns flames and lava particles over the sufficiently opaque pixels of a tree mask. Setup
 * prepares both shaders, places them in one emitter and runs it ahead; Update then moves that
 * emitter on while the piece is active. If no mask pixels are collected, Setup returns before it
 * sets a state, so Update does nothing.
 */
#include "Game/setpieces/treeflame.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/maskpixels.h"
#include "Strevan/Common/mathutil.h"

void TreeFlame::Setup()
{
    Stop();
    MaskPixels tree;
    if (!tree.Collect("nav.mask.treeflame", treeAlpha))
        return;
    constexpr float treeX = 776, treeY = 337;

    ParticleShader0& f = flameShader;
    StartCentredShader(f, "fire7", additiveTinted, 2.2f, 2.2f);
    tree.SpawnOn(f, treeX, treeY, 0);
    f.SetAttractor(10, 80, 975, 285, 0);
    f.SetDrag(0, 1);
    SetScreenSpin(f, 0, 0, -0.14f * pi, 0.14f * pi);
    AddKeys(f, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.16f}, {0.7f, 0.16f}, {1, 0}});
    AddKeys(f, &ParticleShader0::AddSizeKey, {{0, 0.5f}, {1, 0.4f}});
    AddColourKeys(f, {{0, 0xFFFFCF4E}, {0.5f, 0xFFFF8441}, {1, 0xFFFF8441}});

    ParticleShader0& l = lavaShader;
    StartCentredShader(l, "lava", additiveBlend, 1, 3);
    tree.SpawnOn(l, treeX, treeY, 0);
    l.SetAcceleration(-40, -10, 10, 30);
    l.SetDrag(0, 1);
    l.SetOscillationX(1, 2, pi / 2, 0.75f * pi, 0, twoPi, 0, 0);
    l.SetOscillationY(1, 2, pi / 4, pi / 2, 0, twoPi, 0, 0);
    SetScreenSpin(l, 0, twoPi, -0.14f * pi, 0.14f * pi);
    l.SetColors(0xFFFF8441, 0xFFF13834);
    AddKeys(l, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.6f}, {0.8f, 0.6f}, {1, 0}});
    AddKeys(l, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 0}});

    emitter.Reset();
    emitter.SetShader(flameGroup, &f);
    emitter.SetShader(lavaGroup, &l);
    const Vector2 flameRate{24, 24}, noDelay{0, 0}, lavaRate{8, 12}, lavaDelay{0, 0.15f};
    emitter.AddSource(flameGroup, &flameRate, &noDelay);
    emitter.AddSource(lavaGroup, &lavaRate, &lavaDelay);
    // The emitter is advanced with the flames' group alpha at zero, and full alpha is set only
    // afterwards, so the fire starts out already grown.
    emitter.SetGroupAlpha(flameGroup, 0);
    emitter.Advance(2);
    timer = 0;
    clock = 0;
    state = stateBurning;
    emitter.SetGroupAlpha(flameGroup, 1);
}

void TreeFlame::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateBurning && timer > 0)
        emitter.SetGroupAlpha(flameGroup, Clamped01(emitter.GetGroupAlpha(flameGroup) + 2 * seconds));
    // The lava has no fade of its own. It copies the flames' alpha, which rises by 2 a second up
    // to 1, so a full fade would take half a second.
    emitter.SetGroupAlpha(lavaGroup, emitter.GetGroupAlpha(flameGroup));
    emitter.Update(seconds);
}
