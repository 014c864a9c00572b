/*
 * Builds and draws a fan of long textured bands that open, rest and collapse. Update moves the
 * timer and StepState turns it into two amounts, one for spoke length and one for band width; each
 * band then rebuilds its centre line and, from that, its ribbon vertices and streaks. Render draws
 * what the last Update left, so it computes no geometry of its own. Setup has to come first: it
 * recreates the bands, which drops textures and colours given earlier, and it is the one way back
 * to a state that Open accepts.
 */
#include "Game/battles/portal.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float centreDepth = 40000;
constexpr float openingSeconds = 0.7f;
constexpr float openingLengthSeconds = 0.4f;
constexpr float closingLengthSeconds = 0.6f;
constexpr float closingSeconds = 1;
constexpr float glideRate = 10;
constexpr std::int32_t ribbonBlend = wrappedAlphaBlend;
constexpr std::int32_t flareBlend = additiveTinted;

// A spring that rings about its base: base x (1 + amplitude x sin(cycles x pi x EaseOut(e))).
float Ringing(float base, float e, float amplitude, float cycles)
{
    // The clamp cuts the peaks of the ring: base 0.9 with amplitude 0.6 and the sine at 1 gives
    // 1.44, held to 1, so a spoke or band does not swing past its full size.
    return std::clamp(base * (1 + amplitude * std::sin(cycles * pi * EaseOut(e))), 0.0f, 1.0f);
}

// The length's base starts at 0.3 and the width's at 0, so it is the width that makes a band
// vanish at the start of the opening and at the end of the closing.
float LengthRing(float e) { return Ringing(0.3f + 0.7f * e, e, 0.6f, 6); }
float WidthRing(float e) { return Ringing(e, e, 0.7f, 8); }

// The amount moved towards the target, stopping there.
float Glide(float amount, float target, float seconds)
{
    const float moved = amount + glideRate * (target - amount) * seconds;
    // The product of the distances left before and after the step is zero or negative once the
    // target is reached or passed. From 0.4 towards 1 in 0.2 s the step gives 1.6, so the target
    // is returned; in 0.05 s it gives 0.7, which stands. Without this a long frame would
    // overshoot.
    return (target - amount) * (target - moved) <= 0 ? target : moved;
}

Vector3 Turned(Vector3 v, const Vector3& axis, float angle)
{
    Vector3::RotateAroundAxis(angle, axis, v);
    return v;
}

} // namespace

void PortalItem::Randomize(RNGTwister& rng)
{
    offset.z = (2 * rng.NextFloat() - 1) * 1000;
    offset.y = (4 * rng.NextFloat() - 2) * 1000;
    offset.x = (3 * rng.NextFloat() - 1.5f) * 1000;
    tilt = 0.08f * pi * rng.NextFloat();
    azimuth = twoPi * rng.NextFloat();
    breathRate = (0.25f + 0.2f * rng.NextFloat()) * pi;
    breathPhase = twoPi * rng.NextFloat();
    length = 40000 + 10000 * rng.NextFloat();
    width = 800 + 300 * rng.NextFloat();
    spinRate = (0.15f + 0.05f * rng.NextFloat()) * pi;
    spinPhase = twoPi * rng.NextFloat();
    ends = endColour;
    middle = middleColour;
    clock = 0;
    growth = 0;
    flareCount = 0;
    // BuildLine divides by the point count less one and AddFlare needs three points in a row, so
    // the list is filled to its fixed length before either runs.
    points.Clear();
    for (std::int32_t i = 0; i < pointCount; ++i)
        points.AddZeroed();
}

void PortalItem::BuildLine(float fraction)
{
    // The fan turns as a whole by pi / 200 a second, one round in 400 s. With fourteen bands the
    // eighth has fraction 0.5 and lies half a turn from the first.
    const float phi = twoPi * fraction + pi / 200 * clock;
    const Vector3 xAxis{1, 0, 0};
    const Vector3 zAxis{0, 0, 1};
    // The first turn leans the direction 54 degrees off the z axis and the second carries it round
    // that axis, so the untilted spokes lie on a cone.
    const Vector3 d0 = Turned(Turned({0, 0, -1}, xAxis, 0.7f * pi), zAxis, phi);
    const Vector3 b0 = Turned(Turned({0, -1, 0}, xAxis, 0.7f * pi), zAxis, phi);
    // b0 went through the same turns as d0 and so stays at right angles to it. Turning about b0
    // tilts the spoke, and turning the result about d0 chooses the side it tilts to.
    const Vector3 d = Normalized(Turned(Turned(d0, b0, tilt), d0, azimuth));
    // The breathing factor runs from 0.3 to 1.1 of the length.
    const float span = (0.7f + 0.4f * std::cos(breathRate * clock + breathPhase)) * length * growth;
    const std::int32_t last = points.count - 1;
    // Nine points stand an eighth of the span apart, from minus a half to plus a half, with point
    // 4 at the origin.
    for (std::int32_t i = 0; i <= last; ++i)
        points[i].position = d * (span * (static_cast<float>(i) / static_cast<float>(last) - 0.5f));
    // This needs a loop of its own because a tangent reads the next point's position. At the two
    // ends the missing neighbour is replaced by the point itself.
    for (std::int32_t i = 0; i <= last; ++i) {
        const Vector3 along = points[std::min(i + 1, last)].position - points[std::max(i - 1, 0)].position;
        points[i].tangent = Normalized(along);
    }
}

Portal::Portal() { camera.Reset(0, 0, 640); }

void Portal::Setup(bool fully)
{
    // This overwrites the camera, so an owner that wants its own view copies it in after Setup.
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    items.Clear();
    IResource* null = ResourceLoader::Instance()->FindPicture("null");
    for (std::int32_t i = 0; i < itemCount; ++i) {
        PortalItem& item = *items.Add();
        item.ribbon.Reset();
        item.ribbon.SetTexture(null);
        item.ribbon.SetBlend(ribbonBlend);
        item.flare.SelectInstance(0);
        item.flare.SetImage(FindTexture("flare7"), true);
        item.flare.SetBlend(0, flareBlend);
        item.flare.SetAnchor(0.5f, 0.5f);
        item.flare.SetAlpha(0, 0);
        item.Randomize(globalRng);
    }
    timer = 0;
    openAmount = widthAmount = 0;
    fullyOpen = fully;
    centre.Set(0, 0, centreDepth);
    state = stateSetUp;
}

void Portal::Open(bool animated)
{
    // Besides repeated calls, this turns away a call made after an Update has already moved the
    // set-up state on to opening.
    if (state != stateSetUp)
        return;
    timer = 0;
    if (animated) {
        state = stateOpening;
        openAmount = widthAmount = 0;
        PlaySfx("sfx.portal", 0);
        return;
    }
    state = stateOpen;
    openAmount = OpenTarget();
    widthAmount = WidthTarget();
}

void Portal::Close()
{
    // A second call while closing would restart the timer and with it the collapse.
    if (state < stateSetUp || state == stateClosing)
        return;
    state = stateClosing;
    timer = 0;
}

void Portal::SetTexture(IResource* resource)
{
    for (std::int32_t i = 0; i < items.count; ++i)
        items[i].ribbon.SetTexture(resource);
}

void Portal::SetColors(std::uint32_t ends, std::uint32_t middle)
{
    for (std::int32_t i = 0; i < items.count; ++i) {
        items[i].ends = ends;
        items[i].middle = middle;
    }
}

void Portal::Stop()
{
    state = stateIdle;
    timer = 0;
}

void Portal::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // The amounts must be stepped first, because growth below takes this frame's openAmount, and
    // BuildBand in turn needs the points that BuildLine has just placed.
    StepState(seconds);
    for (std::int32_t k = 0; k < items.count; ++k) {
        PortalItem& item = items[k];
        item.flareCount = 0;
        item.clock += seconds;
        if (item.clock > 0)
            item.growth = openAmount;
        // Dividing by the count, not the count less one, keeps the last band from landing on the
        // first: its fraction is 13/14.
        item.BuildLine(static_cast<float>(k) / static_cast<float>(items.count));
        BuildBand(item);
    }
}

void Portal::StepState(float seconds)
{
    // The first Update with time in it starts the opening by itself, without the sound. The timer
    // is then zero, so the amounts begin to move one Update later.
    if (state == stateSetUp && timer > 0) {
        timer = 0;
        state = stateOpening;
    }
    const float t = timer;
    if (t <= 0)
        return;
    if (state == stateOpening) {
        openAmount = LengthRing(EaseOutCubic(std::min(t / openingLengthSeconds, 1.0f)));
        widthAmount = WidthRing(EaseOutCubic(std::min(t / openingSeconds, 1.0f)));
        if (t >= openingSeconds) {
            timer = 0;
            state = stateOpen;
        }
    } else if (state == stateOpen) {
        openAmount = Glide(openAmount, OpenTarget(), seconds);
        widthAmount = Glide(widthAmount, WidthTarget(), seconds);
    } else if (state == stateClosing) {
        // Closing runs the opening's curves backwards: 0.3 s in, the length's input is 0.5 cubed,
        // or 0.125. The width takes the longer time, so the portal stops only when the width has
        // run out.
        openAmount = LengthRing(Cubed(1 - std::min(t / closingLengthSeconds, 1.0f)));
        widthAmount = WidthRing(Cubed(1 - std::min(t / closingSeconds, 1.0f)));
        if (t >= closingSeconds)
            Stop();
    }
}

bool Portal::ToScreen(const Vector3& world, float& x, float& y, float& depth) const
{
    Vector3 p = world;
    camera.view.InverseTransformPoint(p);
    depth = p.z;
    x = p.x;
    y = p.y;
    // At or behind the camera's plane the division below would fail or mirror the point. In front,
    // with focal length 800 and depth 40000, an x of 1000 lands 20 pixels right of the middle.
    if (p.z <= 0)
        return false;
    x = camera.focalLength / p.z * p.x + camera.viewportWidth / 2;
    y = camera.focalLength / p.z * p.y + camera.viewportHeight / 2;
    return true;
}

void Portal::BuildBand(PortalItem& item) const
{
    const auto screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    const auto screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    const std::int32_t rows = item.points.count;
    item.ribbon.BeginVertices(rows, 2);
    const float wobble = 16 * openAmount * std::sin(0.2f * pi * item.clock);
    const float turn = 0.05f * pi * item.clock;
    const float cx = screenWidth - 660 - wobble * std::cos(turn);
    const float cy = screenHeight - 320 - wobble * std::sin(turn);
    // The distance from the screen's top left corner to the centre of the pinch; further out than
    // this the pinch has full effect.
    const float reach = std::sqrt(cx * cx + cy * cy);
    const float spin = 0.1f * pi * std::sin(item.spinRate * item.clock + item.spinPhase);
    const Vector3 eye{camera.view.m41, camera.view.m42, camera.view.m43};
    const Vector3 view = Normalized(Vector3{centre.x - 0.5f * centre.z, centre.y, centre.z} - eye);
    const Vector3 shift = item.growth * item.offset + centre;
    for (std::int32_t j = 0; j < rows; ++j) {
        const float q = static_cast<float>(j) / static_cast<float>(rows - 1);
        const Vector3 at = item.points[j].position + shift;
        const Vector3& tangent = item.points[j].tangent;
        // The cross product lays the band broadside to one view direction shared by the rows, and
        // the turn about the tangent then rocks it by up to 0.1 pi.
        const Vector3 side = Turned(Normalized(Cross(view, tangent)), tangent, spin);
        // One profile drives width, colour and streak alpha, so they swell together along the
        // band. The added 10 keeps some width where the profile is zero.
        const float profile = RaisedCosine(twoPi * q);
        const float halfWidth =
            ((1.15f + 0.15f * std::sin(0.3f * pi * item.clock + item.breathPhase)) * item.width * profile + 10) *
            widthAmount;
        const std::uint32_t colour = Color::Lerp(item.ends, item.middle, profile) | 0xFF000000;
        const float g = 4 * pi * q + item.breathRate * item.clock + item.breathPhase;
        const float swirl = 6 * std::sin(g / 2);
        for (std::int32_t column = 0; column < 2; ++column) {
            const Vector3 corner = column == 0 ? at - side * halfWidth : at + side * halfWidth;
            float sx = 0, sy = 0, depth = 0;
            ToScreen(corner, sx, sy, depth);
            sx += swirl * std::cos(g);
            sy += swirl * std::sin(g);
            const float dx = sx - cx, dy = sy - cy;
            const float dist = std::sqrt(dx * dx + dy * dy);
            if (dist > 0) {
                const float k = std::min(dist / reach, 1.0f);
                // With openAmount 1 and k at 0.5 the factor is 2 x 0.75 = 1.5. At k = 1 it is 0,
                // which draws the texture coordinate onto the centre itself.
                const float f = (3 - openAmount) * (1 - k * k);
                sx = cx + dx * f;
                sy = cy + dy * f;
            }
            *item.ribbon.GetVertex(j, column) =
                RibbonVertex{corner.x, corner.y, corner.z, colour, sx / screenWidth, sy / screenHeight};
        }
        AddFlare(item, j, at, colour, 0.8f * profile, halfWidth);
    }
    item.ribbon.EndVertices();
    item.ribbon.Upload();
}

// The streak of a row lies along the segment over its neighbours, kept inside the spoke at
// its ends; one whose start is not in front of the camera is not drawn.
void Portal::AddFlare(PortalItem& item, std::int32_t row, const Vector3& at, std::uint32_t colour, float alpha,
                      float halfWidth) const
{
    // With nine points the segment starts at 0 to 6, so row 0 uses points 0 to 2 and row 8 uses
    // points 6 to 8.
    const std::int32_t first = std::clamp(row - 1, 0, item.points.count - 3);
    const Vector3 shift = item.growth * item.offset + centre;
    const float nearest = camera.view.m43 + 100;
    Vector3 start = item.points[first].position + shift;
    Vector3 end = item.points[first + 2].position + shift;
    start.z = std::max(start.z, nearest);
    end.z = std::max(end.z, nearest);
    float x0 = 0, y0 = 0, depth0 = 0, x1 = 0, y1 = 0, depth1 = 0;
    if (!ToScreen(start, x0, y0, depth0))
        return;
    ToScreen(end, x1, y1, depth1);
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    Sprite& flare = item.flare;
    // The count rises only for streaks that are drawn, so the filled instances stay packed from 0,
    // as RenderInstances needs them.
    flare.SelectInstance(item.flareCount++);
    flare.SetPositionV3(&at);
    flare.SetColor(colour);
    flare.SetAlpha(0, alpha);
    flare.SetRotation(Atan2Safe(dx, -dy));
    const auto imageWidth = static_cast<float>(flare.image.frameWidth);
    const auto imageHeight = static_cast<float>(flare.image.frameHeight);
    // The divisor is the image's width in pixels at the start's depth, which makes the streak
    // three times as long as its segment on screen.
    flare.SetScale(3 * len / (imageWidth * camera.focalLength / depth0), 6 * halfWidth / imageHeight);
    flare.Commit();
}

void Portal::Render()
{
    if (!IsActive())
        return;
    drawList.count = 0;
    for (std::int32_t i = 0; i < items.count; ++i)
        drawList.PushBack(&items[i]);
    for (std::int32_t i = 0; i < drawList.count; ++i)
        RenderInstances(drawList[i]->flare, drawList[i]->flareCount);
    // Bands go over all the streaks, and in reverse order; with blending on, another order would
    // give another picture.
    for (std::int32_t i = drawList.count - 1; i >= 0; --i)
        drawList[i]->ribbon.Render();
}
