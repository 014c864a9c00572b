/*
 * Plays a one-shot scene as a chain of states driven by a timer. Update works in a fixed order:
 * Swell scales and fades the phoenix, Flash runs the burst, Emit starts drops at the current
 * scale, Simulate moves them, and CommitDrops turns the live ones into sprite instances for
 * Render. The drops are records of a pool filled once in Setup, where a life of -1 marks a free
 * record and a negative age a birth still to come.
 */
#include "Game/setpieces/cottagephoenix.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float soundDelay = 0.8f;
constexpr float fullScale = 2.6f;
constexpr float creep = 0.03f; // the growth that goes on once nearly full
constexpr float sheddingSeconds = 2;
constexpr float gravity = 300; // px/s^2
constexpr float freeLife = -1;
constexpr std::int32_t outlineAlpha = 5;
constexpr std::int32_t glowBlend = additiveBlend;

void SetUpGlowSprite(Sprite& sprite, const char* image)
{
    sprite.ResetDefaults();
    SetWholeImage(sprite, FindTexture(image));
    sprite.SetBlend(0, glowBlend);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetAlpha(0, 0);
}

} // namespace

void PhoenixAspect::Setup()
{
    Stop();
    if (IsFlagSet(u"PhoenixRose"))
        return;
    SetUpGlowSprite(phoenix, "nav.phoenix");
    phoenix.SetColor(0xFFFFC14A);
    phoenix.SetPosition(static_cast<float>(GameProcess::GetScreenWidth()) / 2,
                        static_cast<float>(GameProcess::GetScreenHeight()) / 2 - 64, 640);
    phoenix.SetScale(0, 0);
    SetUpGlowSprite(flash, "nav.phoenix");
    flash.SetColor(0xFFFFE076);
    SetUpGlowSprite(dropSprite, "lava");

    auto* mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find("nav.mask.phoenixoutline"));
    // Drops start on the pixels collected from the mask. If the mask is not found, a rectangle of
    // the phoenix frame's size is used, so the phoenix image has to be set first.
    if (mask) {
        MemPodPool<std::int32_t> pixels;
        const std::int32_t rowWidth = mask->CollectPixels(outlineAlpha, pixels);
        if (pixels.count > 0)
            dropShape.SetPixelList(pixels.data, pixels.count, rowWidth);
    } else {
        dropShape.SetRectangle(static_cast<float>(phoenix.image.frameWidth),
                               static_cast<float>(phoenix.image.frameHeight), true);
    }

    // All 400 records are added here and reused. A zeroed record has life 0, which Emit would take
    // as in use, so each is marked free.
    drops.Clear();
    for (std::int32_t i = 0; i < dropPoolSize; ++i)
        drops.AddZeroed()->life = freeLife;
    timer = 0;
    stepCarry = 0;
    emitCarry = 0;
    dropCount = 0;
    emitRate = 100;
    state = stateWaiting;
}

void PhoenixAspect::Update(float seconds)
{
    if (!IsActive())
        return;
    if (state == stateWaiting) {
        if (!IsFlagSet(u"PhoenixRose"))
            return;
        // The timer counts up from -0.8, so the growth begins after the same delay that is given
        // to the sound.
        timer = -soundDelay;
        state = stateDelay;
        PlaySfx("sfx.phoenixaspect", soundDelay);
    }
    timer += seconds;
    if (state == stateDelay) {
        if (timer < 0)
            return;
        state = stateSwelling;
    }
    const float scale = Swell(seconds);
    if (state == stateFlash && timer > 0)
        Flash();
    if (state == stateShedding && timer > sheddingSeconds) {
        state = stateFading;
        timer = 0;
    }
    // The fading state ends the births, while drops already born live out their 1.4 to 1.8 s.
    if (state < stateFading)
        Emit(seconds, scale);
    phoenix.Commit();
    flash.Commit();
    Simulate(seconds);
    CommitDrops();
}

// Each frame closes 8 * seconds of the gap to the target: from scale 1, a 1/60 s frame adds 8 / 60
// * 1.6, about 0.21. Within 0.03 of 2.6 the target moves ahead of the scale, so growth settles at
// 0.24 per second instead of dying out. Alpha is full from scale 2; once the flash begins, past
// scale 2.3, it loses 0.5 per second and is gone within the 2.16 s of flash and shedding.
float PhoenixAspect::Swell(float seconds)
{
    const float s = phoenix.scaleX;
    const float target = fullScale - s < creep ? s + creep : fullScale;
    if (state == stateSwelling && target - s < 0.3f) {
        state = stateFlash;
        timer = 0;
    }
    const float grown = s + 8 * seconds * (target - s);
    phoenix.SetAlpha(0, Clamped01(state == stateSwelling ? grown / 2 : phoenix.GetAlpha(0) - seconds / 2));
    phoenix.SetScale(grown, grown);
    return grown;
}

// A bright copy bursts out of the phoenix while the whole picture pulses.
void PhoenixAspect::Flash()
{
    // Capped at 1 so that the last frame gives alpha 0 and no zoom, leaving neither the copy nor
    // the pulse behind. Halfway through, the zoom is 2 * 0.5 * 0.08 = 0.08.
    const float p = std::min(timer / flashSeconds, 1.0f);
    const float e = Clamped01(p < 0.5f ? 6 * p : 2 * (1 - p) * (1 - p));
    const float g = 2 + 6 * EaseOut(p);
    flash.SetPosition(phoenix.x, phoenix.y, phoenix.z);
    flash.SetAlpha(0, 0.75f * e);
    flash.SetScale(g, g);
    const float m = (1 - std::cos(twoPi * p)) * (1 - p) * 0.08f;
    ScreenTremor(0, 0, m, m);
    if (timer >= flashSeconds) {
        state = stateShedding;
        timer -= flashSeconds;
    }
}

void PhoenixAspect::Emit(float seconds, float scale)
{
    // The fraction of a drop is carried over: at 100 per second a 1/60 s frame owes 1.67, so one
    // is born and 0.67 waits. The rate is then 160, and the next frame owes 3.33.
    emitCarry += emitRate * seconds;
    const float whole = std::floor(emitCarry);
    emitCarry -= whole;
    const auto n = static_cast<std::int32_t>(whole);
    if (n >= 1)
        emitRate = 160;
    const float width = static_cast<float>(phoenix.image.frameWidth) * scale;
    const float height = static_cast<float>(phoenix.image.frameHeight) * scale;
    const Vector3 source{phoenix.x, phoenix.y + 64, phoenix.z};
    for (std::int32_t k = 0; k < n; ++k) {
        Drop* drop = nullptr;
        for (std::int32_t i = 0; i < drops.count && !drop; ++i)
            if (drops[i].life < 0)
                drop = &drops[i];
        // With no free record the birth is skipped, not postponed. At 160 per second and at most
        // 1.8 s of life, about 288 drops are alive at once.
        if (!drop)
            continue;
        const Vector2 depthRange{-2, 2};
        dropShape.SetDepthRange(&depthRange);
        float x = 0, y = 0, z = 0;
        dropShape.Generate(x, y, z);
        drop->position = Vector3{phoenix.x, phoenix.y, phoenix.z} + scale * Vector3{x, y, z} -
                         Vector3{width / 2, height / 2, 0};
        drop->velocity = 20 * globalRng.NextFloat() * Normalized(drop->position - source);
        drop->baseSize = drop->size = 16 + 64 * globalRng.NextFloat();
        drop->life = 1.4f + 0.4f * globalRng.NextFloat();
        // Spreads the births over the frame: three drops in 1/60 s get ages 0, -1/180 and -1/90.
        drop->age = -seconds * static_cast<float>(k) / static_cast<float>(n);
    }
}

// Fixed sub-steps between 1/120 and 1/30 s; what is left waits for the next frame.
void PhoenixAspect::Simulate(float seconds)
{
    // A 0.1 s frame is cut into steps of 1/30 s, while at 240 frames per second a step of 1/120 s
    // runs every second frame.
    const float step = std::clamp(seconds, shortestStep, longestStep);
    stepCarry += seconds;
    while (stepCarry >= step) {
        stepCarry -= step;
        SubStep(step);
    }
}

void PhoenixAspect::SubStep(float step)
{
    // The sums are reset for the whole pool first, because AccumulateDropForces also writes to
    // later drops. When a drop moves, its pairs with lower indices are already summed, and each
    // pair was measured before either of its drops had moved. Contacts starts at 1, so the average
    // below never divides by zero.
    for (std::int32_t i = 0; i < drops.count; ++i) {
        drops[i].force = Vector3{};
        drops[i].sizeSum = drops[i].baseSize;
        drops[i].contacts = 1;
    }
    for (std::int32_t i = 0; i < drops.count; ++i) {
        Drop& d = drops[i];
        d.age += step;
        if (d.life <= d.age) {
            d.life = freeLife;
            continue;
        }
        if (d.age < 0)
            continue;
        AccumulateDropForces(i);
        const Vector3 a = d.force + Vector3{0, gravity, 0} - 0.1f * d.velocity;
        d.position += d.velocity * step + a * (step * step / 2);
        d.velocity += a * step;
        d.size += (d.sizeSum / static_cast<float>(d.contacts) - d.size) * 10 * step;
    }
}

// Visits each pair once and changes both drops. For two drops of size 50, inner is 24 and outer
// 28: at a distance of 26, w is 0.5 and they attract with 400 * 0.25 = 100. At 12 they count as
// touching, c is 0.5 and each is dragged toward the other's velocity, while base sizes of 20 and
// 60 both head for 40. The size ratios make the smaller drop react more.
void PhoenixAspect::AccumulateDropForces(std::int32_t index)
{
    Drop& a = drops[index];
    const Vector3 headingA = Normalized(a.velocity);
    for (std::int32_t i = index + 1; i < drops.count; ++i) {
        Drop& b = drops[i];
        if (b.age < 0 || b.age >= b.life)
            continue;
        const Vector3 d = b.position - a.position;
        const float dist = Length(d);
        const float both = a.size + b.size;
        const float inner = 0.24f * both;
        const float outer = 0.28f * both;
        if (dist > outer || dist < 1)
            continue;
        const Vector3 n = d * (1 / dist);
        if (dist > inner) {
            const float w = (dist - inner) / (outer - inner);
            a.force += 400 * w * w * (b.size / a.size) * n;
            b.force -= 400 * w * w * (a.size / b.size) * n;
            continue;
        }
        a.contacts += 1;
        a.sizeSum += b.baseSize;
        b.contacts += 1;
        b.sizeSum += a.baseSize;
        const float c = 2 * (dist / inner) * (dist / inner);
        const Vector3 dv = b.velocity - a.velocity;
        a.force += std::fabs(Dot(headingA, n)) * c * (b.size / a.size) * dv;
        b.force -= std::fabs(Dot(Normalized(b.velocity), n)) * c * (a.size / b.size) * dv;
    }
}

void PhoenixAspect::CommitDrops()
{
    dropCount = 0;
    const float frameWidth = static_cast<float>(std::max(dropSprite.image.frameWidth, 1));
    for (std::int32_t i = 0; i < drops.count; ++i) {
        Drop& d = drops[i];
        // Free records are caught here too, as their life is -1. The drops that pass get
        // consecutive instances, since Render is given only their count.
        if (d.life <= d.age) {
            d.life = freeLife;
            continue;
        }
        if (d.age < 0)
            continue;
        const float p = d.age / d.life;
        const float u = Clamped01(Length(d.velocity) / 300);
        const float k = d.size / frameWidth;
        dropSprite.SelectInstance(dropCount++);
        dropSprite.SetPositionV3(&d.position);
        dropSprite.SetAlpha(0, Clamped01(p < 0.5f ? 5 * p : 5 * (1 - p)));
        dropSprite.SetRotation(Atan2Safe(-d.velocity.y, d.velocity.x));
        // At 300 px/s or more a drop is stretched to 1.3 times its length along the motion and
        // narrowed to 0.7 across it.
        dropSprite.SetScale(k * (1 + 0.3f * u), k * (1 - 0.3f * u));
        dropSprite.Commit();
    }
}

void PhoenixAspect::Render()
{
    if (!IsActive() || state < stateSwelling)
        return;
    phoenix.Render();
    flash.Render();
    RenderInstances(dropSprite, dropCount);
}
