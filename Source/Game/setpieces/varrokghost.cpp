/*
 * Plays the story of a haunted mirror as a state machine driven by story flags, two of which it
 * sets itself. Setup picks the starting state from the flags, so the mirror can open partway
 * through its story. In each active Update, RunStory first moves the state and the two ghost
 * levels, then the candles are looked after, and last ShowGhosts and ShowKey turn levels, clock
 * and state into positions and alphas. The timer restarts with each phase, while the clock runs on
 * and drives the swaying.
 */
#include "Game/setpieces/varrokghost.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* candleFlags[2] = {u"AtlantisCandle1", u"AtlantisCandle2"};
constexpr const char16_t* keyTaken = u"VarrokKeyAcquired";

struct CandlePlace {
    Vector3 smoke;
    Vector2 flame;
};
constexpr CandlePlace candles[2] = {{{150, 460, 0}, {148, 468}}, {{370, 457, 0}, {370, 457}}};

bool BothCandlesLit() { return IsFlagSet(candleFlags[0]) && IsFlagSet(candleFlags[1]); }

// A ghost's sprite at seven tenths size, hidden until it fades in.
void SetUpHiddenGhost(Sprite& sprite, const char* image, float anchorX)
{
    sprite.ResetDefaults();
    SetWholeImage(sprite, FindTexture(image));
    sprite.SetAnchor(anchorX, 0.09375f);
    sprite.SetScale(0.7f, 0.7f);
    sprite.SetAlpha(0, 0);
}

} // namespace

// Rebuilds everything from the flags, so it can be called again. The smoke emitter has to be reset
// before LightNewCandles, which takes a candle without a smoke source as not yet lit.
void VarrokGhost::Setup()
{
    Stop();
    mirrorMask.ResetDefaults();
    SetWholeImage(mirrorMask, FindTexture("nav.mirrormask"));
    mirrorMask.SetPosition(0, 121, 0);
    mirrorMask.SetAlpha(0, 1);
    SetUpHiddenGhost(ghost, "nav.varrokghost", 0.5546875f);
    SetUpHiddenGhost(prince, "nav.princeghost", 0.484375f);
    key.ResetDefaults();
    SetWholeImage(key, FindTexture("nav.key"));
    key.SetAlpha(0, 0);
    SetUpSmoke();
    smokeEmitter.Reset();
    smokeEmitter.SetShader(0, &smokeShader);
    smokeEmitter.SetShader(1, &smokeShader);
    for (BrazierFlame& flame : candleFlames)
        flame.Stop();

    timer = 0;
    clock = 0;
    ghostLevel = 0;
    princeLevel = 0;
    keyAlpha = 0;
    state = stateWaiting;
    // A taken key wins over the other flags. With the second dusting done and both candles lit the
    // apparition is skipped and the key is there at full alpha; anything less starts in
    // stateWaiting and RunStory catches up from there.
    if (IsFlagSet(keyTaken)) {
        state = stateKeyTaken;
    } else if (IsFlagSet(u"MirrorDusted2") && BothCandlesLit()) {
        state = stateKey;
        keyAlpha = 1;
    }
    LightNewCandles();
    // Candles that are already lit get 5 s of smoke run ahead, so the smoke does not begin from
    // nothing on entry.
    if (smokeEmitter.GetSourceCount() > 0)
        smokeEmitter.Advance(5);
}

void VarrokGhost::SetUpSmoke()
{
    ParticleShader0& s = smokeShader;
    StartCentredShader(s, "rain", tintedBlend, 5, 8);
    SetEmissionBox(s, 0, -16, 1, 1, true);
    s.SetDirectionAngle(pi / 2, pi / 2);
    s.SetSpeed(12, 18);
    s.SetStartRotation(0, 0, 0, 0, pi / 2, pi / 2);
    s.SetOscillationX(0, 4, 0.15f * pi, 0.25f * pi, 0, twoPi, 0, 0);
    s.SetSize(0.5f, 0.8f);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.3f}, {0.4f, 1}, {1, 1}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.4f}, {0.4f, 0.4f}, {1, 0}});
    AddColourKeys(s, {{0, 0xFF2CA5FF}, {0.4f, 0xFF2CA5FF}, {0.8f, 0xFFB551F4}, {1, 0xFFB551F4}});
}

// Adds a smoke source on every call without looking at the flag or at earlier sources;
// LightNewCandles makes that check. The candle indexes the arrays and must be 0 or 1.
void VarrokGhost::LightCandle(std::int32_t candle)
{
    const CandlePlace& place = candles[candle];
    const Vector2 rate{1, 2}, noDelay{0, 0};
    smokeEmitter.AddSourceAt(candle, &place.smoke, &rate, &noDelay);
    candleFlames[candle].Setup(place.flame.x, place.flame.y, 2.5f, 0);
}

// A candle whose flag is set and which does not smoke yet is lit, once.
void VarrokGhost::LightNewCandles()
{
    for (std::int32_t candle = 0; candle < 2; ++candle) {
        if (smokeEmitter.CountSources(candle) == 0 && IsFlagSet(candleFlags[candle]))
            LightCandle(candle);
    }
}

void VarrokGhost::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (timer > 0)
        RunStory(seconds);
    LightNewCandles();
    smokeEmitter.Update(seconds);
    for (BrazierFlame& flame : candleFlames)
        flame.Update(seconds);
    mirrorMask.Commit();
    ShowGhosts();
    ShowKey(seconds);
}

// Each phase moves on in the frame after the one that entered it.
void VarrokGhost::RunStory(float seconds)
{
    if (state == stateWaiting) {
        if (BothCandlesLit()) {
            timer = 0;
            state = stateFaint;
        }
    } else if (state == stateFaint) {
        // The ceiling holds the level at 0.15 before any dusting and 0.35 after the first. At 0.25
        // a second, 0.15 is reached in 0.6 s and the step to 0.35 takes another 0.8 s.
        float ceiling = 0.15f;
        if (IsFlagSet(u"MirrorDusted2")) {
            ceiling = 1;
            state = stateShowing;
            timer = 0;
            PlaySfx("sfx.varrokghost", 0);
            SetFlagOnce(u"MirrorVarrokAppeared");
        } else if (IsFlagSet(u"MirrorDusted1")) {
            ceiling = 0.35f;
        }
        ghostLevel = std::clamp(ghostLevel + 0.25f * seconds, 0.0f, ceiling);
    } else if (state == stateShowing) {
        ghostLevel = Clamped01(ghostLevel + 0.5f * seconds);
        if (timer >= 2) {
            timer = 0;
            state = stateTurning;
        }
    } else if (state == stateTurning) {
        ghostLevel = Clamped01(ghostLevel - 0.5f * seconds);
        princeLevel = Clamped01(princeLevel + 0.5f * seconds);
        if (timer >= 3) {
            timer = 0;
            state = stateKey;
        }
    } else if (state == stateKey) {
        SetFlagOnce(u"VarrokKeyAppeared");
        princeLevel = Clamped01(princeLevel - seconds / 5);
        // The 5 s are also the length of the prince's fade. Leaving earlier would freeze him half
        // faded, as stateKeyTaken no longer lowers princeLevel. A key taken sooner still vanishes
        // at once, because ShowKey reads the flag itself.
        if (timer >= 5 && IsFlagSet(keyTaken)) {
            state = stateKeyTaken;
            timer = 0;
        }
    }
}

// Both drift in the mirror and pulse gently.
void VarrokGhost::ShowGhosts()
{
    const float c = clock;
    const float x = 277 + 3 * std::cos(0.24f * pi * c);
    const float y = 274 + 4 * std::sin(0.33f * pi * c);
    // The pulse swings between 0.6 and 1 every 4 s, so at full level the alpha moves between 0.42
    // and 0.7.
    const float pulse = 0.8f + 0.2f * std::cos(0.5f * pi * c);
    ghost.SetPosition(x, y, 0);
    ghost.SetAlpha(0, 0.7f * ghostLevel * pulse);
    ghost.Commit();
    prince.SetPosition(x, y, 0);
    prince.SetAlpha(0, 0.7f * princeLevel * pulse);
    prince.Commit();
}

// The key fades in over 2 s while it waits to be taken and is gone 0.2 s after; it
// glints every 3.3 s.
void VarrokGhost::ShowKey(float seconds)
{
    const float rate = state == stateKey && !IsFlagSet(keyTaken) ? 0.5f : -5.0f;
    keyAlpha = Clamped01(keyAlpha + rate * seconds);
    const float c = clock;
    // Above 0 only while the cosine is below -0.8, about 0.7 s of each round, and 1 when it
    // reaches -1.
    const float glint = Clamped01(-4 - 5 * std::cos(0.6f * pi * c));
    key.SetAlpha(0, keyAlpha);
    key.SetAlpha(1, 0.6f * glint * glint);
    key.SetPosition(246 + 5 * std::cos(0.4f * pi * c), 292 + 2.5f * std::sin(0.4f * pi * c), 0);
    key.SetScale(0.8f, 0.8f);
    key.Commit();
}

void VarrokGhost::Render()
{
    if (!IsActive())
        return;
    ghost.Render();
    prince.Render();
    mirrorMask.Render();
    smokeEmitter.Render();
    candleFlames[0].Render();
    candleFlames[1].Render();
    key.Render();
}
