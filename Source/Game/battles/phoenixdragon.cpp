/*
 * The player drops ice crystals on fireballs that circle in depth, and each hit sends one off on a
 * new path towards the dragon. Load builds the scene and picks the state from the saved progress.
 * A drop goes from UseItem through PickTarget to FreezeTarget, and the interaction completes once
 * no target is left unhit. Most overrides run the Action_InScene version first and then add their
 * own part.
 */
#include "Game/battles/phoenixdragon.h"

#include "Engine/bspline.h"
#include "Game/core/gamestate.h"
#include "Game/director/puzzleinfostep.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/effects/streakquad.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/layersinview.h"
#include "Strevan/Common/mathutil.h"
#include "Game/setpieces/storyflags.h"

#include <algorithm>

namespace {

constexpr float pickRadius = 96;  // screen pixels at the fireball's depth
constexpr float pickDepth = 0.6f; // of the dragon's depth: farther cannot be hit

} // namespace

void PhoenixDragon::SparkShader::OnVertices(Particle* p, Sprite* sprite)
{
    // Reaches 1 after an eighth of the life, while the streak shrinks from 2.3 to 0.3 frame widths
    // either side. A life of 0 counts as fully shrunk, which avoids the division.
    const float u = p->life > 0 ? std::clamp(8 * p->age / p->life, 0.0f, 1.0f) : 1;
    const float halfLength = (0.3f + 2 * (1 - u)) * static_cast<float>(sprite->image.frameWidth) * sprite->scaleX;
    const float halfWidth = 0.5f * static_cast<float>(sprite->image.frameHeight) * sprite->scaleY;
    WriteStreakQuad(*p, *sprite, halfLength, halfWidth, 0);
}

PhoenixDragon::PhoenixDragon() { SetTypeName(u"Action_PhoenixDragon"); }

void PhoenixDragon::SpawnCentred(ParticleShader0& shader, const Vector3& centre, float w, float h)
{
    shader.SetRectangle(w, h, true);
    shader.SetCenter(centre.x - w / 2, centre.y - h / 2, centre.z);
}

Vector3 PhoenixDragon::WorldPoint(float x, float y, float depth) const
{
    Vector3 p{x, y, depth};
    camera.UnprojectToWorld(p);
    return p;
}

bool PhoenixDragon::InteractionDone(std::int32_t index) const
{
    return index < acts.count && acts[index].interaction && acts[index].interaction->done;
}

bool PhoenixDragon::InteractionLocked(std::int32_t index) const
{
    // Also false when the act or its interaction is absent, so HandleInput then treats the puzzle
    // as open.
    return index < acts.count && acts[index].interaction && acts[index].interaction->locked;
}

void PhoenixDragon::Stop()
{
    Action_InScene::Stop();
    timer = 0;
    state = stateIdle;
}

bool PhoenixDragon::IsBusy()
{
    // Relies on the numeric order of the states: all from stateAppearing to stateFeather count as
    // busy.
    return Action_InScene::IsBusy() || (state >= stateAppearing && state <= stateFeather) || info.IsBusy();
}

std::int32_t PhoenixDragon::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_InScene::Load(name, ownerPanel);
    layers.Clear();
    info.Stop();
    timer = wallClock = tremorClock = tremorDuration = wallHead = wallTail = wallCarry = iceLevel = 0;
    state = stateWaiting;
    if (!scene || scene->complete) {
        Stop();
        return 0;
    }
    BuildScene();
    if (IsFlagSet(u"DeathOrbReleased")) {
        body.SetAlpha(0, 1);
        state = stateResumed;
    }
    // Comes after the flag check so that a finished battle wins when both hold: the body stays
    // hidden.
    if (InteractionDone(0)) {
        body.SetAlpha(0, 0);
        state = stateOver;
    }
    return 0;
}

void PhoenixDragon::HandleInput()
{
    Action_InScene::HandleInput();
    if (!IsActive())
        return;
    PuzzleInfoTakesInput(info, owner, !InteractionLocked(0) && !InteractionDone(0));
}

std::int32_t PhoenixDragon::PickTarget(float x, float y) const
{
    std::int32_t picked = -1;
    for (std::int32_t i = 0; i < targets.count; ++i) {
        const PhoenixDragonItem& target = targets[i];
        const float z = target.position.z;
        // The cursor is a ray, so it is turned into a world point at each target's own depth. The
        // radius grows with z to stay 96 pixels on screen: at twice the focal length it is 192
        // units.
        const Vector3 q = WorldPoint(x, y, z);
        if (target.targetState != PhoenixDragonItem::orbiting
            || Length(q - target.position) >= pickRadius * z / focalLength || z >= pickDepth * dragon.z)
            continue;
        // Where fireballs overlap the nearest one is taken; at equal depth the lower index stays.
        if (picked < 0 || z < targets[picked].position.z)
            picked = i;
    }
    return picked;
}

bool PhoenixDragon::CanUseItem(const HeldItem& item)
{
    return item.name.Equals(u"inv_icecrystal") && acts.count > 0 && acts[0].HitTestItem(item)
        && PickTarget(item.x, item.y) >= 0;
}

std::int32_t PhoenixDragon::UseItem(const HeldItem& item)
{
    if (!item.name.Equals(u"inv_icecrystal"))
        return dropRejected;
    if (acts.count == 0 || !acts[0].HitTestItem(item))
        return dropNotTaken;
    const std::int32_t picked = PickTarget(item.x, item.y);
    // A miss inside the area is no error: nothing freezes and the crystal normally stays in the
    // hand, as it does after every hit but the last.
    if (picked >= 0)
        FreezeTarget(targets[picked]);
    std::int32_t hitCount = 0;
    // Counted afresh from the states, with >= so that targets past the hit state still count.
    for (std::int32_t i = 0; i < targets.count; ++i)
        hitCount += targets[i].targetState >= PhoenixDragonItem::hit ? 1 : 0;
    if (hitCount < targets.count)
        return dropKeptInHand;
    GetGameState()->InteractionComplete(GetSceneName(), WideString(u"Battle"));
    return dropAccepted;
}

// The frozen fireball shoots on, curves back and drops just in front of the dragon.
void PhoenixDragon::FreezeTarget(PhoenixDragonItem& target)
{
    target.targetState = PhoenixDragonItem::hit;
    target.clock = 0;
    target.emitter.RemoveSources(PhoenixDragonItem::fireGroup);
    const Vector2 rate{20, 20};
    const Vector2 delay{0, 0.05f};
    target.emitter.AddSource(PhoenixDragonItem::iceGroup, &rate, &delay);
    Vector3 start;
    // Place and heading must be read before the path is cleared below. The new path begins at this
    // very point, so the fireball doesn't jump.
    target.flightPath.EvaluateV3(target.pathPosition, &start);
    Vector3 heading;
    target.flightPath.EvaluateDirection(target.pathPosition, &heading);
    const float dy = 140 * Uniform() - 70;
    const float dx = 140 * Uniform() - 70;
    // A Uniform of 0.5 gives exactly (530, 360) on screen; the offsets reach 70 pixels either way,
    // so the frozen balls don't all land on one spot.
    const Vector3 end = WorldPoint(530 + dx, 360 + dy, 0.9f * dragon.z);
    BSpline spline;
    const Vector3 out = start + heading * 20000;
    // Same x and z as the end, so the last stretch comes straight down on it.
    const Vector3 above = end + Vector3{0, -20000, 0};
    for (const Vector3* p : std::initializer_list<const Vector3*>{&start, &out, &above, &end})
        spline.AddPointV3(p);
    target.flightPath.Clear();
    target.flightPath.SetFromSpline(&spline, 64);
    target.pathPosition = 0;
    target.speed = 0.3f;
    PlaySfx("sfx.fireballice", 0);
}

void PhoenixDragon::Render()
{
    Action_InScene::Render();
    // The base scene is drawn even when this action is idle; only the layers depend on it.
    if (IsActive())
        RenderLayersInView(camera, layers);
}

void PhoenixDragon::RenderOverlay()
{
    info.Render();
}
