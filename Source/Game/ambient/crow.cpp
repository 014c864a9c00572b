/*
 * Crouch, hop and landing follow one another on a single timer, while blinks and the wait for the
 * next hop have countdowns of their own. Update lets the current state pose the body, commits it,
 * and then copies its flip, alpha and frame to the reflection, so that order matters.
 */
#include "Game/ambient/crow.h"

#include "Game/core/gamestate.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float anchorX = 0.5234375f;

// Without a game state the crows count as present. The event name is built once, as this is asked
// in every update.
bool CrowsRemoved()
{
    static const WideString event(u"CrowsRemoved");
    const GameState* state = GetGameState();
    return state && state->IsEventSet(event);
}

} // namespace

void Crow::Stop()
{
    state = -1;
    timer = 0;
}

void Crow::Setup(float x, float y, std::int32_t variant)
{
    Stop();
    if (CrowsRemoved())
        return;
    perch = {x, y, 0};
    hopOffset = {};
    ImageInfo frames;
    // Each variant has its own strip, 96 pixels below the one before: variant 2 starts at 192.
    frames.Set(FindTexture("nav.crow_anim"), 0, 96 * variant, 128, 96, 2, 2, 1);
    body.ResetDefaults();
    body.SetImageInfo(&frames);
    body.SetFrame(0);
    body.SetAnchor(anchorX, 0.6666667f);
    body.SetPositionV3(&perch);
    reflection.CopyFrom(body);
    reflection.SetBlend(0, tintedBlend);
    reflection.SetAnchor(anchorX, 0.3333333f);
    reflection.SetColor(0xFF000000);
    timer = 0;
    state = 0;
    nextHop = Uniform(3, 8);
    nextFrame = Uniform(1, 3);
    facing = Uniform(0, 1) < 0.5f;
}

void Crow::Update(float seconds)
{
    if (!IsActive())
        return;
    // Leaving cuts into any other state, even a hop in the air. The test for state 5 keeps the
    // timer from restarting in every frame.
    if (state != 5 && CrowsRemoved()) {
        state = 5;
        timer = 0;
    }
    timer += seconds;
    nextFrame -= seconds;
    nextHop -= seconds;
    Blink();
    if (nextHop < 0 && state == 0) {
        timer = 0;
        state = 1;
    }
    // The states are tested in order, so time left over from one runs into the next within the
    // same update: a crouch that ends at 0.13 s gives the hop its first 0.01 s.
    if (state == 1 && timer > 0)
        Squash(2);
    if (state == 2 && timer > 0)
        Hop();
    if (state == 4 && timer > 0)
        Squash(0);
    if (state == 5 && timer > 0)
        body.SetAlpha(0, 1 - std::min(timer / fadeSeconds, 1.0f));
    body.Commit();
    reflection.SetFlipX(body.flipX);
    reflection.SetFlipY(true);
    reflection.SetAlpha(0, 0.3f * body.GetAlpha(0));
    reflection.SetScale(1, 0.5f);
    reflection.SetFrame(body.frame);
    reflection.Commit();
}

void Crow::Blink()
{
    if (nextFrame >= 0)
        return;
    if (body.frame == 1) {
        body.SetFrame(0);
        nextFrame = Uniform(1, 4);
    } else {
        body.SetFrame(1);
        nextFrame = blinkSeconds;
    }
}

void Crow::Squash(std::int32_t next)
{
    // The cosine makes one full turn, so the height goes from 1 down to 0.92 halfway and back to
    // 1.
    const float k = std::min(timer / squashSeconds, 1.0f);
    body.SetScale(1, 0.96f + 0.04f * std::cos(twoPi * k));
    if (timer < squashSeconds)
        return;
    state = next;
    timer -= squashSeconds;
    if (next == 2)
        hopDistance = Uniform(8, 32);
    else
        nextHop = Uniform(3, 8);
}

void Crow::Hop()
{
    const float k = std::min(timer / hopSeconds, 1.0f);
    // Negative is up. A hop of 16 peaks 10 above the ground at its middle.
    const float lift = -std::sin(pi * k) * hopDistance / 1.6f;
    // Always back towards the perch.
    const float dx = hopOffset.x > 0 ? -hopDistance * k : hopDistance * k;
    // Hops longer than 16 turn the crow round in mid-air. Facing changes only on landing, so the
    // flip happens once.
    if (hopDistance > 16 && k > 0.5f && body.flipX == facing)
        body.SetFlipX(!facing);
    body.SetPosition(perch.x + hopOffset.x + dx, perch.y + hopOffset.y + lift, perch.z);
    reflection.SetPosition(perch.x + hopOffset.x + dx, perch.y + hopOffset.y - lift, perch.z);
    if (timer < hopSeconds)
        return;
    state = 4;
    facing = body.flipX;
    timer -= hopSeconds;
    // The fraction is capped at 1, so the last step adds the whole distance and a lift of
    // practically zero.
    hopOffset.x += dx;
    hopOffset.y += lift;
}

void Crow::Render()
{
    if (!IsActive())
        return;
    reflection.Render();
    body.Render();
}
