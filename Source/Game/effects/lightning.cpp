/*
 * Builds bolts as random polylines and redraws them each frame as ribbons with a glow along each
 * segment. Build makes two shapes per bolt, and Update runs the fade clock, lets Refork move the
 * blend between those shapes, then fills the strip and glow instances from the blended points.
 * Render only draws what the last Update filled in. Build has to come first, since it resets the
 * widths, fade times, flicker and view that the setters change. Stop only marks the effect idle
 * and leaves the bolts in place.
 */
#include "Game/effects/lightning.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each generation turns one segment into four, so the points go 2, 5, 17, 65; raising
// maxGenerations means raising this too.
constexpr std::int32_t maxPoints = 65; // of a shape of 3 generations

using PointList = std::array<Vector3, maxPoints>;

// A unit vector at right angles to the unit direction d; zero along (1, 1, 1).
Vector3 SideOf(const Vector3& d)
{
    return Normalized({d.y * d.x - d.z * d.z, d.y * d.z - d.x * d.x, d.z * d.x - d.y * d.y});
}

// A point part of the way from a to b, pushed sideways by the jag factor.
Vector3 JaggedPoint(const Vector3& a, const Vector3& b, const Vector3& side, float jag)
{
    // The push grows with the distance from a, so short segments get small jags: with a length of
    // 100, a draw of 0.5 and a jag of 0.2, the point lies 50 along and 10 to the side. The random
    // turn about the segment spreads the jags in all directions around it.
    const Vector3 direction = Normalized(b - a);
    const float along = Length(b - a) * (0.4f + 0.2f * globalRng.NextFloat());
    Vector3 offset = side;
    Vector3::RotateAroundAxis(twoPi * globalRng.NextFloat(), direction, offset);
    return a + direction * along + offset * (along * jag);
}

} // namespace

void Lightning::Build(const Vector3* from, const Vector3* to, std::uint32_t newStartColour,
                      std::uint32_t newEndColour, float newJagSize, std::int32_t count, std::int32_t newGenerations,
                      float newHold, float delay, bool reforking)
{
    shader = ShaderManager::Instance();
    texture = dynamic_cast<TextureGrid*>(ResourceLoader::Instance()->FindPicture("lightning3"));
    // Returning before state is touched leaves an idle effect idle. The generation limit keeps
    // BuildShape within its fixed arrays.
    if (!texture || newGenerations > maxGenerations)
        return;
    view.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
               640);
    // Below zero the clock counts off the delay; Update starts the fade once it passes zero.
    clock = -delay;
    startColour = newStartColour;
    endColour = newEndColour;
    age = 0;
    state = 0;
    generations = newGenerations;
    hold = newHold;
    fadeIn = 0.15f;
    fadeOut = 0.2f;
    alpha = 0;
    jagSize = newJagSize;
    startWidth = endWidth = 100;
    flickerFrequency = 0;
    flareAlpha = 0.75f;

    bolts.Clear();
    for (std::int32_t i = 0; i < count; ++i) {
        Bolt& bolt = *bolts.Add();
        // A re-forking bolt draws its own period between 0.04 and 0.06 seconds, so several bolts
        // do not change in step.
        bolt.jitterPeriod = reforking ? 0.04f + 0.02f * globalRng.NextFloat() : -1;
        SetWholeImage(bolt.glow, FindTexture("flare7"));
        bolt.glow.SetBlend(0, additiveTinted);
        bolt.glow.SetAnchor(0.5f, 0.5f);
        bolt.glow.SetAlpha(0, 0);
        bolt.strip.Reset();
        BuildShape(*from, *to, bolt.shape);
        // Both shapes use the same generation count and so have equally many points, which
        // BlendedPoint needs to pair them by index.
        BuildShape(*from, *to, bolt.nextShape);
    }
}

// Splits each segment into four per generation. The middle stays on the straight line, somewhere
// from 40 to 60 percent along, and the point on either side of it is pushed out. Reading from one
// array while writing the other keeps a and b intact during the split.
void Lightning::BuildShape(const Vector3& from, const Vector3& to, Path& path) const
{
    PointList points{from, to};
    PointList split;
    std::int32_t count = 2;
    float jag = jagSize;
    for (std::int32_t generation = 0; generation < generations; ++generation) {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i + 1 < count; ++i) {
            const Vector3& a = points[i];
            const Vector3& b = points[i + 1];
            const Vector3 side = SideOf(Normalized(b - a));
            const Vector3 middle = a + (b - a) * (0.4f + 0.2f * globalRng.NextFloat());
            split[n++] = a;
            split[n++] = JaggedPoint(a, middle, side, jag);
            split[n++] = middle;
            split[n++] = JaggedPoint(middle, b, side, jag);
        }
        // Segments write only their start point, so the last end is added here: one segment gives
        // 4 + 1 = 5 points. The two ends are never moved.
        split[n++] = points[count - 1];
        points = split;
        count = n;
        // Finer generations bend less: a jag of 0.1 becomes 0.07, then 0.049.
        jag *= 0.7f;
    }
    path.Clear();
    for (std::int32_t i = 0; i < count; ++i)
        path.AddPointV3(&points[i]);
}

void Lightning::SetWidth(float start, float end)
{
    startWidth = start;
    endWidth = end;
}

void Lightning::SetFadeTimes(float in, float out)
{
    // Update divides by both times, so neither may be zero.
    fadeIn = std::max(in, shortestFade);
    fadeOut = std::max(out, shortestFade);
}

void Lightning::SetTransform(const Camera& camera) { view = camera; }

void Lightning::Stop()
{
    state = -1;
    clock = 0;
}

void Lightning::Update(float seconds)
{
    if (!IsActive())
        return;
    age += seconds;
    clock += seconds;
    if (state == 0 && clock > 0) {
        alpha = clock >= fadeIn ? 1 : clock / fadeIn;
        // With a hold of zero or less the state stays 0 at full alpha until Stop is called.
        // Otherwise the clock restarts below zero and the fade out waits for it to come back up.
        if (clock >= fadeIn && hold > 0) {
            state = 1;
            clock = -hold;
        }
    }
    if (state == 1 && clock > 0) {
        alpha = clock >= fadeOut ? 0 : 1 - clock / fadeOut;
        if (clock >= fadeOut) {
            Stop();
            return;
        }
    }
    // The cosine swings the brightness between 0.2 and 1 of alpha; a frequency of 0 gives a steady
    // 1.
    const float flicker = (0.6f + 0.4f * std::cos(flickerFrequency * age)) * alpha;
    // The doubled alpha is full from halfway through a fade. At alpha 0.5 without flicker the byte
    // is 127; at 0.25 it is 0.5 * 0.25 * 255, cut to 31.
    float glowAlpha = 2 * alpha;
    ClampFloat(glowAlpha, 0, 1);
    const auto alphaByte = static_cast<std::uint32_t>(glowAlpha * flicker * 255);
    for (std::int32_t i = 0; i < bolts.count; ++i) {
        Bolt& bolt = bolts[i];
        Refork(bolt, seconds);
        bolt.segments = bolt.glows = 0;
        // Fewer than two points would make the n - 1 divisions below fail; the counts cleared
        // above then draw no glows.
        if (bolt.shape.points.count < 2)
            continue;
        BuildStrip(bolt, alphaByte);
        BuildGlows(bolt, alphaByte, flareAlpha * glowAlpha);
        bolt.strip.EndVertices();
        bolt.strip.Upload();
    }
}

void Lightning::Refork(Bolt& bolt, float seconds)
{
    if (bolt.jitterPeriod < 0) {
        bolt.blend = 0;
        return;
    }
    bolt.jitterTime += seconds;
    const float f = std::min(bolt.jitterTime / bolt.jitterPeriod, 1.0f);
    bolt.blend = EaseInOut(f) * EaseOut(f);
    if (bolt.jitterTime < bolt.jitterPeriod)
        return;
    bolt.jitterTime = 0;
    bolt.blend = 0;
    // The next shape becomes the current one as the blend returns to 0, and a new target is built
    // between the same two ends, so the bolt stays attached however often it re-forks.
    bolt.shape.CopyFrom(bolt.nextShape);
    Vector3 first;
    Vector3 last;
    bolt.shape.GetPointPosition(&first, 0);
    bolt.shape.GetPointPosition(&last, bolt.shape.points.count - 1);
    BuildShape(first, last, bolt.nextShape);
}

Vector3 Lightning::BlendedPoint(const Bolt& bolt, std::int32_t i) const
{
    Vector3 a;
    Vector3 b;
    bolt.shape.GetPointPosition(&a, i);
    bolt.nextShape.GetPointPosition(&b, i);
    return Lerp(a, b, bolt.blend);
}

std::uint32_t Lightning::PointColour(float t, std::uint32_t alphaByte) const
{
    return Color::WithAlphaByte(Color::Lerp(startColour, endColour, t), alphaByte);
}

void Lightning::BuildStrip(Bolt& bolt, std::uint32_t alphaByte)
{
    const std::int32_t n = bolt.shape.points.count;
    const Vector3 viewer{view.view.m41, view.view.m42, view.view.m43};
    bolt.strip.SetTexture(texture);
    bolt.strip.SetBlend(additiveTinted);
    bolt.strip.BeginVertices(n, 2);
    for (std::int32_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vector3 p = BlendedPoint(bolt, i);
        Vector3 tangent;
        Vector3 nextTangent;
        bolt.shape.GetTangent(&tangent, i);
        bolt.nextShape.GetTangent(&nextTangent, i);
        tangent = Normalized(Lerp(tangent, nextTangent, bolt.blend));
        const Vector3 sight = Normalized(p - viewer);
        const float along = std::min(std::fabs(Dot(tangent, sight)), 1.0f);
        // A stretch seen end on is narrowed to half; at a cosine of 0.5 it still keeps about 97
        // percent.
        const float narrowing = 1 - 0.5f * along * along * along * along;
        // At right angles to both the bolt and the line of sight, so the ribbon turns its flat
        // side to the viewer.
        const Vector3 side = Normalized(Cross(tangent, sight));
        // The width is applied to each side of the point. From 100 to 20, the midpoint gets 20 +
        // 80 * 0.25 = 40.
        const float halfWidth = (endWidth + (startWidth - endWidth) * (1 - t) * (1 - t)) * narrowing;
        const std::uint32_t colour = PointColour(t, alphaByte);
        const Vector3 upper = p + side * halfWidth;
        const Vector3 lower = p - side * halfWidth;
        *bolt.strip.GetVertex(i, 0) = RibbonVertex{upper.x, upper.y, upper.z, colour, t, 0};
        *bolt.strip.GetVertex(i, 1) = RibbonVertex{lower.x, lower.y, lower.z, colour, t, 1};
    }
    bolt.segments = n - 1;
}

void Lightning::BuildGlows(Bolt& bolt, std::uint32_t alphaByte, float glowAlpha)
{
    const std::int32_t n = bolt.shape.points.count;
    const auto width = static_cast<float>(bolt.glow.image.frameWidth);
    const auto height = static_cast<float>(bolt.glow.image.frameHeight);
    Vector3 previous = BlendedPoint(bolt, 0);
    for (std::int32_t i = 1; i < n; ++i) {
        const Vector3 p = BlendedPoint(bolt, i);
        Vector3 screenStart = previous;
        Vector3 screenEnd = p;
        // Both ends go into the camera's space and then onto the screen, in copies, because
        // previous and p are still needed in world space for the middle.
        view.view.InverseTransformPoint(screenStart);
        view.view.InverseTransformPoint(screenEnd);
        const float scaleStart = view.ProjectToScreen(screenStart);
        const float scaleEnd = view.ProjectToScreen(screenEnd);
        const float dx = screenEnd.x - screenStart.x;
        const float dy = screenEnd.y - screenStart.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float projection = (scaleStart + scaleEnd) / 2;
        // A segment at or behind the viewer has no size on the screen.
        const float stretch = projection > 0 ? length / projection : 0;
        const Vector3 middle = (previous + p) * 0.5f;
        Sprite& glow = bolt.glow;
        // Segment i - 1 owns instance i - 1, which matches the n - 1 instances that Render draws.
        glow.SelectInstance(i - 1);
        glow.SetPositionV3(&middle);
        glow.SetColor(PointColour(static_cast<float>(i) / static_cast<float>(n - 1), alphaByte));
        glow.SetAlpha(0, glowAlpha);
        glow.SetRotation(Atan2Safe(dx, -dy));
        // Dividing by the frame size makes the glow four segment lengths by two, whatever the
        // picture's size: a stretch of 32 on a frame 64 wide gives a scale of 2.
        glow.SetScale(4 * stretch / width, 2 * stretch / height);
        glow.Commit();
        previous = p;
    }
    bolt.glows = n - 1;
}

void Lightning::Render()
{
    if (!IsActive())
        return;
    for (std::int32_t i = 0; i < bolts.count; ++i) {
        Bolt& bolt = bolts[i];
        RenderInstances(bolt.glow, bolt.glows);
        bolt.strip.Render();
    }
}
