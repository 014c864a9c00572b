/*
 * Moves a two-sprite spider in the coordinates of a tilted plane and draws it through a
 * perspective shifted to a chosen screen point. Setup builds the plane's matrix and converts pixel
 * sizes to plane units; until it has run, Update and Render do nothing. Each Update takes a pace
 * from Gait, lets Steer turn and move the spider by it, then places body and legs at the shared
 * position.
 */
#include "Game/ambient/spider.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float slowestGait = 0.1f * pi; // gait phase per second

void PlaceOnPlane(Sprite& sprite, const Vector2& position, float rotation)
{
    // z stays 0 because the plane's matrix, set in Render, carries the sprite into the scene.
    sprite.SetPosition(position.x, position.y, 0);
    sprite.SetRotation(rotation);
    sprite.Commit();
}

} // namespace

void Spider::Stop()
{
    state = -1;
    timer = 0;
}

void Spider::Setup(const Vector2& point, const Vector3& normal, const Vector3& origin, float radiusPixels,
                   float screenScale, float alpha)
{
    const auto width = static_cast<float>(GameProcess::GetScreenWidth());
    const auto height = static_cast<float>(GameProcess::GetScreenHeight());
    camera.Reset(width, height, 640);
    Vector3 seen{point.x, point.y, origin.z};
    camera.UnprojectToWorld(seen);
    seen.x -= origin.x;
    seen.y -= origin.y;
    // The scale at the origin's depth: with s = 0.5, 100 pixels become 200 plane units.
    const float s = camera.ProjectToScreen(seen);
    screenPoint = {seen.x, seen.y};
    radius = radiusPixels / s;
    scale = screenScale / s;

    planeOrigin = origin;
    planeNormal = normal;
    const Vector3 n = Normalized(normal);
    // n crossed with (n.z, n.x, n.y), hence at right angles to n: (0, 0, 1) gives t = (0, 1, 0)
    // and b = (-1, 0, 0).
    const Vector3 t{n.y * n.y - n.x * n.z, n.z * n.z - n.y * n.x, n.x * n.x - n.y * n.z};
    const Vector3 b = Cross(n, t);
    const float rows[16] = {t.x, t.y, t.z, 0, b.x, b.y, b.z, 0, n.x, n.y, n.z, 0, origin.x, origin.y, origin.z, 1};
    plane.MatrixFromFloats(rows);

    for (Sprite* sprite : {&body, &legs}) {
        SetGridImage(*sprite, FindTexture("spider3"), 50, 50, 10, 5, 2);
        sprite->SetAnchor(0.5f, 0.5f);
        sprite->SetPosition(0, 0, 0);
        sprite->SetAlpha(0, alpha);
        sprite->SetScale(scale, scale);
    }
    body.SetFrame(9);

    const float q = Uniform(0, twoPi);
    position = {0.9f * radius * std::cos(q), 0.9f * radius * std::sin(q)};
    heading = Uniform(0, twoPi);
    turnRate = 0;
    turnAcceleration = Uniform(-twoPi, twoPi);
    gaitPhase = 0;
    gaitRate = Uniform(slowestGait, pi);
    legPhase = 0;
    timer = 0;
    state = 0;
}

float Spider::Gait(float seconds)
{
    gaitPhase += seconds * gaitRate;
    if (gaitPhase >= twoPi) {
        gaitPhase -= twoPi;
        gaitRate = Uniform(slowestGait, 0.4f * pi);
    }
    // Full pace while the cosine is at least 0.1, a halt below -0.9, about a seventh of the cycle.
    // The fourth power keeps the change sharp: a cosine of -0.4 gives g = 0.5 and a pace of 0.94.
    float g = std::cos(gaitPhase) + 0.9f;
    ClampFloat(g, 0, 1);
    const float still = 1 - g;
    return 1 - still * still * still * still;
}

void Spider::Steer(float seconds, float gait)
{
    const float distance = std::sqrt(position.x * position.x + position.y * position.y);
    const Vector2 outward = distance > 0 ? Vector2{position.x / distance, position.y / distance} : Vector2{};
    // Capped at the radius so that the speed below stays positive outside the circle and the
    // spider can walk back in.
    const float held = std::min(distance, radius);
    const Vector2 direction{std::cos(heading), -std::sin(heading)};
    timer += seconds;
    if (state == 0 && timer > 0) {
        turnAcceleration = -2 * turnRate;
        if (held > edge * radius && direction.x * outward.x + direction.y * outward.y > 0) {
            // Back towards the centre, give or take 45 degrees.
            turnTarget = std::atan2(outward.y, -outward.x) + globalRng.RandomFloat(-1, 1) * DegToRad(45);
            state = 1;
            timer = 0;
        }
    } else if (state == 1 && timer > 0) {
        // The sine's sign picks the shorter way round, and the damping holds the turn rate to
        // about pi / 2 per second.
        turnAcceleration = (std::sin(turnTarget - heading) >= 0 ? pi : -pi) - 2 * turnRate;
        if (std::cos(turnTarget - heading) > 0.9f) {
            state = 0;
            timer = 0;
        }
    }
    // Scaled by the gait, so a standing spider does not turn on the spot.
    heading += (turnAcceleration * seconds * seconds / 2 + turnRate * seconds) * gait;
    turnRate += turnAcceleration * seconds * gait;
    const float rim = held / radius;
    // At full pace 72 units per second in the centre and 12 at the rim.
    const float speed = 60 * gait * (1.2f - rim * rim);
    velocity = {speed * std::cos(heading), -speed * std::sin(heading)};
    position.x += velocity.x * seconds;
    position.y += velocity.y * seconds;
    if (speed > 0.01f) {
        const float rotation = Atan2Safe(velocity.x, -velocity.y) + pi / 2;
        body.SetRotation(rotation);
        legs.SetRotation(rotation);
    }
    legPhase += seconds * (speed / 30) * 0.3f * scale;
}

void Spider::Update(float seconds)
{
    if (!IsActive())
        return;
    Steer(seconds, Gait(seconds));
    PlaceOnPlane(body, position, body.rotation);
    legs.SetFrame(8 - PhaseToIndex(legPhase, 9));
    PlaceOnPlane(legs, position, legs.rotation);
}

void Spider::Render()
{
    if (!IsActive())
        return;
    ShaderManager* shader = ShaderManager::Instance();
    const auto width = static_cast<float>(GameProcess::GetScreenWidth());
    const auto height = static_cast<float>(GameProcess::GetScreenHeight());
    Matrix4 world = plane;
    world.m41 += width / 2;
    world.m42 += height / 2;
    shader->SetTransform(0, world, true);

    // Seen from the screen point, so that the plane's origin lands there.
    const auto displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
    const float band = displayHeight < height ? (height - displayHeight) / 2 : 0;
    const float cx = (screenPoint.x - width / 2) / 100;
    const float cy = (screenPoint.y - height / 2 - band) / 100;
    const float w = displayWidth / 100;
    const float h = displayHeight / 100;
    Matrix4 projection;
    // The frustum is shifted, not the plane: with display and screen 800 wide and the point at x =
    // 500, cx is 1 and the sides are -5 and 3, which puts 0 at 5/8 of the width. 6.4 is the
    // camera's 640 in the same hundredths.
    projection.SetPerspectiveOffCenter(-w / 2 - cx, w / 2 - cx, h / 2 - cy, -h / 2 - cy, 6.4f, 100000);
    shader->SetTransform(1, projection, false);
    legs.Render();
    body.Render();
    shader->RestoreTransform(1);
    shader->RestoreTransform(0);
}
