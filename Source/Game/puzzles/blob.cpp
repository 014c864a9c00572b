/*
 * Simulates and draws one drop. For each physics step the caller adds its forces and then calls
 * Integrate, which turns the sum into motion and clears it. Update does not move the drop: it
 * reads the position, velocity and radius that Integrate left and sets the sprite and ripples from
 * them. Setup must come first, as Render and Update do nothing while the state is negative.
 */
#include "Game/puzzles/blob.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <cmath>

namespace {

constexpr float squareLeft = 400;
constexpr float squareTop = 100;
constexpr float squareSide = 480;
constexpr float jitter = 10;
constexpr float rimBand = 60; // ripples speed up within it
constexpr float rippleSpeed = 60;

} // namespace

void Blob::Setup(std::uint32_t newColour)
{
    Stop();
    StartPictureShader(rippleShader, "puzzle.ripple", tintedBlend, 2.2f, 2.2f);
    rippleShader.SetRectangle(1, 1, true);
    rippleShader.SetDrag(0, 0.5f);
    rippleShader.SetColors(0xFF47640F, 0xFF95BD3C);
    AddKeys(rippleShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.2f}, {0.8f, 0.1f}, {1, 0}});
    AddKeys(rippleShader, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 1.2f}});
    ripples.Reset();
    ripples.SetShader(0, &rippleShader);

    timer = age = rippleCarry = 0;
    state = 0;
    colour = newColour;

    const float a = globalRng.NextFloat();
    const float e = globalRng.NextFloat();
    const float b = globalRng.NextFloat();
    const float f = globalRng.NextFloat();
    const float c = globalRng.NextFloat();
    radius = targetRadius = 30 + 10 * a;
    // The radius is kept off the square's sides before the jitter is added: radius 35 leaves a
    // span of 410, and middle draws give 400 + 35 + 205 = 640, the water's centre. A drop placed
    // in a corner lies outside the round wall, and the first Integrate moves it in.
    const float span = squareSide - 2 * radius;
    position = Vector3{squareLeft + radius + b * span + (2 * jitter * c - jitter),
                       squareTop + radius + e * span + (2 * jitter * f - jitter), 0};
    velocity = force = Vector3{0, 0, 0};
    physicsAge = 0;

    SetWholeImage(sprite, FindTexture("puzzle.blob"));
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetBlend(0, tintedBlend);
    sprite.SetAlpha(0, 0);
}

void Blob::AddSpringForce(const Vector3& point, const Vector3& push, float range)
{
    const float d = Length(position - point);
    if (d > range + radius)
        return;
    // The range must not be 0. With range 100 and radius 30 the factor grows to 1.3 at distance
    // 130, then drops to nothing.
    force = force + push * (d / range);
}

void Blob::AddFalloffForce(const Vector3& point, const Vector3& push, float range)
{
    const float d = Length(position - point);
    if (d > range + radius)
        return;
    // Falls off steeply: 0.75 of the push at the point itself, about 0.047 at half the range.
    force = force + push * (0.75f * std::pow(1 - d / range, 4.0f));
}

void Blob::Integrate(float step)
{
    force = force - velocity * (0.3f + 0.1f * static_cast<float>(clumpCount));
    const Vector3 centre{centreX, centreY, 0};
    const Vector3 outward = Normalized(position - centre);
    const float wall = waterRadius - radius;
    if (Length(position - centre) > wall) {
        position = centre + outward * wall;
        // Cancels the speed along the wall's normal within this step: 50 outward with a step of
        // 0.02 adds a force of -2500, which changes the velocity by -50. Sliding along the wall is
        // kept. The step must be above 0.
        force = force - outward * (Dot(velocity, outward) / step);
    }
    physicsAge += step;
    position = position + velocity * step + force * (step * step / 2);
    velocity = velocity + force * step;
    force = Vector3{0, 0, 0};
    // Closes a share of the gap, 8 percent for a step of 0.02; steps above 0.25 would overshoot
    // the target.
    radius += (targetRadius - radius) * 4 * step;
}

void Blob::Render()
{
    if (IsActive())
        sprite.Render();
}

void Blob::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    age += seconds;
    const Vector3 centre{centreX, centreY, 0};
    const Vector3 inward = Normalized(centre - position);
    const float d = Length(centre - position);
    // 1 in the inner water and 0 at the rim. At distance 210 it is 0.5, which gives a ripple speed
    // of 0.25 * 60 = 15.
    const float nearness = Clamped01((waterRadius - d) / rimBand);
    const float angle = Atan2Safe(inward.x, -inward.y);
    const float speedFactor = Clamped01(Length(velocity) / 100);

    rippleShader.SetCenter(position.x, position.y, position.z);
    rippleShader.SetDirectionAngle(angle, angle);
    const float speed = (1 - nearness) * (1 - nearness) * rippleSpeed;
    rippleShader.SetSpeed(speed, speed);
    const float life = 2 - 0.8f * speedFactor;
    rippleShader.SetLife(life, life);

    // From 1 ripple a second at rest to 3.5 at speed 100 and above. A frame usually owes only a
    // fraction, so the remainder has to be carried or none would appear.
    rippleCarry += seconds * (1 + 2.5f * speedFactor);
    const auto n = static_cast<std::int32_t>(rippleCarry);
    rippleCarry -= static_cast<float>(n);
    for (std::int32_t k = 0; k < n; ++k)
        ripples.AddParticle(0, static_cast<float>(k) * seconds / static_cast<float>(n));

    sprite.SetPosition(position.x, position.y, position.z);
    sprite.SetColor(colour);
    sprite.SetScale(2 * radius / static_cast<float>(sprite.image.frameWidth),
                    2 * radius / static_cast<float>(sprite.image.frameHeight));
    sprite.Commit();
    // Ripples fade with the sprite, so a drop that Setup left at alpha 0 sheds none that can be
    // seen.
    ripples.SetGroupAlpha(0, sprite.GetAlpha(0));
    ripples.Update(seconds);
}

void Blob::Stop()
{
    state = -1;
    timer = 0;
    ripples.Reset();
}
