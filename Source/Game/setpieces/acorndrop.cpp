/*
 * Runs a swing and an acorn through three states: swinging, falling, fallen. Setup must come
 * first; it rebuilds the pieces and picks the starting state. HandleInput only changes the swing's
 * speed, and Update then steps the swing, watches its angle for the drop and moves the acorn
 * through Fall. The timer is shared between the states and restarts at each change.
 */
#include "Game/setpieces/acorndrop.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/director/actionzoom.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

AcornDrop::AcornDrop() : mouse(InputDevicePool::Instance()->GetMouse()) {}

void AcornDrop::Setup()
{
    Stop();
    acorn.ResetDefaults();
    SetWholeImage(acorn, FindTexture("nav.acorn"));
    acorn.SetAnchor(0.28125f, 0.4375f);
    acorn.SetAlpha(0, 1);
    acorn.SetScale(1, 1);
    acorn.SetRotation(0);

    swing.Setup(FindTexture("nav.swing"), 32, 280, 776, 117, 280, DegToRad(2));
    swing.clickRect.Set(680, 330, 200, 130);
    swing.gravity = 500;

    SetUpLeaves();
    leaves.Reset();
    leaves.SetShader(0, &leafShader);

    // The acorn's anchor point when its top-left corner lies at (793, 171).
    const auto width = static_cast<float>(acorn.image.frameWidth);
    const auto height = static_cast<float>(acorn.image.frameHeight);
    // The position follows the anchor, not the corner: a 64 by 64 frame would start at (811, 199)
    // and land at (811, 524).
    startPosition = {793 + 0.28125f * width, 171 + 0.4375f * height};
    landingPosition = {startPosition.x, startPosition.y + fallHeight};
    position = startPosition;
    velocity = {0, 0};
    timer = 0;
    pushImpulse = firstPush;
    pushReady = true;
    state = stateSwinging;
    // Checked last, so that it overrides the swinging state and the visible acorn set above.
    if (GetGameState()->IsEventSet(WideString(u"AcornFallen"))) {
        state = stateFallen;
        acorn.SetAlpha(0, 0);
    }
}

void AcornDrop::SetUpLeaves()
{
    ParticleShader0& s = leafShader;
    ImageInfo cells;
    cells.Set(FindTexture("leaves"), 0, 0, 32, 64, 5, 5, 1);
    s.SetImageInfo(&cells);
    s.SetPhase(0, 1);
    StartShaderAfresh(s, alphaBlend, 2.2f, 2.5f);
    s.SetRectangle(50, 40, true);
    s.SetCenter(790, 510, 1000);
    // 70 to 110 degrees, upwards; the radians are kept to the digit, as the leaves were tuned.
    s.SetDirectionAngle(1.22173f, 1.91986f);
    s.SetSpeed(300, 600);
    s.SetDrag(0, 2);
    s.SetAcceleration(0, 0, 160, 200);
    s.SetStartRotation(0, twoPi, 0, 0, 0, twoPi);
    s.SetRotationSpeed(-pi / 2, pi / 2, 0, 0, -0.942478f, 0.942478f);
    s.SetSize(0.4f, 0.6f);
    s.SetColors(0xFF1D1205, 0xFF111909);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.4f}, {0.1f, 1}, {0.8f, 1}, {1, 0}});
}

void AcornDrop::HandleInput()
{
    if (Action_Zoom::GetOpenZoom())
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    if (!mouse->WasPressed(MouseDevice::buttonLeft) || !swing.clickRect.Contains(x, y))
        return;
    // The pushes run +32, -38.4, +46.08 degrees per second and so on. Clicks while the acorn falls
    // match neither branch and do nothing.
    if (state == stateSwinging && pushReady) {
        pushReady = false;
        swing.swingSpeed += pushImpulse;
        pushImpulse *= pushGrowth;
        PlaySfx("sfx.swingpush", 0);
    } else if (state == stateFallen) {
        // Helps the swing along its way, the more the nearer it hangs to straight down.
        swing.swingSpeed +=
            SignOf(swing.swingSpeed) * (fallenPushAngle - std::min(std::fabs(swing.swingAngle), fallenPushAngle));
    }
}

void AcornDrop::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    const float speedBefore = swing.swingSpeed;
    swing.Update(seconds);
    // A product of zero or less means the speed changed sign or was zero. After the first push to
    // the right this is the turn back to the left, where the next, negative push adds to the
    // motion.
    if (speedBefore * swing.swingSpeed <= 0)
        pushReady = true;

    if (state == stateSwinging) {
        if (timer > 0 && swing.swingAngle > dropAngle) {
            // Restarts the clock for the spin, which Fall derives from the timer; the fall itself
            // begins with the next Update.
            timer = 0;
            state = stateFalling;
        }
    } else if (state == stateFalling && timer > 0) {
        Fall(seconds);
    }
    acorn.SetPosition(position.x, position.y, 0);
    acorn.Commit();
    leaves.Update(seconds);
}

void AcornDrop::Fall(float seconds)
{
    // Uses the velocity from before this frame, so it must precede the line below. The path then
    // doesn't depend on the frame rate: 325 px take about 0.9 s.
    position.y += velocity.y * seconds + fallGravity * seconds * seconds / 2;
    velocity.y += fallGravity * seconds;
    acorn.SetAlpha(0, Clamped01((landingPosition.y - position.y) / fadeHeight));
    acorn.SetRotation(timer * twoPi);
    if (position.y > landingPosition.y) {
        position.y = landingPosition.y;
        timer = 0;
        state = stateFallen;
        GetGameState()->InteractionComplete(WideString(u"hangingacorn"), WideString(u"Swing"));
    }
    // Tested after the landing clamp, so a frame that skips the last 16 px still sets off the
    // burst. The count keeps later frames from adding a second one. Leaves start 0.004 s apart,
    // the last at 0.196 s.
    if (position.y > landingPosition.y - leavesHeight && leaves.GetParticleCount() == 0) {
        PlaySfx("sfx.acornleaves", 0);
        for (std::int32_t i = 0; i < leafCount; ++i)
            leaves.AddParticle(0, static_cast<float>(i) * leafSpread / leafCount);
    }
}

void AcornDrop::Render()
{
    if (!IsActive())
        return;
    acorn.Render();
    leaves.Render();
    swing.Render();
}
