/*
 * Runs on three clocks that are set to negative random values, count up with each update and fire
 * on passing zero: one opens the lids and later shuts them, one blinks, one picks a new glance.
 * Setup turns a screen point into a world position. Update advances the clocks, derives the slant,
 * then hands each eye's position to PlaceEye, which also sets that eye's glow. Render draws what
 * the last Update committed; a negative state stops both.
 */
#include "Game/ambient/glowingeyes.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float eyeCell = 32;
constexpr float slantOpen = DegToRad(35);
constexpr float slantTravel = DegToRad(50); // to -15 degrees
constexpr float slantSeconds = 0.8f;


// Between -0.03 pi and 0.03 pi, a tilt of up to 5.4 degrees either way.
float NewRoll() { return -0.03f * pi + 0.06f * pi * Uniform(); }

void SetUpSprite(Sprite& sprite, std::int32_t blend, std::uint32_t colour)
{
    sprite.SetBlend(0, blend);
    sprite.SetColor(colour);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetAlpha(0, 0);
}

} // namespace

void GlowingEyes::Setup(const Vector3* point, std::uint32_t colour)
{
    Stop();
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    position = *point;
    // Replaces the screen point by its world point in place, so the camera has to be reset first.
    camera.UnprojectToWorld(position);
    headTurn = headTurnTarget = 0;
    state = closed;
    roll = NewRoll();
    size = 5;
    openness = 0;
    maxOpenness = 1;
    leftBlink = rightBlink = 1;
    timer = -(1 + 5 * Uniform());
    openDuration = 8 + 4 * Uniform();
    blinkTimer = -(0.3f + 2.7f * Uniform());
    leftBlinkSpeed = 4 + 4 * Uniform();
    rightBlinkSpeed = 4 + 4 * Uniform();
    glanceTimer = -(1 + 5 * Uniform());

    ITexture* eyes = FindTexture("eyes");
    leftEye.ResetDefaults();
    leftEye.SetImageRect(eyes, 0, 0, eyeCell, eyeCell);
    rightEye.ResetDefaults();
    rightEye.SetImageRect(eyes, eyeCell, 0, eyeCell, eyeCell);
    glow.ResetDefaults();
    SetWholeImage(glow, FindTexture("flare4"));
    SetUpSprite(leftEye, tintedBlend, colour);
    SetUpSprite(rightEye, tintedBlend, colour);
    SetUpSprite(glow, additiveTinted, colour);
    glow.SelectInstance(1);
}

void GlowingEyes::Update(float seconds)
{
    if (state < 0)
        return;
    timer += seconds;
    blinkTimer += seconds;
    glanceTimer += seconds;
    UpdateOpening(seconds);
    UpdateBlink();
    UpdateGlance(seconds);

    const float slant = Slant();
    // The pivot lies 20 sizes behind the position and the eyes 30 sizes in front of the pivot, so
    // a turn swings them sideways. Unturned at size 5 they are 50 units nearer than the position
    // and 160 apart.
    Matrix4 head;
    head.m41 = position.x;
    head.m42 = position.y;
    head.m43 = position.z + 20 * size;
    head.RotateAboutY(headTurn);
    head.RotateAboutZ(roll);
    Vector3 left{-16 * size, 0, -30 * size};
    Vector3 right{16 * size, 0, -30 * size};
    head.TransformPoint(left);
    head.TransformPoint(right);
    PlaceEye(leftEye, left, leftBlink, roll + slant, 0);
    PlaceEye(rightEye, right, rightBlink, roll - slant, 1);
}

void GlowingEyes::UpdateOpening(float seconds)
{
    if (state == open && timer > openDuration) {
        state = closed;
        timer = -(2 + 6 * Uniform());
        openDuration = 4 + 6 * Uniform();
    } else if (state == closed && timer > 0) {
        state = open;
        timer = 0;
        // The lids take 0.3 s to close and have had at least a second by now, so the jump to a new
        // roll is not seen.
        roll = NewRoll();
    }
    // A full swing takes 0.3 s, so 0.1 s moves openness by a third.
    openness += (state == open ? seconds : -seconds) / openingSeconds;
    ClampFloat(openness, 0, maxOpenness);
}

void GlowingEyes::UpdateBlink()
{
    if (blinkTimer <= 0)
        return;
    const float leftPhase = std::min(1.0f, blinkTimer * leftBlinkSpeed);
    const float rightPhase = std::min(1.0f, blinkTimer * rightBlinkSpeed);
    leftBlink = 0.5f + 0.5f * std::cos(twoPi * leftPhase);
    rightBlink = 0.5f + 0.5f * std::cos(twoPi * rightPhase);
    // The faster eye waits at phase 1, where the cosine leaves it open, until the slower one is
    // done.
    if (leftPhase >= 1 && rightPhase >= 1) {
        blinkTimer = -(0.5f + 5.5f * Uniform());
        leftBlinkSpeed = 2 + 3 * Uniform();
        rightBlinkSpeed = 2 + 3 * Uniform();
    }
}

void GlowingEyes::UpdateGlance(float seconds)
{
    if (glanceTimer > 0) {
        glanceTimer = -(1 + Uniform());
        headTurnTarget = -0.1f * pi + 0.2f * pi * Uniform();
    }
    const float gap = headTurnTarget - headTurn;
    const float step = 3 * gap * seconds;
    // True from an update of a third of a second upwards; landing on the target prevents
    // overshoot.
    if (std::fabs(step) >= std::fabs(gap))
        headTurn = headTurnTarget;
    else
        headTurn += step;
}

// The change starts after 30% of the open time: with 10 s it runs from 3 s to 3.8 s. Even the
// shortest open time, 4 s, has it finished at 2 s, so going over to the closed value makes no
// jump.
float GlowingEyes::Slant() const
{
    float d = 1;
    if (state != closed) {
        d = (timer - 0.3f * openDuration) / slantSeconds;
        ClampFloat(d, 0, 1);
    }
    return slantOpen - EaseOut(d) * slantTravel;
}

void GlowingEyes::PlaceEye(Sprite& eye, const Vector3& at, float blink, float screenRotation,
                           std::int32_t glowInstance)
{
    eye.SetPositionV3(&at);
    eye.SetScale(size, size);
    eye.SetAlpha(0, blink * openness);
    eye.SetRotationY(headTurn);
    eye.SetRotation(screenRotation);
    eye.Commit();

    // Selected before the setters, which would otherwise change the other eye's glow.
    glow.SelectInstance(glowInstance);
    glow.SetPositionV3(&at);
    glow.SetScale(0.4f * size, 0.4f * size);
    glow.SetAlpha(0, 0.75f * eye.GetAlpha(0));
    glow.Commit();
}

void GlowingEyes::Render()
{
    if (state < 0)
        return;
    BeginCameraView(camera, farPlane);
    leftEye.Render();
    rightEye.Render();
    for (std::int32_t i = 0; i < 2; ++i) {
        glow.SelectInstance(i);
        glow.Render();
    }
    EndCameraView();
}

void GlowingEyes::Stop()
{
    state = idle;
    timer = 0;
}
