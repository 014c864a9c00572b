/*
 * Hangs a two-sprite spider on a stretched thread sprite and swings it about the anchor. Setup
 * resets everything, so SetTarget, SetSpeed and Start belong after it. Update first lets Move
 * change the thread's length while a move runs, then Swing derives the position from that length
 * and hands the angle to Place, which writes all three sprites.
 */
#include "Game/ambient/spiderling.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

#include <cmath>

namespace {

constexpr std::uint32_t black = 0xFF000000;

// The thread's pass-1 corners: black, at the anchor and at the spiderling.
void ShadeThread(Sprite& thread, float top, float bottom)
{
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        thread.GetVertex(1, corner, &vertex);
        const float alpha = corner < 2 ? top : bottom;
        vertex.colour = Color::WithAlpha(black, alpha);
        thread.SetVertex(1, corner, vertex);
    }
}

} // namespace

void Spiderling::Stop()
{
    state = -1;
    timer = 0;
}

void Spiderling::Setup(const Vector3& newAnchor, float sway, float newScale)
{
    Stop();
    anchor = newAnchor;
    scale = newScale;
    swayAmplitude = sway;
    swayPhase = globalRng.RandomFloat(0, twoPi);
    legPhase = 0;
    legRate = 1;
    nextLegChange = 0;
    for (Sprite* sprite : {&body, &legs}) {
        SetGridImage(*sprite, FindTexture("spiderling"), 200, 200, 10, 5, 2);
        sprite->SetBlend(1, tintedBlend);
        sprite->SetColor(black);
        sprite->SetAlpha(1, 0);
        sprite->SetAnchor(0.5f, 0.225f);
    }
    body.SetFrame(9);
    SetWholeImage(thread, FindTexture("spiderling_thread"));
    thread.SetBlend(1, tintedBlend);
    thread.SetColor(black);
    thread.SetAnchor(0.5f, 0);
    thread.SetAlpha(1, 0);
    // With both shades at 0 the body and legs stay transparent until SetTarget.
    length = timer = duration = nearAlpha = farAlpha = 0;
    moved = false;
    timeScale = 1;
    position = anchor;
    state = 0;
}

void Spiderling::SetTarget(float near, float far, float, float)
{
    nearAlpha = near;
    farAlpha = far;
}

void Spiderling::Start(float from, float to, float seconds, float delay)
{
    if (state == -1)
        return;
    state = 1;
    moved = false;
    // Negative for the delay, during which the thread already has its starting length.
    timer = -delay;
    length = startLength = from;
    endLength = to;
    duration = seconds;
}

void Spiderling::Update(float seconds)
{
    if (!IsActive())
        return;
    // The time scale applies to the delay as well as the move, while Swing runs on plain seconds.
    timer += seconds * timeScale;
    if (state == 1 && timer > 0)
        Move();
    Swing(seconds);
}

void Spiderling::Move()
{
    moved = true;
    // Testing the end first avoids dividing by a duration of 0, which finishes the move on its
    // first step.
    const float k = timer >= duration ? 1 : timer / duration;
    length = startLength + EaseInOut(k) * (endLength - startLength);
    if (timer >= duration) {
        state = 0;
        timer = 0;
    }
}

void Spiderling::Swing(float seconds)
{
    float reach = length / 700;
    ClampFloat(reach, 0, 1);
    // From 2.5 seconds a swing at length 0 to 10 seconds at 700 and beyond.
    swayPhase += seconds * (2.5132742f - 1.8849558f * reach); // a short thread swings faster
    const float angle = std::sin(swayPhase) * swayAmplitude;
    position = anchor + Vector3{std::sin(angle) * length, std::cos(angle) * length, 0};
    legPhase += seconds * legRate;
    nextLegChange -= seconds;
    if (nextLegChange < 0) {
        nextLegChange = globalRng.RandomFloat(0.3f, 3.0f);
        legRate = globalRng.RandomFloat(0.85f, 3.0f);
    }
    Place(angle);
}

void Spiderling::Place(float angle)
{
    // Length 144 is halfway, (144 - 32) / 224 = 0.5, so shades of 0.2 and 0.8 give 0.5.
    float depth = (length - nearLength) / (farLength - nearLength);
    ClampFloat(depth, 0, 1);
    const float shade = nearAlpha + (farAlpha - nearAlpha) * depth;
    body.SetPositionV3(&position);
    body.SetScale(scale, scale);
    body.SetRotation(angle);
    body.SetAlpha(1, shade);
    body.Commit();
    legs.SetPositionV3(&position);
    legs.SetFrame(PhaseToIndex(legPhase, 9));
    legs.SetRotation(angle);
    legs.SetScale(scale, scale);
    legs.SetAlpha(1, shade);
    legs.Commit();
    thread.SetPositionV3(&anchor);
    thread.SetRotation(angle);
    // Anchored at its top, the thread grows away from the anchor; its length scale is 1 at 256.
    thread.SetScale(1.5f * scale, length / farLength);
    thread.SetAlpha(1, 1);
    thread.Commit();
    // Follows Commit, so that these corner colours are the last ones written.
    ShadeThread(thread, nearAlpha, EaseOut(shade));
}

void Spiderling::Render()
{
    if (!IsActive())
        return;
    thread.Render();
    legs.Render();
    body.Render();
}
