/*
 * Stands flat panels in a ring and recomputes their places, texture offsets and corner alphas from
 * the running phase on each update. Setup fills the pool and registers the panels with the owner's
 * layer manager, Update places each panel and hands it to ShadeCorners, and Stop takes them out of
 * the layers again. The layer manager must outlive the field or the field must be stopped first,
 * because Stop calls into it.
 */
#include "Game/battles/forcefield.h"

#include "Engine/layermanager.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t wrappedBlend = wrappedAlphaBlend;
constexpr std::int32_t wrappedGlow = 2;

} // namespace

ForceField::ForceField() { camera.Reset(0, 0, 640); }

ForceField::~ForceField() { Stop(); }

void ForceField::Setup(ITexture* texture, std::int32_t repeats, std::int32_t segmentCount, float speed,
                       LayerManager* owner)
{
    // Stop must run before the new owner is stored and the pool is cleared: it removes the old
    // segments from the old layer manager while both still exist.
    Stop();
    layers = owner;
    segments.Clear();
    for (std::int32_t k = 0; k < segmentCount; ++k) {
        Sprite& segment = *segments.Add();
        SetWholeImage(segment, texture);
        segment.SetBlend(0, wrappedBlend);
        segment.SetBlend(1, wrappedGlow);
        segment.SetAnchor(0.5f, 0.5f);
        segment.SetScale(30, 30);
        if (layers)
            layers->Add(&segment);
    }
    rippleCount = 4;
    centre.Set(0, 0, 16000);
    radius = 6000;
    height = 2000;
    stripeRepeats = static_cast<float>(repeats);
    scrollSpeed = speed;
    state = 0;
    rippleSpeed = 0.3f * pi + 0.6f * pi * globalRng.NextFloat();
    rippleAmplitude = 0.07f;
    alpha = 1;
    timer = 0;
    phase = 24 * globalRng.NextFloat();
}

void ForceField::Update(float seconds)
{
    if (!IsActive())
        return;
    phase += seconds;
    timer += seconds;
    const std::int32_t n = segments.count;
    if (n == 0)
        return;
    const float step = twoPi / static_cast<float>(n);
    const float half = step / 2;
    float scroll = scrollSpeed * phase;
    // Dropping whole turns keeps the scroll from 0 up to 1, for a negative speed too: -0.25
    // becomes 0.75. Nothing jumps, as the repeats are whole and the texture wraps.
    scroll -= std::floor(scroll);
    for (std::int32_t k = 0; k < n; ++k) {
        Sprite& segment = segments[k];
        const float theta = static_cast<float>(k) * step + half;
        segment.SetPosition(centre.x + std::cos(theta) * radius, centre.y, centre.z + std::sin(theta) * radius);
        segment.SetRotationY(theta + pi / 2);
        const auto w = static_cast<float>(segment.image.frameWidth);
        const auto h = static_cast<float>(segment.image.frameHeight);
        // Each panel touches the circle at its middle and is wide enough to meet its neighbours: 8
        // panels at radius 6000 are 2 * 6000 * tan(22.5 degrees) = 4971 wide. An image without
        // size gets scale 0 instead of a division by zero.
        segment.SetScale(w > 0 ? 2 * radius * std::tan(half) / w : 0, h > 0 ? height / h : 0);
        segment.SetAlpha(0, alpha);
        segment.SetAlpha(1, alpha);
        segment.Commit();
        const float u0 = (static_cast<float>(k) / static_cast<float>(n) + scroll) * stripeRepeats;
        const float u1 = (static_cast<float>(k + 1) / static_cast<float>(n) + scroll) * stripeRepeats;
        ShadeCorners(segment, theta, half, u0, u1);
    }
}

// Scrolled texture, rippled edges, and the alphas that fade the ring edge-on.
void ForceField::ShadeCorners(Sprite& segment, float theta, float half, float u0, float u1)
{
    const Vector3 eye{camera.view.m41, camera.view.m42, camera.view.m43};
    const float ripple = rippleAmplitude * radius;
    float nearest = 0;
    for (std::int32_t c = 0; c < 4; ++c) {
        SpriteVertex v;
        segment.GetVertex(0, c, &v);
        const bool left = c == 0 || c == 2;
        // Neighbouring panels share the angle of their common edge, so both get the same ripple
        // there and the ring stays closed. A whole rippleCount closes it at the full turn as well.
        const float a = left ? theta - half : theta + half;
        v.u = left ? u0 : u1;
        v.y += ripple * std::sin(static_cast<float>(rippleCount) * a + rippleSpeed * phase);
        const Vector3 corner{v.x, v.y, v.z};
        const Vector3 normal = Normalized(corner - centre);
        const Vector3 toEye = Normalized(eye - corner);
        const float d = normal.x * toEye.x + normal.y * toEye.y + normal.z * toEye.z;
        // The glow also depends on the place in the ring: none at angle 0, full from a quarter
        // turn to three quarters.
        const float e = d < 0 ? 0 : Clamped01(1 - std::cos(a));
        const float g = Clamped01(std::fabs(d));
        v.colour = Color::WithAlpha(v.colour, alpha * g * g);
        segment.SetVertex(0, c, v);
        v.colour = Color::WithAlpha(v.colour, alpha * g * g * e);
        segment.SetVertex(1, c, v);
        nearest = std::max(nearest, v.z);
    }
    segment.SetDepth(-nearest);
}

void ForceField::Stop()
{
    if (layers) {
        for (std::int32_t k = 0; k < segments.count; ++k)
            layers->Remove(&segments[k]);
        // Clearing the pointer makes a second Stop harmless, such as the destructor's after an
        // explicit one.
        layers = nullptr;
    }
    state = -1;
    timer = 0;
}
