/*
 * Drives one sprite's alpha from a base level plus a raised cosine of phase. UpdateSteady sways
 * slowly and redraws the speed at each half turn; once the calm time is used up, the next full
 * turn calls StartEpisode. UpdateEpisode then runs a whole number of fast turns and hands back to
 * the steady state. Load reads a scene element and passes it to Setup, which copies the ranges
 * that later draws use.
 */
#include "Game/ambient/sceneflicker.h"

#include "Game/core/players.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Resources/itexture.h"

#include <algorithm>
#include <cmath>

namespace {

// slow and fast are phase speeds in rad/s, turns a number of whole cycles, calm a time in seconds.
struct FlickerRanges {
    FloatRange slow, fast, turns, calm;
};

// By type: lamp, plain, torch.
constexpr FlickerRanges typeRanges[3] = {
    {{pi, 3 * pi}, {19 * pi, 22 * pi}, {4, 8}, {3, 9}},
    {{0.8f * pi, 1.8f * pi}, {12 * pi, 14 * pi}, {6, 10}, {3, 11}},
    {{pi, 8 * pi}, {12 * pi, 16 * pi}, {8, 14}, {3, 6}},
};

float Draw(const FloatRange& range) { return globalRng.RandomFloat(range.min, range.max); }

} // namespace

std::int32_t SceneFlicker::TypeFromName(const char16_t* name)
{
    WideString lower(name);
    lower.ToLower();
    if (lower.Equals(u"lamp"))
        return lamp;
    if (lower.Equals(u"torch"))
        return torch;
    return plain;
}

void SceneFlicker::Load(const XmlNode* element)
{
    Stop();
    if (!element)
        return;
    NarrowString name;
    WideToNarrow(WideString(AttributeText(element, u"texture")), name);
    ITexture* texture = FindTexture(name.data);
    if (!texture)
        return;
    const float x = AttributeFloat(element, u"x", 0);
    const float y = AttributeFloat(element, u"y", 0);
    const float width = AttributeFloat(element, u"targetWidth", static_cast<float>(texture->GetWidth()));
    const float height = AttributeFloat(element, u"targetHeight", static_cast<float>(texture->GetHeight()));
    if (AttributeText(element, u"depth")[0] != 0)
        SetDepth(AttributeFloat(element, u"depth", 0));
    Setup(name.data, x, y, width, height, TypeFromName(AttributeText(element, u"type")));
}

void SceneFlicker::Setup(const char* textureName, float x, float y, float width, float height, std::int32_t type)
{
    Stop();
    ITexture* texture = textureName ? FindTexture(textureName) : nullptr;
    if (!texture)
        return;
    sprite.ResetDefaults();
    SetWholeImage(sprite, texture);
    sprite.SetBlend(0, additiveBlend);
    sprite.SetScale(width / static_cast<float>(sprite.image.frameWidth),
                    height / static_cast<float>(sprite.image.frameHeight));
    sprite.SetPosition(x, y, 0);

    // Clamping keeps the table index valid: -1 reads the lamp row, 7 the torch row.
    const FlickerRanges& ranges = typeRanges[std::clamp(type, 0, 2)];
    slowSpeed = ranges.slow;
    fastSpeed = ranges.fast;
    episodeTurns = ranges.turns;
    calm = ranges.calm;
    state = steady;
    episodeClock = 0;
    phase = 0;
    phaseSpeed = 1.5f * pi + 4.5f * pi * globalRng.NextFloat();
    amplitude = 1;
    baseLevel = 0;
    halfTurns = 0;
    episodeSpan = twoPi;
    calmTimer = calm.min;
}

void SceneFlicker::Update(float seconds)
{
    if (state < 0)
        return;
    if (IsLowDetail()) {
        // The state becomes idle, so raising the detail again does not bring the light back; a new
        // set-up does.
        Stop();
        return;
    }
    episodeClock += seconds;
    if (episodeClock > 0) {
        if (state == steady)
            UpdateSteady(seconds);
        else
            UpdateEpisode(seconds);
    }
    float level = baseLevel + swayStrength * amplitude * RaisedCosine(phase);
    ClampFloat(level, 0, 1);
    sprite.SetAlpha(0, level);
    sprite.Commit();
}

void SceneFlicker::UpdateSteady(float seconds)
{
    amplitude = std::min(1.0f, amplitude + seconds / settleSeconds);
    baseLevel = std::min(steadyLevel, baseLevel + seconds);
    calmTimer -= seconds;
    phase += phaseSpeed * seconds;
    // halfTurns counts the multiple of pi to reach next. 0 is passed at once, then pi and 2 pi are
    // awaited; at 2 pi a full turn is taken off phase and halfTurns returns to 1. So phase stays
    // small and the speed changes about where the cosine is flat.
    if (phase < static_cast<float>(halfTurns) * pi)
        return;
    phaseSpeed = Draw(slowSpeed);
    if (halfTurns != 2) {
        ++halfTurns;
        return;
    }
    halfTurns = 1;
    phase -= twoPi;
    if (calmTimer < 0)
        StartEpisode();
}

void SceneFlicker::StartEpisode()
{
    const std::int32_t turns = globalRng.RandomRange(static_cast<std::int32_t>(episodeTurns.min),
                                                     static_cast<std::int32_t>(episodeTurns.max));
    episodeSpan = twoPi * static_cast<float>(turns);
    const float r1 = globalRng.NextFloat();
    const float r2 = globalRng.NextFloat();
    // The product of two draws averages a quarter, which favours the slow end: a torch, with 12 to
    // 16 pi, gets 13 pi on average.
    phaseSpeed = fastSpeed.min + r1 * r2 * (fastSpeed.max - fastSpeed.min);
    state = episode;
    episodeClock = 0;
}

void SceneFlicker::UpdateEpisode(float seconds)
{
    // A 4-turn episode at 20 pi rad/s spans 8 pi and lasts 0.4 s. The base level falls to 0 at
    // half time and comes back, while the amplitude drops from 1 to 0.28 and recovers in
    // UpdateSteady.
    const float t = std::min(1.0f, episodeClock / (episodeSpan / phaseSpeed));
    baseLevel = steadyLevel * (0.5f + 0.5f * std::cos(twoPi * t));
    const float fading = 1 - t;
    amplitude = 0.28f + 0.72f * fading * fading * fading;
    phase += phaseSpeed * seconds;
    if (phase < episodeSpan)
        return;
    phase -= episodeSpan;
    phaseSpeed = Draw(slowSpeed);
    halfTurns = 0;
    calmTimer = Draw(calm);
    state = steady;
    episodeClock = 0;
}

void SceneFlicker::Render()
{
    if (state >= 0)
        sprite.Render();
}

void SceneFlicker::Stop()
{
    state = idle;
    episodeClock = 0;
}
