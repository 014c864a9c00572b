/*
 * Moves a wing with two damped springs and draws it as a bent mesh. After Setup, BeatFor starts
 * the motion; each Update advances the state, picks new targets for springs that have arrived,
 * steps them and writes the vertices that Render draws. The beating, slowing and resting states
 * only decide how fast spring time runs, so a resting wing holds its pose instead of returning to
 * the middle. Partnered wings keep together by calling each other's Flap.
 */
#include "Game/battles/demonwing.h"

#include "Engine/spritevertex.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float arrivalSpeed = DegToRad(10); // radians per second
constexpr float arrivalAngle = DegToRad(0.5f);
constexpr float springStep = 0.01f;
constexpr float windUpSeconds = 0.1f;
constexpr float slowDownSeconds = 1.2f;
constexpr float flyOffSeconds = 1.5f;
constexpr float shrinkSeconds = 0.15f;
constexpr float wingSize = 512;

} // namespace

void DemonWing::Stop()
{
    state = stateIdle;
    timer = 0;
}

void DemonWing::Setup(bool left, const Vector3* newPosition, const Vector2* pivot)
{
    Stop();
    partner = nullptr;
    shader = ShaderManager::Instance();
    // The cast yields null for a picture of another type, and the wing is then drawn untextured.
    grid = dynamic_cast<TextureGrid*>(ResourceLoader::Instance()->FindPicture("nav.demonwings"));
    preset = grid ? 3 : 8;
    sourceX = left ? 0 : wingSize;
    sourceY = 0;
    sourceWidth = sourceHeight = wingSize;
    columns = rows = 8;
    pivotX = pivot->x / wingSize;
    pivotY = pivot->y / wingSize;
    state = stateResting;
    timer = accumulator = beatDuration = speed = 0;
    alpha = 1;
    scaleX = scaleY = 1;
    position = *newPosition;
    for (float* channel : {previousTargets, targets, stiffness, angles, velocities})
        channel[twist] = channel[swing] = 0;
    side = left ? -1.0f : 1.0f;
    // Makes the next WriteMesh reserve vertices again; until then Render draws nothing.
    batchGeneration = firstVertex = -1;
    // The fixed seed makes this generator repeat the same sequence after each Setup.
    rng.Seed(seed);
}

// A zero swing target means the wing is due to go out, otherwise it is sent back. Outward angles
// are 28 to 35 degrees, positive for the left wing and negative for the right. The twist is only
// sent out here; Update brings it back.
void DemonWing::Flap()
{
    // The old target is kept because HasArrived needs the direction of travel.
    previousTargets[swing] = targets[swing];
    if (IsNearZero(targets[swing])) {
        targets[swing] = DegToRad(-side * rng.RandomFloat(28, 35));
        stiffness[swing] = rng.RandomFloat(2.2f, 2.6f) + 0.4f * Uniform() - 0.2f;
        previousTargets[twist] = targets[twist];
        targets[twist] = DegToRad(-side * (38 + 7 * Uniform()));
        const float r = Uniform();
        stiffness[twist] = 3 + r + (Uniform() - 0.5f);
    } else {
        targets[swing] = 0;
        // Drawn in its own statement because C++ leaves the order of two calls within one
        // expression open, and the two draws carry different weights.
        const float r = Uniform();
        stiffness[swing] = 1.5f + 0.3f * r + 0.4f * Uniform() - 0.2f;
    }
}

void DemonWing::BeatFor(float seconds)
{
    if (state == stateBeating) {
        // Counts from now: at timer 2, a request for 3 seconds ends the beat at 5.
        beatDuration = timer + seconds;
    } else if (state == stateResting || state == stateSlowing) {
        state = stateBeating;
        // A slowing wing also restarts at zero, so its speed drops and winds up again over 0.1
        // seconds.
        timer = 0;
        beatDuration = seconds;
    }
}

// The channel must be slow and either at or past its target or within half a degree of it. Going
// from 0 to 30, an angle of 31 gives a gap of -1 and a negative product, which counts as passed.
bool DemonWing::HasArrived(std::int32_t channel) const
{
    const float gap = targets[channel] - angles[channel];
    return std::fabs(velocities[channel]) < arrivalSpeed
        && (gap * (targets[channel] - previousTargets[channel]) <= 0 || std::fabs(gap) < arrivalAngle);
}

void DemonWing::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateBeating && timer > 0) {
        const float rampUp = std::min(timer / windUpSeconds, 1.0f);
        // Squaring gives a soft start: halfway through the wind-up the speed is 0.25.
        speed = rampUp * rampUp;
        if (timer >= beatDuration) {
            timer = 0;
            state = stateSlowing;
        }
    }
    // The timer was zeroed if beating ended just above, so slowing first takes effect in the next
    // Update.
    if (state == stateSlowing && timer > 0) {
        const float rampDown = std::min(timer / slowDownSeconds, 1.0f);
        speed = 1 - rampDown * rampDown;
        if (timer >= slowDownSeconds) {
            timer = 0;
            state = stateResting;
        }
    }
    if (state == stateResting)
        speed = 0;
    if (state == stateFlyingOff) {
        position += Vector3{6000 * side, -2000, 0} * seconds;
        // The wing has shrunk to nothing after 0.15 seconds, some 900 pixels out, but remains
        // active until the timer passes flyOffSeconds.
        scaleX = std::clamp(scaleX - seconds / shrinkSeconds, 0.0f, 1.0f);
        scaleY = std::clamp(scaleY - seconds / shrinkSeconds, 0.0f, 1.0f);
        if (timer > flyOffSeconds) {
            Stop();
            return;
        }
    }
    // Right after Setup angles and targets are all zero, which counts as arrived, so the first
    // Update already picks outward targets even while the wing rests.
    if (HasArrived(swing)) {
        // Must be tested before this wing's own Flap, which changes the target being looked at.
        if (partner && IsNearZero(targets[swing]))
            partner->Flap();
        Flap();
    }
    if (HasArrived(twist) && !IsNearZero(targets[twist])) {
        previousTargets[twist] = targets[twist];
        targets[twist] = 0;
        const float r = Uniform();
        stiffness[twist] = 2 + 0.6f * r + 0.4f * Uniform() - 0.2f;
    }
    StepSprings(seconds);
    WriteMesh();
}

void DemonWing::StepSprings(float seconds)
{
    accumulator += speed * seconds;
    // Long frames are cut into steps of 0.01: at full speed 0.025 seconds runs two and carries
    // 0.005 over. A frame of zero length also gets 0.01, because a zero step would never end the
    // loop.
    const float step = std::fabs(seconds) < nearZero || seconds > springStep ? springStep : seconds;
    while (accumulator >= step) {
        accumulator -= step;
        float towards = 0;
        for (std::int32_t c : {twist, swing})
            towards += velocities[c] * (targets[c] - angles[c]);
        // Both channels share one damping, doubled when their combined motion leads away from the
        // targets, which curbs overshoot.
        const float damping = towards > 0 ? 1.0f : 2.0f;
        for (std::int32_t c : {twist, swing}) {
            const float acceleration = stiffness[c] * (targets[c] - angles[c]) - damping * velocities[c];
            // The angle has to be advanced before the velocity, as it uses the velocity from the
            // start of the step.
            angles[c] += step * velocities[c] + step * step * acceleration / 2;
            velocities[c] += step * acceleration;
        }
    }
}

void DemonWing::WriteMesh()
{
    const std::int32_t generation = shader->GetBatchGeneration();
    // A changed generation means the earlier reservation no longer holds. With 8 by 8 cells this
    // asks for 144 vertices, 18 for each strip.
    if (firstVertex < 0 || generation != batchGeneration) {
        firstVertex = shader->RequestVertices(sharedVertexKey, (columns + 1) * rows * 2, 2 * columns + 2);
        batchGeneration = generation;
    }
    if (firstVertex < 0)
        return;
    const float cellWidth = sourceWidth / static_cast<float>(columns);
    const float cellHeight = sourceHeight / static_cast<float>(rows);
    const float textureWidth = grid ? static_cast<float>(grid->width) : wingSize;
    const float textureHeight = grid ? static_cast<float>(grid->height) : wingSize;
    const float spanX = scaleX * sourceWidth;
    const float spanY = scaleY * sourceHeight;
    const float reach = spanX * spanX + spanY * spanY; // 0 once the wing has shrunk away
    const std::uint32_t colour = Color::WithAlpha(0xFFFFFF, alpha);
    for (std::int32_t j = 0; j < rows; ++j) {
        for (std::int32_t i = 0; i <= columns; ++i) {
            for (std::int32_t k = 0; k < 2; ++k) {
                const float line = static_cast<float>(k == 0 ? j + 1 : j);
                Vector3 point{scaleX * (static_cast<float>(i) * cellWidth) - pivotX * spanX,
                              scaleY * (line * cellHeight) - pivotY * spanY, 0};
                // Distance from the pivot as a share of the wing's diagonal: 0 at the pivot, and 1
                // at the far corner when the pivot sits in the opposite one.
                const float bend = reach > 0 ? std::sqrt((point.x * point.x + point.y * point.y) / reach) : 0;
                // Rebuilt for each vertex, because the rotation grows with bend.
                meshMatrix = Matrix4();
                meshMatrix.m41 = position.x;
                meshMatrix.m42 = position.y;
                meshMatrix.m43 = position.z;
                meshMatrix.RotateAboutZ(angles[swing] * bend);
                meshMatrix.RotateAboutY(angles[twist] * bend);
                meshMatrix.TransformPoint(point);
                const SpriteVertex vertex{point.x,
                                          point.y,
                                          point.z,
                                          colour,
                                          (sourceX + static_cast<float>(i) * cellWidth) / textureWidth,
                                          (sourceY + line * cellHeight) / textureHeight};
                // Vertices alternate between the lower and upper line of a row, so row 1 begins at
                // offset 18, matching the stride Render uses.
                shader->SetVertex(sharedVertexKey, firstVertex + 2 * ((columns + 1) * j + i) + k, &vertex);
            }
        }
    }
}

void DemonWing::Render()
{
    if (!IsActive() || firstVertex < 0)
        return;
    shader->SetFFState(preset);
    shader->SelectVertexBuffer(sharedVertexKey, firstVertex);
    shader->SetTexture(grid && grid->GetSliceCount() > 0 ? grid->GetSlice(0).texture : nullptr);
    for (std::int32_t j = 0; j < rows; ++j)
        shader->DrawPrimitive(ShaderManager::triangleStrip, firstVertex + (2 * columns + 2) * j, 2 * columns);
}
