/*
 * Drives two particle emitters around one button: a glow whose brightness follows the highlighted
 * state, and flames that follow the hover flag. Start configures the shaders, binds them to the
 * emitters and leaves both dark; Update then moves the group alphas a little each frame and
 * advances the particles. The glow's current brightness is stored nowhere but in the flare group's
 * alpha, which Update reads back and copies to the carrier and star groups. Glow and flames are
 * drawn by separate calls, so other things can be drawn between them.
 */
#include "Game/effects/journalhl.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>

namespace {

constexpr float flareHeight = 24; // on the screen, in pixels
constexpr float flameRunAheadSeconds = 2;
constexpr float glowRunAheadSeconds = 3;
// The glow emitter's groups: carriers that give off the flares and the stars.
constexpr std::int32_t carrierGroup = 0;
constexpr std::int32_t flareGroup = 1;
constexpr std::int32_t starGroup = 2;
constexpr std::uint32_t glowColours[2] = {0xFFDF5011, 0xFF7757DF};

} // namespace

void JournalHL::Start(float x, float y, float delay)
{
    buttonX = x;
    buttonY = y;
    SetUpShaders(x, y);

    glowEmitter.Reset();
    glowEmitter.SetShader(carrierGroup, &carrierShader);
    glowEmitter.SetShader(flareGroup, &flareShader);
    glowEmitter.SetShader(starGroup, &starShader);
    // One carrier is added by hand; the flares and stars come from its child emitters.
    glowEmitter.AddParticle(carrierGroup, 0);
    // Zeroing the flare group is enough, since Update derives the other groups' alpha from it.
    glowEmitter.SetGroupAlpha(flareGroup, 0);

    flameEmitter.Reset();
    flameEmitter.SetShader(0, &flameShader);
    const Vector2 rate{12, 12};
    const Vector2 noDelay{0, 0};
    flameEmitter.AddSource(0, &rate, &noDelay);
    flameEmitter.SetGroupAlpha(0, 0);
    // The flames burn two seconds ahead while invisible, so the first hover fades in flames
    // already alight.
    flameEmitter.Advance(flameRunAheadSeconds);

    // A negative clock holds back the fades until the delay has run out; the particles move
    // meanwhile.
    clock = -delay;
    state = 100;
    totalClock = 0;
    hover = false;
}

void JournalHL::SetUpShaders(float x, float y)
{
    carrierShader.SetLife(carrierLife, carrierLife);
    SetEmissionBox(carrierShader, 0, 0, 1, 1, true);
    // The shaders outlive a restart, so without this each Start would add another pair of child
    // emitters.
    carrierShader.ClearChildEmitters();
    carrierShader.AddChildEmitter(flareGroup, 8, 8, 0, 0, false);
    carrierShader.AddChildEmitter(starGroup, 5, 5, 0, 0, false);

    StartPictureShader(flareShader, "flare4", additiveTinted, 2.5f, 3);
    // Makes sizes independent of the picture's resolution: a frame 96 pixels high gives k = 0.25,
    // hence sizes of 0.8 to 0.95.
    const float k = flareHeight / static_cast<float>(flareShader.image.frameHeight);
    SetEmissionBox(flareShader, x - 40, y - 35, 80, 70, true);
    flareShader.SetAlignToMotion(false);
    flareShader.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    flareShader.SetRotationSpeed(0, 0, 0, 0, -pi / 5, pi / 5);
    flareShader.SetSize(3.2f * k, 3.8f * k);
    flareShader.SetColors(glowColours[0], glowColours[1]);
    AddKeys(flareShader, flareShader.alphaCurve,
            {{0, 0}, {0.3f, 0.12f}, {0.37f, 0.2f}, {0.44f, 0.2f}, {0.7f, 0.05f}, {1, 0}});
    AddColourKeys(flareShader, {{0, 0xFFE06BE7}, {1, 0xFFE06BE7}});

    StartPictureShader(starShader, "star9", additiveTinted, 1.8f, 2.2f);
    starShader.SetBlend(1, additiveTinted);
    SetEmissionBox(starShader, x - 40, y - 15, 80, 50, true);
    starShader.SetAlignToMotion(false);
    starShader.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    starShader.SetRotationSpeed(0, 0, 0, 0, -0.3f * pi, 0.3f * pi);
    starShader.SetDirectionAngle(-pi / 2, -pi / 2); // the stars fall, down the screen onto the panel
    starShader.SetSpeed(80, 140);
    starShader.SetDrag(5, 3);
    AddKeys(starShader, starShader.alphaCurve, {{0, 0}, {0.2f, 0.7f}, {0.6f, 0.7f}, {1, 0}});
    AddKeys(starShader, starShader.glowCurve, {{0, 0}, {0.2f, 0.9f}, {0.5f, 0.9f}, {1, 0}});
    AddColourKeys(starShader, {{0, 0xFFAF48B5}, {1, 0xFFAF48B5}});
    AddKeys(starShader, starShader.sizeCurve, {{0, 0.0375f}, {0.1f, 0.5625f}, {0.4f, 0.3f}, {1, 0.0375f}});
    starShader.SetGlowCurvePeriod(0.4f);

    StartPictureShader(flameShader, "fire7", additiveTinted, 2, 2.4f);
    flameShader.SetPivot(0.25f, 0.5f);
    SetEmissionBox(flameShader, x - 40, y - 20, 80, 40, false);
    flameShader.SetStartRotation(0, 0, 0, 0, -0.3f * pi, 1.3f * pi);
    flameShader.SetColors(glowColours[0], glowColours[1]);
    AddKeys(flameShader, flameShader.alphaCurve, {{0, 0}, {0.5f, 0.8f}, {1, 0}});
    AddKeys(flameShader, flameShader.sizeCurve, {{0, 0.3f}, {1, 0.5f}});
}

void JournalHL::SetHighlighted(bool on)
{
    // Setting the state while idle would make the effect active without a Start.
    if (!IsActive())
        return;
    state = on ? 1 : 0;
    // Also ends what is left of the start delay, so the fade begins with the next update.
    clock = 0;
}

void JournalHL::Render()
{
    if (IsDrawn())
        glowEmitter.Render();
}

void JournalHL::RenderOverlay()
{
    if (IsDrawn())
        flameEmitter.Render();
}

void JournalHL::Update(float seconds)
{
    if (!IsActive())
        return;
    // A highlight set before the first update has already replaced 100 and is kept.
    if (state == 100)
        state = 0;
    totalClock += seconds;
    clock += seconds;
    // Fills a sparse cloud at once, even during the delay, so that the glow never fades in over a
    // few lone flares.
    if (glowEmitter.GetGroupParticleCount(flareGroup) < minFlares)
        AdvanceInSteps(glowEmitter, glowRunAheadSeconds, runAheadStep);
    if (clock > 0) {
        // A full fade takes 0.2 seconds: a frame of 0.05 changes the glow by 0.25.
        const float change = seconds / glowInSeconds;
        const float glow =
            std::clamp(glowEmitter.GetGroupAlpha(flareGroup) + (state == 1 ? change : -change), 0.0f, 1.0f);
        glowEmitter.SetGroupAlpha(carrierGroup, glow);
        glowEmitter.SetGroupAlpha(flareGroup, glow);
        glowEmitter.SetGroupAlpha(starGroup, glow);
        const float flameChange = hover ? seconds / flameInSeconds : -seconds / flameOutSeconds;
        flameEmitter.SetGroupAlpha(0, std::clamp(flameEmitter.GetGroupAlpha(0) + flameChange, 0.0f, 1.0f));
    }
    glowEmitter.Update(seconds);
    flameEmitter.Update(seconds);
}

void JournalHL::Stop()
{
    // The emitters keep their particles; the next Start resets them.
    state = -1;
    clock = 0;
}
