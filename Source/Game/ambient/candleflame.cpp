/*
 * A carrier particle emits the flame around the origin, and the group offset moves it to the
 * candle, so the flame and both sprites can be shifted together at any time. Update advances the
 * particles, then the flicker and gust clocks, and writes the results into the flame's
 * acceleration and the sprites' alpha. The colours and scale reach the flame only through
 * BuildCurves, which has to run again after either changes.
 */
#include "Game/ambient/candleflame.h"

#include "Game/ambient/ambientparticles.h"
#include "Game/core/players.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t defaultEdge = 0xFFFF7B10;
constexpr std::uint32_t defaultMiddle = 0xFFFFB142;
constexpr float flickerTurn = 3 * pi;

// Between 5 pi and 15 pi radians a second, so one flicker of 3 pi lasts from 0.6 s down to 0.2 s.
float NewFlickerSpeed() { return 5 * pi + 10 * pi * globalRng.NextFloat(); }

} // namespace

void CandleFlame::Setup(float x, float y, float newScale, float delay)
{
    scale = newScale;
    edgeColour = defaultEdge;
    middleColour = defaultMiddle;

    candle.ResetDefaults();
    SetWholeImage(candle, FindTexture("candleflame_normal"));
    candle.SetAnchor(0.5f, 0.5f);
    candle.SetPosition(x, y, 0);

    flare.ResetDefaults();
    SetWholeImage(flare, FindTexture("flare4"));
    flare.SetBlend(0, additiveTinted);
    flare.SetColor(0xFFFFF9DB);
    flare.SetAnchor(0.5f, 0.5f);
    flare.SetPosition(x, y, 0);

    SetUpCarrier(carrier, -0.5f, -0.5f);
    const float rate = IsLowDetail() ? lowDetailFlamesPerSecond : flamesPerSecond;
    carrier.AddChildEmitter(flameGroup, rate, rate, 0, 0, false);

    SetShaderImage(flame, "fire4");
    flame.SetPivot(0.5078125f, 0.5f);
    flame.SetBlend(0, additiveTinted);
    flame.SetLife(0.7f, 0.9f);
    flame.SetRectangle(1, 1, true);
    flame.SetCenter(-0.5f, -0.5f, 0);
    flame.SetAlignToMotion(false);
    flame.SetStartRotation(0, 0, 0, 0, pi / 2, pi / 2);
    flame.SetDirectionAngle(pi / 2, pi / 2);
    flame.SetDragX(0, 30);
    flame.SetDragY(16, 2);
    BuildCurves();

    emitter.Reset();
    emitter.SetShader(0, &carrier);
    emitter.SetShader(flameGroup, &flame);
    emitter.AddParticle(0, 0);
    emitter.SetGroupOffset(flameGroup, x, y, 0);
    emitter.SetGroupAlpha(flameGroup, 1);
    // Lets the flame grow to its full height before the first frame, whatever the start delay.
    emitter.Advance(preRunSeconds);

    state = 0;
    clock = 0;
    fadeClock = -delay;
    alpha = 1;
    flickerPhase = 0;
    flickerSpeed = NewFlickerSpeed();
    gustAngle = twoPi * globalRng.NextFloat();
    gustSpeed = twoPi;
    gustTimer = 0;
}

// Call it after Setup, which puts the default colours back. The curves hold the colours they were
// built with, so they are rebuilt here.
void CandleFlame::SetColors(ITexture* texture, std::uint32_t flareColour, std::uint32_t newEdgeColour,
                            std::uint32_t newMiddleColour)
{
    flare.SetColor(flareColour);
    edgeColour = newEdgeColour;
    middleColour = newMiddleColour;
    if (texture)
        candle.SetImage(texture, true);
    BuildCurves();
}

void CandleFlame::SetPosition(float x, float y)
{
    candle.SetPosition(x, y, 0);
    flare.SetPosition(x, y, 0);
    emitter.SetGroupOffset(flameGroup, x, y, 0);
}

void CandleFlame::BuildCurves()
{
    // Without clearing, the keys of repeated calls would pile up on the old ones; a chandelier
    // calls this for its candles in every update.
    flame.ClearCurves();
    AddKeys(flame, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.1f}, {0.5f, 0.25f}, {1, 0}});
    AddKeys(flame, &ParticleShader0::AddGlowKey, {{0, 0}, {0.5f, 0.5f}, {1, 0}});
    AddColourKeys(flame, {{0, edgeColour}, {0.5f, middleColour}, {1, edgeColour}});
    const float size = 0.16f * scale;
    AddKeys(flame, &ParticleShader0::AddSizeKey, {{0, size}, {0.2f, size}, {0.5f, size}, {1, 0}});
}

void CandleFlame::Update(float seconds)
{
    if (state < 0)
        return;
    fadeClock += seconds;
    emitter.SetGroupAlpha(flameGroup, alpha);
    emitter.Update(seconds);

    flickerPhase += seconds * flickerSpeed;
    // The excess phase is kept, so the flicker does not drift with the frame rate. One and a half
    // turns take the cosine from 1 to -1, and the wrap sets it back to 1, which gives a sudden
    // brightening.
    if (flickerPhase >= flickerTurn) {
        flickerPhase -= flickerTurn;
        flickerSpeed = NewFlickerSpeed();
    }
    UpdateGust(seconds);
    const float sway = 25 * scale * std::sin(gustAngle);
    // Equal sideways limits bend the particles as one flame, while the upward pull still varies
    // from 30 to 50 times the scale.
    flame.SetAcceleration(sway, sway, -50 * scale, -30 * scale);

    // Negative while the start delay runs, which the clamp turns into an invisible halo and flare.
    float h = fadeClock / fadeInSeconds;
    ClampFloat(h, 0, 1);
    const float wave = std::cos(flickerPhase);
    candle.SetAlpha(0, alpha * h);
    candle.SetAlpha(1, 0.2f + 0.15f * wave);
    candle.SetScale(0.2f * scale, 0.2f * scale);
    candle.Commit();
    // The flare swings between 0.175 and 0.225 before the fade and the owner's alpha are applied.
    flare.SetAlpha(0, (0.2f + 0.025f * wave) * h * alpha);
    flare.SetScale(0.5f * scale, 0.5f * scale);
    flare.Commit();
}

// A positive timer is a calm of 1 to 2 s with the angle turning at a fixed pi / 2 a second. A
// negative one counts up through a gust of 1 to 3 s that turns at gustSpeed, drawn anew when the
// calm ends.
void CandleFlame::UpdateGust(float seconds)
{
    if (gustTimer > 0) {
        gustAngle += pi / 2 * seconds;
        gustTimer -= seconds;
        if (gustTimer < 0) {
            gustSpeed = 0.8f * pi + 1.1f * pi * globalRng.NextFloat();
            gustTimer = -(1 + 2 * globalRng.NextFloat());
        }
        return;
    }
    gustAngle += gustSpeed * seconds;
    gustTimer += seconds;
    if (gustTimer > 0)
        gustTimer = 1 + globalRng.NextFloat();
}

void CandleFlame::Render()
{
    if (state < 0)
        return;
    flare.Render();
    candle.Render();
    emitter.Render();
}

void CandleFlame::Stop()
{
    state = -1;
    clock = 0;
}
