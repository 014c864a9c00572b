/*
 * Drives the dark foyer as a state machine that polls story flags. Setup builds the darkness, the
 * spider and the lamps from the flags as they stand; each update then settles the state, lets a
 * flare move the lamps' glow and passes that glow on to the sprites, the flames and lastly the
 * spider. A flare falls back to dark, while lighting is left only by a new Setup. The timer
 * restarts at each change of state, and a negative value makes a step wait.
 */
#include "Game/setpieces/foyerlight.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* illuminated = u"FoyerIlluminated";

// A lamp's place in this table is also its index in the pool and its emitter group, since AddLamp
// takes the pool's count as the group before adding.
constexpr Vector2 lampPositions[] = {
    {135, 115}, {170, 83},  {180, 115}, {180, 175},  {323, 222},  {357, 190},  {367, 223},  {368, 282},
    {508, 261}, {539, 233}, {548, 262}, {548, 314},  {742, 312},  {743, 262},  {752, 235},  {782, 262},
    {921, 267}, {922, 208}, {932, 176}, {966, 208},  {1132, 167}, {1131, 108}, {1141, 75},  {1176, 107}};

} // namespace

void FoyerSpider::Setup()
{
    Stop();
    if (IsFlagSet(illuminated))
        return;
    sprite.ResetDefaults();
    SetWholeImage(sprite, FindTexture("nav.spider"));
    sprite.SetBlend(0, alphaBlend);
    sprite.SetBlend(1, tintedBlend);
    sprite.SetColor(0xFF000000);
    sprite.SetPosition(514, 97, 0);
    sprite.SetAlpha(0, 1);
    sprite.SetAlpha(1, 1);
    state = stateWatching;
    timer = 0;
}

// This can only lower the silhouette: a level of 0.6 caps it at 0.4, and Update then darkens it
// again by 0.25 a second. With the lamps out the level is 0, so the cap of 1 bounds that gain.
void FoyerSpider::LimitSilhouette(float level)
{
    if (state == stateWatching && sprite.GetAlpha(1) > 1 - level)
        sprite.SetAlpha(1, 1 - level);
}

void FoyerSpider::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state != stateFading && IsFlagSet(illuminated)) {
        timer = 0;
        state = stateFading;
        sprite.SetBlend(0, tintedBlend);
    }
    if (state == stateWatching) {
        sprite.SetAlpha(1, sprite.GetAlpha(1) + 0.25f * seconds);
    } else if (timer > 0) {
        const float step = seconds / 0.3f;
        const float shown = sprite.GetAlpha(0) - step;
        if (shown <= 0) {
            sprite.SetAlpha(0, 0);
            Stop();
        } else {
            sprite.SetAlpha(0, shown);
        }
        sprite.SetAlpha(1, sprite.GetAlpha(1) + step);
    }
    sprite.Commit();
}

void FoyerSpider::Render()
{
    if (IsActive())
        sprite.Render();
}

void FoyerLight::Setup()
{
    Stop();
    const bool lit = IsFlagSet(illuminated);
    shadow.ResetDefaults();
    SetWholeImage(shadow, FindTexture("nav.shadow"));
    shadow.SetScale(static_cast<float>(GameProcess::GetScreenWidth()) / static_cast<float>(shadow.image.frameWidth),
                    static_cast<float>(GameProcess::GetScreenHeight()) / static_cast<float>(shadow.image.frameHeight));
    shadow.SetAlpha(0, lit ? 0.0f : 1.0f);
    spider.Setup();
    lamps.Clear();
    emitter.Reset();
    for (const Vector2& position : lampPositions)
        AddLamp(position.x, position.y, lit);
    // Runs the flames two seconds ahead, the upper life given to them in AddLamp, so they do not
    // start from nothing.
    emitter.Advance(2);
    // A foyer that is already lit starts in stateDark too. The first update with time in it finds
    // the flag and turns to lighting before UpdateLamps runs, so the glow of 1 is not dimmed on
    // the way.
    state = stateDark;
    timer = 0;
    clock = 0;
    flicker = 0;
    // Emblems already back count as seen, so only those set later start a flare.
    for (std::int32_t i = 0; i < emblemCount; ++i)
        emblemsSeen[i] = IsFlagSet(emblemFlags[i]);
}

void FoyerLight::AddLamp(float x, float y, bool lit)
{
    const std::int32_t group = lamps.count;
    Lamp& lamp = *lamps.Add();
    lamp.glow = lit ? 1.0f : 0.0f;
    Sprite& glow = lamp.glowSprite;
    glow.ResetDefaults();
    SetWholeImage(glow, FindTexture("lampglow"));
    glow.SetBlend(0, additiveTinted);
    glow.SetColor(0xFF6ED7CA);
    glow.SetAnchor(0.5f, 0.5f);
    glow.SetPosition(x, y, 0);
    glow.SetAlpha(0, lamp.glow);

    ParticleShader0& s = lamp.flameShader;
    StartPictureShader(s, "lava", additiveTinted, 1.4f, 2);
    SetEmissionBox(s, x - 3, y, 6, 6, true);
    s.SetDirectionAngle(pi / 2, pi / 2);
    s.SetSpeed(10, 15);
    s.SetColors(0xFF6ED7CA, 0xFF4DB5F1);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0}, {0.5f, 0.3f}, {1, 0}});
    emitter.SetShader(group, &s);
    const Vector2 rate{1, 3}, delay{0, 0.5f};
    emitter.AddSource(group, &rate, &delay);
}

void FoyerLight::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateDark && timer > 0) {
        // The flags are read only in the dark, so a flare runs to its end before the foyer can
        // light.
        if (IsFlagSet(illuminated)) {
            state = stateLighting;
            // Only the darkness waits these 0.4 s, then lifts within 2 s; UpdateLamps ignores the
            // timer and brightens the lamps at once.
            timer = -0.4f;
        } else if (SeeNewEmblems()) {
            PlaySfxEx("sfx.spiderling_aggro", 0.4f, 0.5f, 0.2f + 0.6f * globalRng.NextFloat());
        }
    }
    if (state == stateLighting && timer > 0)
        shadow.SetAlpha(0, std::max(shadow.GetAlpha(0) - 0.5f * seconds, 0.0f));
    if (state == stateFlare && timer > 0)
        Flare(seconds);
    shadow.Commit();
    UpdateLamps(seconds);
    emitter.Update(seconds);
    spider.Update(seconds);
}

// Emblem flags set since they were last seen start a flare; true when one did.
bool FoyerLight::SeeNewEmblems()
{
    // The loop has no early exit: emblems set together share one flare, and all of them count
    // towards its length.
    for (std::int32_t i = 0; i < emblemCount; ++i) {
        if (!emblemsSeen[i] && IsFlagSet(emblemFlags[i])) {
            emblemsSeen[i] = true;
            timer = 0;
            state = stateFlare;
        }
    }
    return state == stateFlare;
}

// The lamps swell towards a pulse that rises and falls once, flickering as they go.
void FoyerLight::Flare(float seconds)
{
    const auto emblems = static_cast<std::int32_t>(std::count(emblemsSeen, emblemsSeen + emblemCount, true));
    const float duration = FlareSeconds(emblems);
    const float u = std::min(timer / duration, 1.0f);
    const float pulse = RaisedCosine(twoPi * u);
    // The flicker jumps to between 0.8 and 1 and decays at a rate of 20 per second, so it reaches
    // 0.2 after roughly 0.08 s and jumps again.
    if (flicker < 0.2f)
        flicker = 0.8f + 0.2f * globalRng.NextFloat();
    flicker -= 20 * flicker * seconds;
    // At a pulse of 1 the level is 1 whatever the flicker; at 0 only the flicker is left.
    const float level = pulse + flicker * (1 - pulse);
    const float target = 0.6f * level;
    for (std::int32_t i = 0; i < lamps.count; ++i) {
        Lamp& lamp = lamps[i];
        lamp.glow = Clamped01(lamp.glow + (target - lamp.glow) * 14 * seconds);
        // The lamps share one starting glow and take the same steps, so the first stands for all.
        // At the highest target, 0.6, the level is 0.9 and the silhouette may keep only 0.1.
        if (i == 0)
            spider.LimitSilhouette(Clamped01(1.5f * lamp.glow));
    }
    if (timer >= duration) {
        timer = 0;
        state = stateDark;
    }
}

void FoyerLight::UpdateLamps(float seconds)
{
    // Swings between 0.6 and 1 once every 10 s.
    const float breathing = 0.8f + 0.2f * std::cos(0.2f * pi * clock);
    for (std::int32_t i = 0; i < lamps.count; ++i) {
        Lamp& lamp = lamps[i];
        if (state == stateDark) {
            lamp.glow = Clamped01(lamp.glow - seconds / 0.3f);
            spider.LimitSilhouette(0.75f * lamp.glow);
        } else if (state == stateLighting) {
            lamp.glow = Clamped01(lamp.glow + seconds / 1.4f);
        }
        emitter.SetGroupAlpha(i, lamp.glow);
        lamp.glowSprite.SetAlpha(0, lamp.glow);
        lamp.glowSprite.SetScale(breathing, breathing);
        lamp.glowSprite.Commit();
    }
}

void FoyerLight::Render()
{
    if (!IsActive())
        return;
    // The darkness goes first, so it dims the room behind but not what is drawn after it.
    shadow.Render();
    spider.Render();
    for (std::int32_t i = 0; i < lamps.count; ++i)
        lamps[i].glowSprite.Render();
    emitter.Render();
}
