/*
 * Fades a hovering orb and its particles in and out as two story flags are set. Setup fixes the
 * position and reads the image size before it builds the flames and the haze, because both are
 * laid out from these values. Update moves the state on, then applies one visibility to the orb
 * and the particle groups. The emitters also run while hidden, so they are in full flow when the
 * orb appears.
 */
#include "Game/setpieces/deathorb.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <cmath>

void DeathOrb::Setup()
{
    releasedFlag = WideString(u"DeathOrbReleased");
    acquiredFlag = WideString(u"DeathOrbAcquired");
    visibility = 0;
    Stop();
    // An orb already acquired stays stopped; one already released starts at full visibility,
    // without the fade-in.
    if (IsFlagSet(acquiredFlag))
        return;
    timer = 0;
    if (IsFlagSet(releasedFlag)) {
        state = stateShown;
        visibility = 1;
    } else {
        state = stateHidden;
    }
    position = {640, 508, 100};
    orb.ResetDefaults();
    SetWholeImage(orb, FindTexture("nav.deathorb"));
    orb.SetAnchor(0.5f, 0.5f);
    orb.SetScale(1, 1);
    orb.SetPositionV3(&position);
    const auto width = static_cast<float>(orb.image.frameWidth);
    const auto height = static_cast<float>(orb.image.frameHeight);
    SetUpFlames(width, height);
    SetUpHaze(width, height);
}

void DeathOrb::SetUpFlames(float width, float height)
{
    ParticleShader0& s = flameShader;
    StartPictureShader(s, "fire7", tintedBlend, 3.5f, 4);
    s.SetPivot(0.5f, 0.75f);
    s.SetRectangle(0.6f * width, 0.6f * height, true);
    // The offset is half the rectangle's size, which centres it on the orb: for an orb 100 wide,
    // the area is 60 wide and starts 30 to its left.
    s.SetCenter(position.x - 0.3f * width, position.y - 0.3f * height, 0);
    const Vector2 depthRange{-10, 10};
    s.SetDepthRange(&depthRange);
    s.SetDirectionAngle(0, twoPi);
    s.SetSpeed(10, 20);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.3f}, {1, 0}});
    AddColourKeys(s, {{0, 0xFF000000}, {0.2f, 0xFF000000}, {0.4f, 0xFF1C1042}, {1, 0xFF1C1042}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1.2f}, {1, 2.2f}});
    flames.Reset();
    flames.SetShader(0, &s);
    const Vector2 rate{10, 14}, noDelay{0, 0};
    flames.AddSource(0, &rate, &noDelay);
    flames.Advance(2);
}

void DeathOrb::SetUpHaze(float width, float height)
{
    ParticleShader0& h = hazeShader;
    StartPictureShader(h, "cloud6", additiveTinted, 3.5f, 4.5f);
    h.SetPivot(0.5f, 0.65f);
    h.SetEllipse(1.4f * width, 1.4f * height, false);
    h.SetCenter(position.x - 0.7f * width, position.y - 0.7f * height, position.z);
    h.SetColors(0xFFFF8441, 0xFFA488FF);
    AddKeys(h, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.1f}, {0.6f, 0.1f}, {1, 0}});
    AddKeys(h, &ParticleShader0::AddSizeKey, {{0, 0.8f}, {1, 1.4f}});

    ParticleShader0& s = slashShader;
    StartCentredShader(s, "hint_slash", additiveTinted, 1.75f, 2);
    s.SetEllipse(1.6f * width, 1.6f * height, false);
    s.SetCenter(position.x - 0.8f * width, position.y - 0.8f * height, position.z);
    s.SetDirectionFromPoint(position.x, position.y, position.z, true);
    s.SetSpeed(40, 80);
    s.SetAlignToMotion(true);
    s.SetSize(2.5f, 3);
    s.SetColors(0xFFFF8441, 0xFFA488FF);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.3f}, {0.5f, 0.3f}, {1, 0}});

    haze.Reset();
    haze.SetShader(0, &h);
    haze.SetShader(1, &s);
    const Vector2 rate{1, 2}, delay{0, 0.2f};
    haze.AddSource(0, &rate, &delay);
    haze.Advance(2);
}

void DeathOrb::Update(float seconds)
{
    if (!IsActive())
        return;
    bobClock += seconds;
    timer += seconds;
    if (state == stateHidden && timer > 0 && IsFlagSet(releasedFlag)) {
        timer = 0;
        state = stateShown;
    }
    if (state == stateShown && timer > 0)
        visibility = Clamped01(visibility + seconds / fadeSeconds);
    // From full visibility the fade lasts 0.2 s. The piece then stops and returns before anything
    // more is committed.
    if (state == stateFading && timer > 0) {
        visibility -= seconds / fadeSeconds;
        if (visibility <= 0) {
            visibility = 0;
            Stop();
            return;
        }
    }
    // Tested after the fade above, so fading begins on the next frame. An orb acquired while still
    // hidden fades from 0 and is stopped on that frame.
    if (state != stateFading && IsFlagSet(acquiredFlag)) {
        state = stateFading;
        timer = 0;
    }
    flames.SetGroupAlpha(0, visibility);
    haze.SetGroupAlpha(0, visibility);
    haze.SetGroupAlpha(1, visibility);
    flames.Update(seconds);
    haze.Update(seconds);
    orb.SetBlend(0, alphaBlend);
    orb.SetBlend(1, additiveBlend);
    orb.SetAlpha(0, visibility);
    // One full bob takes 2 / 0.22, about 9.1 s, and reaches 10 pixels each way at scale 1. The
    // emitters do not follow it.
    orb.SetPosition(position.x, position.y + 10 * orb.scaleX * std::sin(0.22f * pi * bobClock), position.z);
    orb.Commit();
}

void DeathOrb::Render()
{
    if (!IsActive())
        return;
    flames.Render();
    orb.Render();
    haze.Render();
}
