/*
 * Plays a bird's trip between its perches as a chain of timed phases. SetOff picks the direction
 * and the first phase, Update spends the frame's time on the phases in turn, and Pose turns a
 * phase's progress into a position, a scale or a display offset. The shadow and HitTest work from
 * the position alone, so the hop's arc and the hover's bob shift only the drawn picture.
 */
#include "Game/puzzles/birdpuzzleitem.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float squashDepth = 0.02f;
constexpr std::int32_t alphaThreshold = 64;
constexpr float hoverDrop = 192; // of the hovering bird's shadow
constexpr float bobReach = 4;
constexpr float wingBeatsFrames = 20; // frames a second: 10 beats

std::int32_t NextPhase(std::int32_t state)
{
    return state == BirdPuzzleItem::takingOff || state == BirdPuzzleItem::hopping ? state + 1
                                                                                    : BirdPuzzleItem::resting;
}

} // namespace

float BirdPuzzleItem::PhaseSeconds(std::int32_t state)
{
    switch (state) {
    case hopping:
        return hopSeconds;
    case gliding:
        return glideSeconds;
    default:
        return squashSeconds;
    }
}

void BirdPuzzleItem::SetOff(bool homeward, bool hovers, float delay)
{
    homeBound = homeward;
    state = hovers ? gliding : takingOff;
    stateTimer = -delay;
}

bool BirdPuzzleItem::HitTest(float x, float y) const
{
    if (!mask)
        return false;
    const float centreX = position.x - anchor.x + static_cast<float>(sprite.image.frameWidth) / 2;
    const float centreY = position.y - anchor.y + frameHeight / 2;
    return mask->HitTestEx(x, y, centreX, centreY, 1, 1, 0, false, alphaThreshold);
}

Vector2 BirdPuzzleItem::Pose(float t)
{
    const Vector2& from = homeBound ? start : home;
    const Vector2& to = homeBound ? home : start;
    switch (state) {
    case hopping:
        position = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        return {0, -arcHeight * std::sin(pi * t)};
    case gliding: {
        const float k = EaseInOut(t);
        position = {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
        return {};
    }
    default:
        // Full height at t = 0 and t = 1 and 0.96 at t = 0.5, so the squash joins the hop without
        // a jump.
        sprite.SetScale(1, 1 - squashDepth + squashDepth * std::cos(twoPi * t));
        return {};
    }
}

void BirdPuzzleItem::Update(float seconds, float totalTime, bool hovers)
{
    stateTimer += seconds;
    Vector2 offset;
    // A long frame runs on into the next phase: 0.2 s spent on a take-off of 0.14 s leaves 0.06 s,
    // so the hop is drawn at t = 0.3. Capping t at 1 puts the bird exactly on its perch before the
    // phase changes.
    while (state != resting && stateTimer > 0) {
        const float length = PhaseSeconds(state);
        offset = Pose(std::min(stateTimer / length, 1.0f));
        if (stateTimer < length)
            break;
        stateTimer -= length;
        state = NextPhase(state);
    }

    frameTimer -= seconds;
    if (frameTimer < 0) {
        frameTimer = 1 + 2 * globalRng.NextFloat();
        sprite.SetFrame(1 - sprite.frame);
    }
    float drop = 0;
    if (hovers) {
        offset = {bobReach * std::sin(0.6f * pi * totalTime), bobReach * std::cos(0.9f * pi * totalTime)};
        sprite.SetFrame(static_cast<std::int32_t>(wingBeatsFrames * totalTime) % 2);
        drop = hoverDrop;
    }
    sprite.SetPosition(position.x + offset.x, position.y + offset.y, sprite.z);
    sprite.Commit();
    shadow.SetPosition(position.x, position.y + drop, shadow.z);
    shadow.Commit();
}
