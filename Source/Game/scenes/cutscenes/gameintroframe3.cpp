/*
 * Builds a panel from one picture, three Distortion figures and a ripple emitter, all registered
 * with the layers in Load. Update derives the figures' fades and speed factors from the local time
 * t, not from the previous values. The end check comes before the effects are updated and the
 * sprites committed.
 */
#include "Game/scenes/cutscenes/gameintroframe3.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <cmath>

namespace {

struct FigureSetup {
    const char* image;
    std::int32_t cells; // per side
    float speed;
    float depth;
};

// The depths 1 to 3 keep the figures in this order above the panel's picture, which lies at depth
// 0 in the same list.
constexpr FigureSetup figureSetups[3] = {
    {"cs.intro.sorel", 10, 0.3f, 1},
    {"cs.intro.enchantress0", 8, 0.6f, 2},
    {"cs.intro.enchantress1", 8, 0.6f, 3},
};

} // namespace

void GameIntroFrame3::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    AddSprite("cs.intro.panel3", 3, backLayers, 0);
    const FRect source{0, 0, 512, 512};
    for (std::int32_t i = 0; i < 3; ++i) {
        const FigureSetup& setup = figureSetups[i];
        Distortion& figure = figures[i];
        figure.Setup(FindTexture(setup.image), source, Distortion::typeWater, setup.cells, setup.cells);
        figure.SetBlend(alphaBlend);
        figure.SetPosition(385, 82, 0);
        figure.SetSpeedFactor(2);
        figure.SetFade(0);
        figure.SetSpeed(setup.speed);
        figure.SetDepth(setup.depth);
        backLayers.Add(&figure);
    }

    SetShaderImage(rippleShader, "cs.intro.ripples");
    rippleShader.SetLife(3, 4);
    SetEmissionBox(rippleShader, 625, 322, 32, 32, true);
    SetScreenSpin(rippleShader, 0, twoPi, -0.2f, 0.6283185f);
    rippleShader.SetSize(1, 1.4f);
    AddKeys(rippleShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.6f, 0.8f}, {1, 0}});
    AddKeys(rippleShader, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 1}});
    ripples.Reset();
    ripples.SetShader(0, &rippleShader);
    frontLayers.Add(&ripples);
    MarkLoaded();
}

void GameIntroFrame3::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    // Asks for a source only while the emitter has none, so repeated waiting updates do not pile
    // up more.
    if (state == 0 && time > start - rippleLead && ripples.GetSourceCount() == 0)
        AddEmissionSource(ripples, 0, 2, 7);
    if (StartReached())
        Activate();
    EaseZoomWhileRunning(p, 1.5f, 640, 340);

    const float a = Clamped01(t);
    SetSpriteAlphas(a, 1);
    // Runs from 0 to 1 between t 2 and 7, taking the first figure's fade from 0.85 down to 0.85 x
    // 0.3 = 0.255.
    const float u1 = Clamped01((t - 2) / 5);
    figures[0].SetFade((1 - 0.7f * u1) * 0.85f * a);
    figures[0].SetSpeedFactor(RaisedCosine(twoPi * u1) * 5.5f + 0.5f);
    const float u2 = Clamped01((t - 5) / 3);
    // Swaps the second figure for the third between t 10 and 11: at 10.5 both have a fade of 0.75
    // x 0.5 = 0.375.
    const float u3 = Clamped01(t - 10);
    figures[1].SetFade(0.75f * a * u2 * (1 - u3));
    figures[1].SetSpeedFactor((1 - u2) * 6.5f + 0.5f);
    figures[2].SetFade(0.75f * a * u3);
    figures[2].SetSpeedFactor(0.5f);

    StopAfterEnd();
    for (Distortion& figure : figures)
        figure.Update(seconds);
    ripples.Update(seconds);
    CommitSprites();
}
