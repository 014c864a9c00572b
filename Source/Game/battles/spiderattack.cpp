/*
 * Plays one leap as two timed states, a slow approach and then a jump, and ends it when the last
 * particle is gone. Start copies the camera and both points and resets everything, so an attack
 * can be started again at once. Update moves leapSprite and then copies its place, size and
 * rotation to the other two sprites. Render draws the sprites through the copied camera and the
 * goo in plain screen pixels.
 */
#include "Game/battles/spiderattack.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float towardsViewer = 0.33f; // of the way, covered by the crouch

} // namespace

void SpiderAttack::Start(const Camera* view, const Vector3* start, const Vector3* target, float scale)
{
    Stop();
    camera = *view;
    from = *start;
    to.Set(target->x, target->y, -1);
    Vector3 seen = from;
    camera.view.InverseTransformPoint(seen);
    const float k = camera.ProjectToScreen(seen);
    // Dividing by the projection factor makes the sprite appear at the given scale where it
    // starts: a scale of 0.4 with a factor of 0.05 gives 8. The size then stays fixed, so coming
    // nearer makes it look larger. A start behind the camera has no usable factor and takes the
    // scale as it is.
    const float size = k > 0 ? scale / k : scale;
    tilt = (2 * globalRng.NextFloat() - 1) * DegToRad(8);

    ITexture* spiderling = FindTexture("spiderling");
    leapSprite.SetImageRect(spiderling, 800, 400, 200, 128);
    // The anchor is pixel (100, 50) of the 200 by 128 picture.
    leapSprite.SetAnchor(0.5f, 0.390625f);
    leapSprite.SetPositionV3(&from);
    leapSprite.SetScale(size, size);
    leapSprite.SetRotation(0);
    leapSprite.SetAlpha(0, 0);
    SetGridImage(bodySprite, spiderling, 200, 200, 10, 5, 2);
    bodySprite.SetAnchor(0.5f, 0.45f);
    SetWholeImage(glowSprite, FindTexture("flare4"));
    glowSprite.SetAnchor(0.5f, 0.5f);
    glowSprite.SetScale(size, size);
    glowSprite.SetRotation(0);
    glowSprite.SetAlpha(0, 0);

    SetUpGoo();
    emitter.Reset();
    emitter.SetShader(0, &gooShader);
    timer = 0;
    clock = 0;
    state = stateCrouch;
    calm = 1;
}

// Goo on a ring near the screen's edges, running down.
void SpiderAttack::SetUpGoo()
{
    const auto w = static_cast<float>(GameProcess::GetScreenWidth());
    const auto h = static_cast<float>(GameProcess::GetScreenHeight());
    ParticleShader0& s = gooShader;
    StartShaderAfresh(s, tintedBlend, 2.4f, 3.5f);
    SetRandomFrames(s, "splatter", 256, 8, 4, 2);
    s.SetPivot(0.5f, 0.5f);
    s.SetEllipse(0.8f * w, 0.8f * h, false);
    s.SetCenter(0.1f * w, 0.1f * h, 0);
    s.SetDirectionAngle(-pi / 2, -pi / 2);
    s.SetSpeed(4, 24);
    SetScreenSpin(s, 0, twoPi, 0, 0);
    s.SetColors(0xFF275204, 0xFF111701);
    s.SetSize(2.5f, 4);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.01f, 1}, {0.6f, 1}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.25f}, {0.02f, 1}, {1, 1}});
}

Vector3 SpiderAttack::CrouchEnd() const
{
    // From z = 18000 to z = -1 the crouch ends at about 12060. The leap starts from this same
    // point, so the two motions join without a jump.
    return Vector3{from.x + towardsViewer * (to.x - from.x), from.y, from.z + towardsViewer * (to.z - from.z)};
}

void SpiderAttack::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    clock += seconds;
    if (state == stateCrouch && timer > 0) {
        // u is in seconds but is used below as the fraction of the way, which holds because
        // crouchSeconds is 1. Another length would need a division here.
        const float u = std::min(timer, crouchSeconds);
        const Vector3 end = CrouchEnd();
        leapSprite.SetPosition(from.x + (end.x - from.x) * u, from.y, from.z + (end.z - from.z) * u);
        leapSprite.SetAlpha(0, 1);
        glowSprite.SetAlpha(0, std::min(glowSprite.GetAlpha(0) + seconds / 0.2f, 1.0f));
        if (timer >= crouchSeconds) {
            state = stateLeap;
            timer -= crouchSeconds;
            // The particles are queued now with delays of 0.7 to about 0.796 s. They must be in
            // the emitter before the first step of the leap, since that state ends the attack once
            // the emitter is empty.
            for (std::int32_t k = 0; k < gooCount; ++k)
                emitter.AddParticle(0, gooDelay + static_cast<float>(k) * 0.1f / gooCount);
            PlaySfx("nav.sfx.playerhit", gooDelay);
        }
    } else if (state == stateLeap && timer > 0) {
        const float v = std::min(timer / leapSeconds, 1.0f);
        const Vector3 base = CrouchEnd();
        // The hump is zero at both ends. Halfway through the leap it adds 0.6 of the height
        // difference to the 0.5 already covered, so the path goes a little past the target and
        // comes back to it.
        const float bulge = 0.6f * (to.y - from.y) * std::sin(pi * v);
        leapSprite.SetPosition(base.x + (to.x - base.x) * v, base.y + (to.y - base.y) * v + bulge,
                               base.z + (to.z - base.z) * v);
        // Squaring delays the tilt: at half time only a quarter of it is reached.
        leapSprite.SetRotation(v * v * tilt);
        glowSprite.SetAlpha(0, std::max(glowSprite.GetAlpha(0) - seconds / 0.1f, 0.0f));
        // 0.4 s after the leap's end calm is 0.5. It is left at 1 until then, so the drop to 0
        // comes suddenly.
        if (timer > leapSeconds)
            calm = Clamped01((timer - leapSeconds) / recoverSeconds);
        if (emitter.GetParticleCount() == 0)
            Stop();
    }
    emitter.Update(seconds);
    leapSprite.Commit();
    // leapSprite leads and the others follow it, so this copying has to come after the state code
    // above has moved it.
    bodySprite.SetScale(leapSprite.scaleX, leapSprite.scaleY);
    bodySprite.SetRotation(leapSprite.rotation);
    bodySprite.SetPosition(leapSprite.x, leapSprite.y, leapSprite.z);
    bodySprite.SetAlpha(0, leapSprite.GetAlpha(0));
    bodySprite.SetFrame(state == stateCrouch ? PhaseToIndex(2 * clock, 9) : 7);
    bodySprite.Commit();
    glowSprite.SetScale(leapSprite.scaleX, leapSprite.scaleY);
    glowSprite.SetRotation(leapSprite.rotation);
    glowSprite.SetPosition(leapSprite.x, leapSprite.y + 16, leapSprite.z);
    glowSprite.Commit();
}

void SpiderAttack::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, farPlane);
    glowSprite.Render();
    bodySprite.Render();
    leapSprite.Render();
    EndCameraView();

    // The goo lies on the screen itself, free of the battle's zoom and shake.
    ShaderManager* shader = ShaderManager::Instance();
    // Shifting by half the screen lets the goo's positions count in pixels from the top left
    // corner. Both transforms are restored after drawing so that later drawing is not shifted.
    Matrix4 screen;
    screen.m41 = -static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    screen.m42 = -static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    shader->SetTransform(0, screen, false);
    shader->SetScreenTransform(0, 0, 1, 1);
    emitter.Render();
    shader->RestoreTransform(2);
    shader->RestoreTransform(0);
}
