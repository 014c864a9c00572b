/*
 * Simulates one colour's drops in the cauldron, with the forces between them, the clumps they form
 * and the membranes around those. Setup leaves the group still and Begin starts it; then, for each
 * physics step, the caller collects forces with PushFrom and Interact before Step labels and wraps
 * the clumps and integrates the drops. Update takes the frame's time instead and advances timer,
 * which Step waits for. The clump numbers and counts left on the drops decide sizes, sound, drag
 * and membranes.
 */
#include "Game/puzzles/blobs.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rect.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float groupDepth = 10;
constexpr float dropDepth = 11;
constexpr float membraneDepth = 12;
constexpr std::int32_t membraneGrid = 5;
constexpr float membraneSource = 256;
constexpr float touching = 0.8f; // of the sum of the radii
constexpr float appearRate = 12;
constexpr float fullMembrane = 0.7f;

float CentreDistance(const Blob& a, const Blob& b) { return Length(a.position - b.position); }

} // namespace

void Blobs::Setup(std::uint32_t newColour, LayerManager* layers)
{
    Stop();
    SetDepth(groupDepth);
    layers->Add(this);
    timer = 0;
    counters[0] = 0;
    counters[1] = 1;
    colour = newColour;
    state = 0;
    appearance = 0;

    blobs.Clear();
    membranes.Clear();
    for (std::int32_t i = 0; i < dropCount; ++i) {
        Blob& drop = *blobs.Add();
        drop.linked = false;
        drop.Setup(colour);
        drop.SetDepth(dropDepth);
        layers->Add(&drop);
    }
    ITexture* bubble = FindTexture("puzzle.bubble");
    for (std::int32_t i = 0; i < membraneCount; ++i) {
        BlobMembrane& membrane = *membranes.Add();
        membrane.slotState = BlobMembrane::free;
        membrane.mask = 0;
        membrane.distortion.Setup(bubble, FRect{0, 0, membraneSource, membraneSource}, Distortion::typeStill,
                                  membraneGrid, membraneGrid);
        membrane.distortion.SetFade(0);
        membrane.distortion.SetDepth(membraneDepth);
        layers->Add(&membrane.distortion);
    }
}

void Blobs::Begin()
{
    state = 1;
    timer = 0;
    appearance = 0;
}

void Blobs::PushFrom(const Vector3& point, float strength, float range)
{
    if (state <= 0)
        return;
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        Blob& drop = blobs[i];
        const Vector3 away = drop.position - point;
        // The push falls with the square of the distance: full strength at the point, 0.75 of it
        // at half the range and nothing from the range outward. The range divides, so it must not
        // be zero.
        const float l = Clamped01(Length(away) / range);
        drop.AddFalloffForce(point, Normalized(away) * (strength * (1 - l * l)), range);
    }
}

// Adds forces to this group's drops and only reads the other's, so a pair reacts on both sides
// only when each group calls this for the other. The forces are divided by step, hence the test
// for zero.
void Blobs::Interact(Blobs& other, float step)
{
    if (state <= 0 || step == 0)
        return;
    const bool own = &other == this;
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        Blob& a = blobs[i];
        a.linked = false;
        for (std::int32_t j = 0; j < other.blobs.count; ++j) {
            const Blob& b = other.blobs[j];
            if (own && j == i)
                continue;
            const float d = CentreDistance(a, b);
            const Vector3 apart = Normalized(a.position - b.position);
            // Two lone, fully shown drops aim at radius 26 each, which gives a reach of 0.8 * 52 =
            // 41.6. Drops of another colour act from 49.9 on, with a falloff range of 62.4.
            const float reach = touching * (a.radius + b.radius);
            if (own) {
                // The first touching drop in pool order pulls through the spring and so holds the
                // clump together; further touching ones push weakly, which works against the clump
                // crowding into one spot.
                if (!a.linked && d < reach) {
                    a.linked = true;
                    a.AddSpringForce(b.position, apart * (-0.14f * a.radius / step), reach);
                } else if (d < reach) {
                    a.AddFalloffForce(b.position, apart * (0.03f * a.radius / step), reach);
                }
            } else if (d < 1.2f * reach) {
                a.AddFalloffForce(b.position, apart * (0.3f * a.radius / step), 1.5f * reach);
            }
        }
    }
}

// Walks depth first and carries a running count: a neighbour starts from this drop's count, adds
// itself and its own neighbours, and hands the total back. If drop 0 touches 1 and 2, which do not
// touch each other, 0 counts 1, 1 gets 2, 2 gets 3 and 0 ends at 3, while 1 keeps 2. Only the drop
// the walk began at is sure to hold the full count.
void Blobs::LabelClump(std::int32_t drop, std::int32_t clump)
{
    Blob& a = blobs[drop];
    a.clumpCount += 1;
    // Set before the loop, so that neighbours looking back skip this drop and the recursion ends.
    a.clumpNumber = clump;
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        Blob& p = blobs[i];
        if (p.clumpNumber != clump && CentreDistance(p, a) < touching * (p.radius + a.radius)) {
            p.clumpCount = a.clumpCount;
            LabelClump(i, clump);
            a.clumpCount = p.clumpCount;
        }
    }
}

// Walks begin in pool order, so drop 0 is the start of its clump and holds that clump's full size.
// The old counts move to previousCount, where Step compares them.
std::int32_t Blobs::LabelClumps()
{
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        Blob& drop = blobs[i];
        drop.previousCount = drop.clumpCount;
        drop.clumpCount = 0;
        drop.clumpNumber = -1;
    }
    std::int32_t clumps = 0;
    for (std::int32_t i = 0; i < blobs.count; ++i)
        if (blobs[i].clumpNumber < 0)
            LabelClump(i, clumps++);
    return clumps;
}

void Blobs::Step(float step)
{
    // Begin clears timer and Update advances it, so the drops start to appear only after the first
    // Update that follows Begin.
    if (state == 1 && timer > 0)
        appearance = Clamped01(appearance + (1 - appearance) * appearRate * step);

    const std::int32_t clumps = LabelClumps();
    for (std::int32_t i = 0; i < blobs.count; ++i)
        if (blobs[i].clumpCount != blobs[i].previousCount && CountPlayingSample("sfx.stir", stirSoundSeconds) == 0)
            PlaySfx("sfx.stir", 0);
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        Blob& drop = blobs[i];
        // Grows with the drop's count up to five: fully shown, a lone drop aims at 26 and a count
        // of five or more at 34; at appearance 0 it is a fifth of that.
        drop.targetRadius = (24 + 2 * static_cast<float>(std::clamp(drop.clumpCount, 0, 5))) * (0.2f + 0.8f * appearance);
    }

    // Each membrane in use is given up first, and WrapClump takes back those whose clump still
    // exists. The rest stay fading and are freed below.
    for (std::int32_t i = 0; i < membranes.count; ++i)
        if (membranes[i].slotState == BlobMembrane::wrapping)
            membranes[i].slotState = BlobMembrane::fading;
    for (std::int32_t clump = 0; clump < clumps; ++clump)
        WrapClump(clump, step);

    for (std::int32_t i = 0; i < blobs.count; ++i)
        blobs[i].Integrate(step);

    for (std::int32_t i = 0; i < membranes.count; ++i) {
        BlobMembrane& membrane = membranes[i];
        float fade = membrane.distortion.GetFade();
        if (membrane.slotState == BlobMembrane::wrapping) {
            fade = Clamped(fade + appearance * step / fadeSeconds, 0, fullMembrane);
        } else if (membrane.slotState == BlobMembrane::fading) {
            fade -= step / fadeSeconds;
            if (fade < 0) {
                fade = 0;
                membrane.slotState = BlobMembrane::free;
            }
        }
        membrane.distortion.SetFade(fade);
    }
}

// Drags the clump's drops and finds it a membrane. Each number that LabelClumps hands out has at
// least one drop, so n is not zero in the division.
void Blobs::WrapClump(std::int32_t clump, float step)
{
    std::uint32_t mask = 0;
    std::int32_t n = 0;
    Vector3 meanVelocity{0, 0, 0};
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        if (blobs[i].clumpNumber == clump) {
            mask |= 1u << i;
            ++n;
            meanVelocity += blobs[i].velocity;
        }
    }
    meanVelocity = meanVelocity * (1 / static_cast<float>(n));

    BlobMembrane* taken = nullptr;
    // A slot that last wrapped exactly these drops is preferred, even a fading one, so an
    // unchanged clump keeps its membrane and its fade. Otherwise the last free slot is taken.
    for (std::int32_t i = 0; i < membranes.count; ++i)
        if (membranes[i].mask == mask)
            taken = &membranes[i];
    for (std::int32_t i = 0; i < membranes.count && !taken; ++i)
        if (membranes[membranes.count - 1 - i].slotState == BlobMembrane::free)
            taken = &membranes[membranes.count - 1 - i];

    points.count = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    float largest = 0;
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        Blob& drop = blobs[i];
        if (drop.clumpNumber != clump)
            continue;
        // The whole clump drags toward rest.
        if (step > 0)
            drop.force += meanVelocity * ((-0.006f - 0.0005f * static_cast<float>(n - 1)) / step);
        points.PushBack(Vector2{drop.position.x, drop.position.y});
        const bool first = points.count == 1;
        left = first ? drop.position.x - drop.radius : std::min(left, drop.position.x - drop.radius);
        top = first ? drop.position.y - drop.radius : std::min(top, drop.position.y - drop.radius);
        right = first ? drop.position.x + drop.radius : std::max(right, drop.position.x + drop.radius);
        bottom = first ? drop.position.y + drop.radius : std::max(bottom, drop.position.y + drop.radius);
        largest = std::max(largest, drop.radius);
    }
    // With no slot to take, the clump goes without a membrane for this step; its drag is already
    // applied.
    if (!taken)
        return;
    taken->slotState = BlobMembrane::wrapping;
    taken->mask = mask;
    const float width = right - left;
    const float height = bottom - top;
    Distortion& skin = taken->distortion;
    skin.SetTargetSize(1.2f * width, 1.2f * height);
    skin.SetPosition(left - 0.1f * width, top - 0.1f * height, 0);
    // A membrane without its picture has no grid to bend.
    if (skin.IsActive())
        skin.WarpTowardPoints(points, largest);
}

void Blobs::Render()
{
    if (!IsActive())
        return;
    for (std::int32_t i = 0; i < blobs.count; ++i)
        if (blobs[i].IsActive())
            blobs[i].ripples.Render();
}

void Blobs::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    for (std::int32_t i = 0; i < blobs.count; ++i) {
        Blob& drop = blobs[i];
        drop.sprite.SetAlpha(0, EaseOut(appearance));
        drop.Update(seconds);
    }
    for (std::int32_t i = 0; i < membranes.count; ++i)
        membranes[i].distortion.Update(seconds);
}

void Blobs::Stop()
{
    timer = 0;
    state = -1;
    for (std::int32_t i = 0; i < blobs.count; ++i)
        blobs[i].Stop();
    for (std::int32_t i = 0; i < membranes.count; ++i)
        membranes[i].distortion.Stop();
}
