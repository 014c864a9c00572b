/*
 * Shows tentacles that stand, blacken, shrivel and stay withered, as three pictures laid over each
 * other and faded from one to the next. Update moves the state forward only, and each phase sets
 * the timer back to 0, so the next one begins its work in a later update. Blacken and Shrivel set
 * story flags as they finish, and Setup reads the last of them to start straight in the withered
 * state. Slime and smoke run in two groups of one emitter, and their group alphas decide which is
 * seen.
 */
#include "Game/setpieces/bogtentacles.h"

#include "Game/core/inputblock.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/maskpixels.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float tentacleX = 80, tentacleY = 134;
constexpr const char16_t* removed = u"BogTentaclesRemoved";

void SetUpDrip(ParticleShader0& s, const MaskPixels& tentacle, float sizeMin, float sizeMax, std::uint32_t colourA,
               std::uint32_t colourB)
{
    StartCentredShader(s, "fire6", tintedBlend, 2.6f, 3.2f);
    tentacle.SpawnOn(s, tentacleX, tentacleY, 0);
    s.SetDirectionAngle(pi / 2, pi / 2);
    s.SetSpeed(0, 15);
    SetScreenSpin(s, 0, twoPi, -pi / 20, pi / 20);
    s.SetSize(sizeMin, sizeMax);
    s.SetColors(colourA, colourB);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.6f}, {0.6f, 0.6f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 1.5f}});
}

} // namespace

void BogTentacles::Setup()
{
    // Stopping first matters: both early returns below then leave the piece idle even if it ran
    // before.
    Stop();
    if (!IsFlagSet(u"BogTentaclesShown"))
        return;
    MaskPixels tentacle;
    if (!tentacle.Collect("nav.mask.tentacle", tentacleAlpha))
        return;
    const char* const images[3] = {"nav.tentacle1", "nav.tentacle2", "nav.tentacle3"};
    for (std::int32_t i = 0; i < 3; ++i) {
        Sprite& sprite = tentacles[i];
        sprite.ResetDefaults();
        SetWholeImage(sprite, FindTexture(images[i]));
        sprite.SetPosition(tentacleX, tentacleY, 0);
        // Only the whole tentacle is visible at first; the other two wait at alpha 0.
        sprite.SetAlpha(0, i == 0 ? 1.0f : 0.0f);
        if (i < 2) {
            sprite.SetBlend(1, tintedBlend);
            sprite.SetColor(0xFF130E1C);
        }
    }
    waver.Setup(FindTexture("nav.tentacle1"), FRect{0, 0, 1024, 512}, Distortion::typeWater, 18, 18);
    waver.SetPosition(tentacleX, tentacleY, 0);
    waver.SetFade(1);
    waver.SetSpeed(0.08f);
    waver.SetSpeedFactor(5);
    waver.SetDepth(10);

    SetUpDrip(slimeShader, tentacle, 1.2f, 1.4f, 0xFFA1D39D, 0xFF31872D);
    SetUpDrip(smokeShader, tentacle, 1.8f, 2.2f, 0xFF535030, 0xFF231F2E);
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(slimeGroup, &slimeShader);
    emitter.SetShader(smokeGroup, &smokeShader);
    emitter.SetGroupAlpha(slimeGroup, 1);
    // The smoke runs from the start but unseen, so when Blacken raises its alpha there are already
    // particles in the air.
    emitter.SetGroupAlpha(smokeGroup, 0);
    const Vector2 slimeRate{24, 30}, smokeRate{20, 26}, delay{0, 0.1f};
    emitter.AddSource(slimeGroup, &slimeRate, &delay);
    emitter.AddSource(smokeGroup, &smokeRate, &delay);
    // Runs the particles two seconds ahead, so the dripping is under way when the piece is first
    // drawn.
    emitter.Advance(2);
    timer = 0;
    clock = 0;
    state = stateStanding;
    // Comes last because it undoes the standing look and the particles prepared above.
    if (IsFlagSet(removed)) {
        state = stateWithered;
        tentacles[0].SetAlpha(0, 0);
        tentacles[2].SetAlpha(0, 1);
        waver.SetFade(0);
        waver.Stop();
        emitter.KillAll();
        emitter.ClearSources();
    }
}

void BogTentacles::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateStanding && timer > 0 && IsFlagSet(u"DeathOrbDropped")) {
        state = stateBlackening;
        timer = 0;
    }
    // Asked for again on each update of the two changing phases. It stands before the phase steps,
    // so the update that finishes the shrivelling still blocks.
    if (state == stateBlackening || state == stateShrivelling)
        BlockInput();
    if (state == stateBlackening && timer > 0)
        Blacken(seconds);
    if (state == stateShrivelling && timer > 0)
        Shrivel(seconds);
    if (state == stateWithered)
        Wither();
    if (state > stateStanding) {
        // The wavering loses one unit of fade a second from full, so it is gone about a second
        // into the five of the blackening.
        const float fade = waver.GetFade() - seconds;
        if (fade <= 0)
            waver.Stop();
        else
            waver.SetFade(fade);
    }
    emitter.Update(seconds);
    waver.Update(seconds);
    for (Sprite& sprite : tentacles)
        sprite.Commit();
}

// A dark pulse that beats five and a half times and weakens while the tentacles blacken;
// the slime turns to smoke with them.
void BogTentacles::Blacken(float seconds)
{
    const float p = std::min(timer / blackeningSeconds, 1.0f);
    // Read back from the sprite and advanced by this update's share. After two seconds it is 0.4:
    // the whole tentacle and the slime are then at 0.6, the black one and the smoke at 0.4.
    const float blackened = Clamped01(tentacles[1].GetAlpha(0) + seconds / blackeningSeconds);
    // The second factor falls from 0.7 to 0.4 over the phase, which weakens the beats.
    const float pulse = RaisedCosine(11 * pi * p) * (0.7f - 0.3f * p);
    tentacles[0].SetAlpha(0, 1 - blackened);
    tentacles[0].SetAlpha(1, pulse);
    tentacles[1].SetAlpha(0, blackened);
    tentacles[1].SetAlpha(1, pulse);
    emitter.SetGroupAlpha(slimeGroup, 1 - blackened);
    emitter.SetGroupAlpha(smokeGroup, blackened);
    if (timer >= blackeningSeconds) {
        timer = 0;
        state = stateShrivelling;
        SetFlagOnce(u"BogTentacleTipDropped");
    }
}

// Cross-fades the second picture into the third over three seconds, then ends the smoke's source
// and sets the flag that makes later visits start withered.
void BogTentacles::Shrivel(float seconds)
{
    const float shrivelled = Clamped01(tentacles[2].GetAlpha(0) + seconds / shrivellingSeconds);
    tentacles[1].SetAlpha(0, 1 - shrivelled);
    tentacles[2].SetAlpha(0, shrivelled);
    if (timer >= shrivellingSeconds) {
        timer = 0;
        state = stateWithered;
        emitter.ClearSources();
        SetFlagOnce(removed);
    }
}

// Sets the end picture outright, so rounding left over from the added-up fades cannot show.
void BogTentacles::Wither()
{
    tentacles[0].SetAlpha(0, 0);
    tentacles[1].SetAlpha(0, 0);
    tentacles[2].SetAlpha(0, 1);
}

void BogTentacles::Render()
{
    if (!IsActive())
        return;
    for (Sprite& sprite : tentacles)
        sprite.Render();
    waver.Render();
    emitter.Render();
}
