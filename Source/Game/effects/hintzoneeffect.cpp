/*
 * Sends two glowing ribbons from a source point to a circle around a target, with a glint on their
 * segments. Start sets up the camera and, for each streak, builds a guide curve in world space and
 * samples it into points with their own velocity and clocks. Update slides a window from head to
 * tail along those points, moves the points the head has reached in fixed steps and rebuilds the
 * ribbon from them. The effect stops itself once both heads have arrived and nothing visible is
 * left; Render draws what the last Update built.
 */
#include "Game/effects/hintzoneeffect.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float projectionDivisor = 100;
constexpr float maxTwist = 0.5654867f;
constexpr float pullStrength = 1400;
constexpr float launchPull = 3; // seconds of the launch clock before the outward pull
constexpr float fadeStart = 5;  // of the fade clock, where a point is gone
constexpr float sameSoundSeconds = 0.5f;
constexpr std::uint32_t streakColours[2][2] = {{0xFFFF1C57, 0xFFAC60E7}, {0xFF5D32EA, 0xFFFF6652}};

} // namespace

void HintZoneEffect::Start(std::int32_t hintedObject, const Vector3* source, const Vector3* target, float radius,
                           float, float delay)
{
    clock = -delay;
    startDelay = delay;
    objectId = hintedObject;
    state = 0;
    const float width = static_cast<float>(GameProcess::GetScreenWidth());
    camera.Reset(width, static_cast<float>(GameProcess::GetScreenHeight()), focalLength);

    streaks.Clear();
    streaks.Add();
    streaks.Add();
    // A target in the right half of the screen gives -1, which mirrors the spiral.
    const float side = width / 2 - target->x < 0 ? -1.0f : 1.0f;
    // The index also selects a row of streakColours, so there can be no more streaks than rows.
    for (std::int32_t k = 0; k < streaks.count; ++k)
        BuildStreak(streaks[k], k, *source, *target, radius, side);

    // With a delay of 0.2 the time passed to the count is 0.3. The sound is skipped if the sample
    // is already counted, so it does not pile up.
    if (CountPlayingSample("sfx.hintused", sameSoundSeconds - delay) == 0)
        PlaySfx("sfx.hintused", delay);
}

void HintZoneEffect::BuildStreak(Streak& streak, std::int32_t index, Vector3 source, Vector3 target, float radius,
                                 float side)
{
    streak.ribbon.Reset();
    streak.ribbon.SetTexture(ResourceLoader::Instance()->FindPicture("hint_ribbon"));
    streak.ribbon.SetBlend(additiveTinted);
    Sprite& glint = streak.glint;
    glint.SelectInstance(0);
    SetWholeImage(glint, FindTexture("flare7"));
    glint.SetBlend(0, additiveTinted);
    glint.SetAnchor(0.5f, 0.5f);
    glint.SetAlpha(0, 0);

    // Both points are converted in place, which is why they are passed by value. The returned
    // factor turns the radius from screen pixels into world units.
    const float depthFactor = camera.UnprojectToWorld(target);
    camera.UnprojectToWorld(source);
    const float orbitRadius = depthFactor * radius;
    // A separate random duration for each streak keeps the two from moving in step.
    const float duration = 3.5f + globalRng.NextFloat();
    streak.target = target;
    streak.duration = duration;
    streak.colours[0] = streakColours[index][0];
    streak.colours[1] = streakColours[index][1];

    const Vector3 offset = source - target;
    const float distance = Length(offset);
    const Vector3 direction = Normalized(offset);
    const float twist = globalRng.RandomFloat(-maxTwist, maxTwist);
    // Gives a quarter turn for streak 0 and a full turn for streak 1, so the two approach the
    // target from different sides.
    const float baseAngle = static_cast<float>(index) * 1.5f * pi + pi / 2;
    const float depthSpan = target.z - source.z;
    const float spin = (depthSpan * 1.2f / orbitRadius + baseAngle) * side;
    // The guide is one member shared by both streaks, so SamplePoints must read it before the next
    // streak is built.
    BuildGuide(target, direction, distance, orbitRadius, depthSpan, spin, twist);

    streak.points.Clear();
    SamplePoints(streak, duration, depthSpan);
    streak.stepClock = 0;
    streak.progress = 0;
    streak.glintCount = 0;
}

void HintZoneEffect::BuildGuide(const Vector3& target, const Vector3& direction, float distance, float orbitRadius,
                                float depthSpan, float spin, float twist)
{
    guide.Clear();
    const float count = std::floor(depthSpan / guideSpacing);
    // Too short a depth span leaves the guide empty, and the streak then gets no points. Written
    // as a negation so that a NaN is refused too; two points are also the least for which n - 1
    // below can divide.
    if (!(count >= 2))
        return;
    const auto n = static_cast<std::int32_t>(count);
    Vector3 across = direction;
    Vector3::RotateAroundAxis(pi / 2, Vector3{0, 1, 0}, across);
    for (std::int32_t j = 0; j < n; ++j) {
        const float u = static_cast<float>(j) / static_cast<float>(n - 1);
        Vector3 axis = across;
        // The square leaves the path nearly straight at the source and puts most of the winding
        // close to the target.
        Vector3::RotateAroundAxis(u * u * spin + twist, direction, axis);
        Vector3 way = direction;
        Vector3::RotateAroundAxis(u * pi / 2, axis, way);
        // At u = 0 this is the full distance, which is the source itself, and at u = 1 the orbit
        // radius. With a distance of 1000 and a radius of 100, u = 0.5 gives 125 + 50 = 175, so
        // most of the way is covered early.
        const float reach = Cubed(1 - u) * distance + u * orbitRadius;
        const Vector3 point = target + way * reach;
        guide.AddPointV3(&point);
    }
}

void HintZoneEffect::SamplePoints(Streak& streak, float duration, float depthSpan)
{
    const float length = guide.GetLength();
    // A guide with two points also means a positive depth span, so h is above zero and the loop
    // below ends.
    if (guide.points.count < 2 || !(length > 0))
        return;
    // Spaces the samples so that windowPoints of them cover about one depth span of the curve: a
    // guide four spans long gets about 4 * windowPoints points.
    const float h = depthSpan / (windowPoints * length);
    float phase1 = globalRng.RandomFloat(0, twoPi);
    float phase2 = globalRng.RandomFloat(0, twoPi);
    const float frequency = 16 * pi + 8 * pi * globalRng.NextFloat();
    for (std::int32_t i = 0;; ++i) {
        const float s = static_cast<float>(i) * h;
        if (!(s < 1))
            break;
        StreakPoint& point = *streak.points.AddZeroed();
        guide.EvaluateV3(s, &point.position);
        guide.EvaluateDirection(s, &point.tangent);
        const float late = Cubed(1 - s);
        // Pushes away from the target, with a factor falling from 6000 at the source to 2000 at
        // the end; the wave makes neighbouring points differ.
        point.velocity = Normalized(point.position - streak.target) * RaisedCosine(phase1) *
                         (3 - 2 * s) * 2000;
        point.pullStrength = pullStrength;
        point.drag = (RaisedCosine(phase2) * 1.5f + 1) * EaseOut(s);
        // With a duration of 4 the first term is -4 at s = 0, -0.5 at s = 0.5 and 0 at s = 1.
        // Apart from the ripple of the second term, points near the target are therefore pulled
        // away and fade first.
        point.launchClock = -duration * late - RaisedCosine(s * s * frequency);
        point.fadeClock = -duration * late - RaisedCosine(s * s * frequency / 4 + pi);
        phase1 += 16 * pi * h;
        phase2 += 12 * pi * h;
    }
}

void HintZoneEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    bool finished = true;
    // Goes through all streaks even after one is found open, because UpdateStreak also does the
    // moving.
    for (std::int32_t k = 0; k < streaks.count; ++k)
        if (UpdateStreak(streaks[k], seconds))
            finished = false;
    if (finished)
        Stop();
}

bool HintZoneEffect::UpdateStreak(Streak& streak, float seconds)
{
    const std::int32_t n = streak.points.count;
    streak.glintCount = 0;
    if (n == 0) {
        streak.ribbon.ClearVertices();
        return false;
    }
    if (clock > 0)
        streak.progress = EaseOutCubic(std::min(clock / streak.duration, 1.0f));
    const float last = static_cast<float>(n - 1);
    const float head = streak.progress * last;
    // The tail stays at 0 until the head is a window ahead. If the window is a quarter of the
    // points, a progress of 0.6 puts the tail at 0.35 of the way; at the end it stops there and
    // the window fades in place.
    const float tail = Clamped(streak.progress - static_cast<float>(windowPoints) / static_cast<float>(n), 0, 1) *
                       last;
    const auto headIndex = static_cast<std::int32_t>(head);
    const auto tailIndex = static_cast<std::int32_t>(tail);
    bool open = headIndex < n - 1;

    if (clock > 0)
        streak.stepClock += seconds;
    // Fixed steps keep the motion independent of the frame rate; the remainder stays in stepClock
    // for the next update.
    while (streak.stepClock >= stepSeconds) {
        streak.stepClock -= stepSeconds;
        StepPhysics(streak, headIndex);
    }

    // BuildRibbon needs two points at least, since its head row reads the point before the head.
    if (headIndex - tailIndex + 1 > 1 && tailIndex < n - 1) {
        if (BuildRibbon(streak, head, tail))
            open = true;
    } else {
        streak.ribbon.ClearVertices();
        streak.ribbon.Upload();
    }
    return open;
}

void HintZoneEffect::StepPhysics(Streak& streak, std::int32_t head)
{
    const float h = stepSeconds;
    MemObjPoolFixed<StreakPoint>& points = streak.points;
    // Accelerations for all points are worked out before any point moves, so the result does not
    // depend on the order of the points. The clocks run for all of them too, even those the head
    // has not reached.
    for (std::int32_t i = 0; i < points.count; ++i) {
        StreakPoint& point = points[i];
        point.launchClock += h;
        point.fadeClock += h;
        const float pull =
            point.launchClock > launchPull ? (point.launchClock - launchPull) * point.pullStrength * 2 : 0;
        // Outward from the target and growing with time: half a second past launchPull the pull is
        // 0.5 * 1400 * 2 = 1400. The drag works against the velocity.
        point.acceleration = Normalized(point.position - streak.target) * pull - point.drag * point.velocity;
        if (i > 0 && i < head) {
            const Vector3& before = points[i - 1].position;
            const Vector3& after = points[i + 1].position;
            const Vector3 middle = (before + after) * 0.5f;
            // 0 on a straight run, 1 at a right angle and 2 where the line doubles back, so only
            // kinks are drawn towards the middle of their neighbours.
            const float bend =
                Clamped(1 - Dot(Normalized(point.position - before), Normalized(after - point.position)), 0, 2);
            point.acceleration += (middle - point.position) * (bend * 100);
        }
    }
    // Points ahead of the head stay on the guide until it reaches them.
    for (std::int32_t i = 0; i <= head && i < points.count; ++i) {
        StreakPoint& point = points[i];
        // The position takes the old velocity, so it must be updated before the velocity is.
        point.position += point.velocity * h + point.acceleration * (h * h / 2);
        point.velocity += point.acceleration * h;
    }
}

bool HintZoneEffect::BuildRibbon(Streak& streak, float head, float tail)
{
    const auto headIndex = static_cast<std::int32_t>(head);
    const auto tailIndex = static_cast<std::int32_t>(tail);
    const std::int32_t window = headIndex - tailIndex + 1;
    const float e = streak.progress;
    const MemObjPoolFixed<StreakPoint>& points = streak.points;
    const Vector3 eye{camera.view.m41, camera.view.m42, camera.view.m43};
    const Vector3 facing{0, 1, 1};
    const float textureU = 1 - 4.5f * startDelay;
    bool visible = false;

    streak.ribbon.BeginVertices(window, 2);
    for (std::int32_t g = tailIndex; g <= headIndex; ++g) {
        // 1 at the head, falling to 0 a window behind it.
        const float m = Clamped(1 - (head - static_cast<float>(g)) / (windowPoints - 1), 0, 1);
        const bool atHead = g == headIndex;
        const std::int32_t first = atHead ? headIndex - 1 : g;
        const StreakPoint& a = points[first];
        const StreakPoint& second = points[first + 1];
        // Lets both ends glide between points instead of hopping. A head of 7.3 lies 0.3 of the
        // way from point 6 to 7, which never reads past the last point; a tail of 2.6 lies 0.6 of
        // the way from 2 to 3. Rows in between get 0 and sit on their points.
        const float along = atHead ? Clamped(head - static_cast<float>(headIndex), 0, 1)
                                   : Clamped(tail - static_cast<float>(g), 0, 1);
        const Vector3 x = Lerp(a.position, second.position, along);

        const Vector3 v = x - eye;
        // Turns the ribbon from a fixed facing at progress 0 to facing the eye at progress 1.
        const Vector3 w = Normalized((v + facing) * e - facing);
        const float c = std::min(std::fabs(Dot(a.tangent, Normalized(v))), 1.0f);
        // Where the ribbon runs straight along the line of sight, c is 1 and only a quarter of the
        // width is left.
        const float narrowing = 1 - 0.75f * c * c;
        const Vector3 side = Normalized(Cross(w, a.tangent));
        const float ends = 0.5f + 0.5f * std::cos(twoPi * m);
        // 0 at both ends of the window, 1 in the middle and 0.75 at m = 0.25, so the tips are
        // transparent.
        const float bump = 1 - ends * ends;
        // Before narrowing, the middle goes from 550 at the start to 350 on arrival, and the tips
        // are 50.
        const float halfWidth = (bump * ((1 - e) * 200 + 300) + 50) * narrowing;
        const float fade = Clamped((fadeStart - a.fadeClock) / fadeSeconds, 0, 1) * bump;
        if (fade > 0)
            visible = true;
        const auto alphaByte = static_cast<std::uint32_t>(fade * 0.85f * 255);
        const std::uint32_t tint = Color::Lerp(streak.colours[0], streak.colours[1], RaisedCosine(twoPi * m));
        const std::uint32_t colour = Color::WithAlphaByte(tint, alphaByte);

        const std::int32_t row = headIndex - g;
        const Vector3 edges[2] = {x - side * halfWidth, x + side * halfWidth};
        for (std::int32_t column = 0; column < 2; ++column) {
            RibbonVertex& vertex = *streak.ribbon.GetVertex(row, column);
            vertex = RibbonVertex{edges[column].x, edges[column].y, edges[column].z, colour, m * textureU,
                                  static_cast<float>(column)};
        }
        // More than two rows guarantee that headIndex - 2 exists, and g > 0 does the same for g -
        // 1.
        if (g > 0 && window > 2) {
            const std::int32_t behind = atHead ? headIndex - 2 : g - 1;
            AddGlint(streak, points[behind].position, second.position, colour, fade * 0.5f, halfWidth);
        }
    }
    streak.ribbon.EndVertices();
    streak.ribbon.Upload();
    return visible;
}

void HintZoneEffect::AddGlint(Streak& streak, const Vector3& from, const Vector3& to, std::uint32_t colour,
                              float alpha, float halfWidth)
{
    Vector3 fromOnScreen = from;
    Vector3 toOnScreen = to;
    const float fromScale = camera.ProjectToScreen(fromOnScreen);
    // Leaves before an instance is taken, so glintCount covers only glints that were filled in.
    if (!(fromScale > 0) || !(camera.ProjectToScreen(toOnScreen) > 0))
        return; // at or behind the viewer
    const float dx = toOnScreen.x - fromOnScreen.x;
    const float dy = toOnScreen.y - fromOnScreen.y;
    const float screenLength = std::sqrt(dx * dx + dy * dy);
    Sprite& glint = streak.glint;
    const Vector3 middle = (from + to) * 0.5f;
    glint.SelectInstance(streak.glintCount++);
    glint.SetPositionV3(&middle);
    glint.SetColor(colour);
    glint.SetAlpha(0, alpha);
    glint.SetRotation(Atan2Safe(dx, -dy));
    // Dividing by the scale brings the screen length back to world units, and the glint becomes
    // three times as long as its stretch: 40 pixels at a scale of 0.5 are 80 units, so 240.
    glint.SetScale(screenLength * 3 / (static_cast<float>(glint.image.frameWidth) * fromScale),
                   halfWidth * 8 / static_cast<float>(glint.image.frameHeight));
    glint.Commit();
}

void HintZoneEffect::Render()
{
    if (!IsActive())
        return;
    ShaderManager* shader = ShaderManager::Instance();
    Matrix4 view = camera.view;
    // The camera stores its own placement in the world, whose translation BuildRibbon reads as the
    // eye; drawing needs the inverse. The added halves move the origin to the middle of the
    // viewport.
    view.InvertRigid();
    view.m41 += camera.viewportWidth / 2;
    view.m42 += camera.viewportHeight / 2;
    shader->SetTransform(0, view, true);
    Matrix4 projection;
    SetScreenProjection(focalLength, projectionDivisor, farPlane, projection);
    shader->SetTransform(1, projection, false);
    for (std::int32_t k = 0; k < streaks.count; ++k) {
        Streak& streak = streaks[k];
        for (std::int32_t i = 0; i < streak.glintCount; ++i) {
            streak.glint.SelectInstance(i);
            streak.glint.Render();
        }
        streak.ribbon.Render();
    }
    // Both transforms are put back so that later drawing does not inherit this camera.
    shader->RestoreTransform(1);
    shader->RestoreTransform(0);
}

void HintZoneEffect::Stop()
{
    state = -1;
    clock = 0;
}
