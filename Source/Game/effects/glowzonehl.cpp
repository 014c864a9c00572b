/*
 * Fills a rectangle, a mask's pixels or a scene object's shape with glow and star particles whose
 * amount and size grow with the area. The three setters stop the effect, describe the zone and
 * hand its area to Build, which configures the shaders and emitter and starts the fade-in. Update
 * then moves the alpha of all three groups together, first by the clock and later by whether input
 * is blocked. The look is held by reference and read in both Build and Update, so it must outlive
 * the object.
 */
#include "Game/effects/glowzonehl.h"

#include "Game/core/inputblock.h"
#include "Game/core/scenebuilder.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"

#include <algorithm>

namespace {

constexpr std::int32_t glowZonePixelThreshold = 5;
constexpr float smallestArea = 48 * 48;
constexpr float areaRange = 240 * 240 - smallestArea;

float AreaFraction(float area) { return (area - smallestArea) / areaRange; }

} // namespace

float ZoneEmissionFactor(float area) { return std::clamp(2 + 8 * AreaFraction(area), 2.0f, 10.0f); }

float ZoneSizeFactor(float area) { return std::clamp(0.6f + 0.4f * AreaFraction(area), 0.6f, 1.0f); }

void GlowZoneHL::SetRect(const FRect& rect, float delay)
{
    Stop();
    zone.SetCenter(rect.x, rect.y, 0);
    zone.SetRectangle(rect.width, rect.height, true);
    Build(rect.width * rect.height, delay);
}

void GlowZoneHL::SetImage(MaskResource* mask, float x, float y, float scale, float delay)
{
    Stop();
    // Without a mask, or when no zone can be made from it, the highlight stays idle, since Stop
    // has already run.
    if (!mask || !SetZonePixels(zone, *mask, glowZonePixelThreshold))
        return;
    zone.SetCenter(x, y, 0);
    zone.SetScale(scale);
    Build(static_cast<float>(mask->width) * scale * static_cast<float>(mask->height) * scale, delay);
}

void GlowZoneHL::SetShape(SceneBuilder* builder, const SceneObject* object, float delay)
{
    Stop();
    SceneImage* image = FindShapeImage(*builder, *object);
    if (!image || !SetZonePixels(zone, *image->backgroundMask, glowZonePixelThreshold))
        return;
    // The area is taken from the scaled picture, so a shrunken object gets fewer and smaller
    // particles. Both pointers passed in are dereferenced and must not be null.
    const float width = static_cast<float>(image->backgroundImage->GetWidth()) * object->scaleW;
    const float height = static_cast<float>(image->backgroundImage->GetHeight()) * object->scaleH;
    zone.SetCenter(-width / 2, -height / 2, 0);
    zone.SetScale(object->scaleW);
    Build(width * height, delay);
}

void GlowZoneHL::Build(float area, float delay)
{
    // Both factors come first: SetUpGlow reads the size factor, and the rates below read the
    // emission factor.
    emissionFactor = ZoneEmissionFactor(area);
    sizeFactor = ZoneSizeFactor(area);
    for (ParticleShader0* shader : {&glowShader, &starShaders[0], &starShaders[1]})
        shader->PositionGenerator::CopyFrom(zone);
    SetUpGlow();
    SetUpStars();

    const float r = emissionFactor;
    emitter.Reset();
    emitter.SetShader(0, &glowShader);
    emitter.SetShader(1, &starShaders[0]);
    emitter.SetShader(2, &starShaders[1]);
    const Vector2 glowRate{1.2f * r, 1.2f * r}, glowDelay{0, 0};
    // For the smallest zones r is 2, giving 3 to 5, and for the largest it is 10, giving 15 to 25.
    const Vector2 largeRate{1.5f * r, 2.5f * r}, largeDelay{0, 0.2f};
    const Vector2 smallRate{0.2f * r, 0.22f * r}, smallDelay{0, 0.8f};
    emitter.AddSource(0, &glowRate, &glowDelay);
    emitter.AddSource(1, &largeRate, &largeDelay);
    emitter.AddSource(2, &smallRate, &smallDelay);
    // Has to follow the sources, which are what fills the zone during the pre-run.
    emitter.Advance(prerunSeconds);

    state = 0;
    clock = -delay;
}

void GlowZoneHL::SetUpGlow()
{
    ParticleShader0& glow = glowShader;
    StartPictureShader(glow, "fire7", additiveTinted, 4, 4);
    glow.SetDirectionAngle(pi / 2, pi / 2);
    glow.SetSpeed(4, 8);
    SetScreenSpin(glow, 0, twoPi, -0.12566371f, 0.12566371f);
    glow.SetSize(0.75f * sizeFactor, 0.9f * sizeFactor);
    glow.SetPhase(0, 1);
    glow.SetColors(look.glowColours[0], look.glowColours[1]);
    const float g = look.glowPlateau;
    AddKeys(glow, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, g}, {0.6f, g}, {1, 0}});
}

void GlowZoneHL::SetUpStars()
{
    const char* images[2] = {"star4", "star11"};
    for (std::int32_t i = 0; i < 2; ++i) {
        ParticleShader0& star = starShaders[i];
        StartCentredShader(star, images[i], additiveTinted, 1.8f, 2.4f);
        star.SetBlend(1, additiveTinted);
        star.SetDirectionAngle(pi / 2, pi / 2);
        star.SetSpeed(3, 12);
        SetScreenSpin(star, 0, twoPi, -3.7699115f, -2.5132742f);
        star.SetColors(look.starColours[0], look.starColours[1]);
        star.SetSize(0.25f, 0.35f);
        AddKeys(star, &ParticleShader0::AddGlowKey, {{0, 0.5f}, {0.5f, 1}, {0.8f, 1}, {1, 0.5f}});
        star.SetGlowCurvePeriod(0.6f);
    }
    ParticleShader0& large = starShaders[0];
    // Replaces the 3 to 12 both star kinds got in the loop, so it must come after it.
    large.SetSpeed(6, 24);
    AddKeys(large, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.6f, 0.45f}, {0.8f, 0.45f}, {1, 0}});
    AddKeys(large, &ParticleShader0::AddSizeKey, {{0, 1}, {0.3f, 1}, {0.5f, 1.2f}, {0.7f, 1}, {1, 1}});
    large.SetSizeCurvePeriod(1);
    ParticleShader0& small = starShaders[1];
    AddKeys(small, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.6f, 0.8f}, {0.8f, 1}, {1, 0}});
    // The size jumps from 0.3 to 0.9 and back around 0.8, where the alpha also peaks, so each
    // small star flashes once.
    AddKeys(small, &ParticleShader0::AddSizeKey, {{0, 0.1f}, {0.78f, 0.3f}, {0.8f, 0.9f}, {0.82f, 0.3f}, {1, 0.1f}});
}

void GlowZoneHL::SetAlpha(float alpha)
{
    for (std::int32_t group = 0; group < 3; ++group)
        emitter.SetGroupAlpha(group, alpha);
}

void GlowZoneHL::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    // The fade-in follows the clock alone; blocked input has no effect until state 1.
    if (state == 0 && clock > 0) {
        SetAlpha(std::min(clock / look.fadeInSeconds, 1.0f));
        if (clock >= look.fadeInSeconds) {
            state = 1;
            clock = 0;
        }
    }
    // Not an else: the update that completes the fade-in also runs this, so a block already in
    // force starts to fade the zone at once.
    if (state == 1) {
        const float change = seconds / blockFadeSeconds;
        // Group 1 can stand for all three because SetAlpha gives them the same value. Stepping
        // from the current alpha lets a fade turn round midway; an update of 0.03 seconds moves it
        // by 0.1.
        SetAlpha(std::clamp(emitter.GetGroupAlpha(1) + (IsInputBlocked() ? -change : change), 0.0f, 1.0f));
    }
    emitter.Update(seconds);
}

void GlowZoneHL::Render()
{
    if (state >= 0)
        emitter.Render();
}
