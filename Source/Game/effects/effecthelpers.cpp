/*
 * Turns short requests from the effects into the call sequences that sprites, particle shaders and
 * emitters need, keeping no state of its own. Pictures and fonts are looked up by name in the
 * resource loader, and a failed picture lookup travels on as a null pointer into the image
 * setters. The shader starters are layered: the glow calls the centred one, that calls the picture
 * one, and that the plain restart, so curve keys belong after the starter. The rest is small
 * arithmetic on keys, vectors and step lengths.
 */
#include "Game/effects/effecthelpers.h"

#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Resources/imageinfo.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

ITexture* FindTexture(const char* name) { return ResourceLoader::Instance()->FindPicture(name); }

// The cast turns a loaded resource of another kind into null, so callers have a single failure
// value to test.
Font* FindFont(const char* name) { return dynamic_cast<Font*>(ResourceLoader::Instance()->Find(name)); }

void SetWholeImage(Sprite& sprite, ITexture* texture)
{
    ImageInfo whole;
    whole.SetWholeTexture(texture);
    sprite.SetImageInfo(&whole);
    // The frame is chosen after the image, so that index 0 refers to the new picture and not to
    // the former one.
    sprite.SetFrame(0);
}

void SetWholeImageOrHide(Sprite& sprite, const char* name)
{
    ITexture* picture = FindTexture(name);
    SetWholeImage(sprite, picture);
    // Set both ways, so a sprite hidden by an earlier missing picture shows again once a lookup
    // succeeds.
    sprite.SetVisible(picture != nullptr);
}

void SetGridImage(Sprite& sprite, ITexture* texture, std::int32_t cellWidth, std::int32_t cellHeight,
                  std::int32_t frames, std::int32_t columns, std::int32_t rows)
{
    ImageInfo cells;
    cells.Set(texture, 0, 0, cellWidth, cellHeight, frames, columns, rows);
    sprite.SetImageInfo(&cells);
    sprite.SetFrame(0);
}

void SetGridImage(ParticleShader0& shader, ITexture* texture, std::int32_t cellWidth, std::int32_t cellHeight,
                  std::int32_t frames, std::int32_t columns, std::int32_t rows)
{
    ImageInfo cells;
    cells.Set(texture, 0, 0, cellWidth, cellHeight, frames, columns, rows);
    // No frame is chosen here, unlike for a sprite; SetRandomFrames does that through the phase.
    shader.SetImageInfo(&cells);
}

void SetRandomFrames(ParticleShader0& shader, const char* image, std::int32_t cell, std::int32_t frames,
                     std::int32_t columns, std::int32_t rows)
{
    SetGridImage(shader, FindTexture(image), cell, cell, frames, columns, rows);
    shader.SetPhase(0, 1);
}

void StartShaderAfresh(ParticleShader0& shader, std::int32_t blend, float lifeMin, float lifeMax)
{
    // Curve keys added before this call are lost, so callers append theirs afterwards. Size,
    // colours, pivot and image are left to the caller.
    shader.ClearCurves();
    shader.SetBlend(0, blend);
    shader.SetLife(lifeMin, lifeMax);
}

void StartPictureShader(ParticleShader0& shader, const char* image, std::int32_t blend, float lifeMin, float lifeMax)
{
    StartShaderAfresh(shader, blend, lifeMin, lifeMax);
    SetShaderImage(shader, image);
}

void StartCentredShader(ParticleShader0& shader, const char* image, std::int32_t blend, float lifeMin, float lifeMax)
{
    StartPictureShader(shader, image, blend, lifeMin, lifeMax);
    shader.SetPivot(0.5f, 0.5f);
}

void StartCentredGlow(ParticleShader0& shader, const char* image, float lifeMin, float lifeMax, float sizeMin,
                      float sizeMax, std::uint32_t colourA, std::uint32_t colourB)
{
    StartCentredShader(shader, image, additiveTinted, lifeMin, lifeMax);
    shader.SetSize(sizeMin, sizeMax);
    shader.SetColors(colourA, colourB);
}

void RenderInstances(Sprite& sprite, std::int32_t count)
{
    // A count of 0 or less draws nothing; otherwise the last instance is the one left selected.
    for (std::int32_t i = 0; i < count; ++i) {
        sprite.SelectInstance(i);
        sprite.Render();
    }
}

void SetWholeImage(ParticleShader0& shader, ITexture* texture)
{
    ImageInfo whole;
    whole.SetWholeTexture(texture);
    shader.SetImageInfo(&whole);
}

void SetEmissionBox(ParticleShader0& shader, float x, float y, float w, float h, bool filled)
{
    shader.SetRectangle(w, h, filled);
    shader.SetCenter(x, y, 0);
}

void AddKeys(ParticleShader0& shader, KeyCurve& curve, std::initializer_list<CurveKey> keys)
{
    for (const CurveKey& key : keys)
        shader.AddKey(key.t, key.value, &curve);
}

void AddEmissionSource(ParticleEmitter& emitter, std::int32_t group, float rateMin, float rateMax, float delayMin,
                       float delayMax)
{
    // Each range travels as a vector, the minimum in x and the maximum in y.
    const Vector2 rate{rateMin, rateMax};
    const Vector2 delay{delayMin, delayMax};
    emitter.AddSource(group, &rate, &delay);
}

void AddEmissionSource(ParticleEmitter& emitter, std::int32_t group, float rateMin, float rateMax)
{
    AddEmissionSource(emitter, group, rateMin, rateMax, 0, 0);
}

void AdvanceInSteps(ParticleEmitter& emitter, float seconds, float step)
{
    // Rounds to the nearest whole number of steps, so the run can differ from the request by up to
    // half a step: 0.12 s in steps of 0.05 gives 2.4 + 0.5, cut to 2 steps or 0.1 s. The step must
    // be above 0 because it divides.
    const auto steps = static_cast<std::int32_t>(seconds / step + 0.5f);
    for (std::int32_t i = 0; i < steps; ++i)
        emitter.Advance(step);
}

void SetShaderImage(ParticleShader0& shader, const char* name)
{
    SetWholeImage(shader, FindTexture(name));
}

void SetScreenSpin(ParticleShader0& shader, float startMin, float startMax, float spinMin, float spinMax)
{
    // The first two ranges stay at 0 to 0, so only the last axis turns.
    shader.SetStartRotation(0, 0, 0, 0, startMin, startMax);
    shader.SetRotationSpeed(0, 0, 0, 0, spinMin, spinMax);
}

void AddKeys(ParticleShader0& shader, void (ParticleShader0::*add)(float, float), std::initializer_list<CurveKey> keys)
{
    for (const CurveKey& key : keys)
        (shader.*add)(key.t, key.value);
}

void AddColourKeys(ParticleShader0& shader, std::initializer_list<std::pair<float, std::uint32_t>> keys)
{
    for (const auto& [t, colour] : keys)
        shader.AddColorKey(t, colour);
}

void AddEasedSizeKeys(ParticleShader0& shader, std::int32_t count, float base, float span, int power)
{
    const auto last = static_cast<float>(std::max(count - 1, 1)); // a single key lies at t = 0
    for (std::int32_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / last;
        // The distance left to the full size shrinks as a power of 1 - t, so growth is fast first
        // and slow at the end. With 3 keys, base 10, span 20 and power 2 the sizes are 10, 25 and
        // 30.
        shader.AddSizeKey(t, base + span * (1 - std::pow(1 - t, static_cast<float>(power))));
    }
}

Vector3 Normalized(const Vector3& v)
{
    const float length = Length(v);
    // The test keeps a zero vector from dividing by zero.
    return length > 0 ? v * (1 / length) : v;
}

float FixedStepLength(float seconds)
{
    constexpr float longest = 0.01f;
    // A frame of 0.005 s is used as it is, while one of 0.02 s, a zero or a negative one gives
    // 0.01, so the result is above zero and can serve as a divisor or loop step.
    return seconds > nearZero && seconds <= longest ? seconds : longest;
}
