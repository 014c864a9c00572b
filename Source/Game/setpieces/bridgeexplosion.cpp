/*
 * Plays a bridge's destruction as one timed sequence, on two clocks. The timer runs within a state
 * and is set negative to count down to the next event; swayClock runs across states and drives the
 * zoom and shake. Update waits for a flag, Trigger starts the build-up, Burst throws the
 * particles, and the bridge then fades while Sway brings the view back. Input stays blocked from
 * the trigger until the sway is over, when the closing flag and voice line follow. The piece stops
 * itself once its last particle is gone.
 */
#include "Game/setpieces/bridgeexplosion.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/particlebirth.h"
#include "Game/setpieces/scenesound.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float buildUpSeconds = 8.2f;
constexpr float zoomSeconds = 7;
constexpr float swayEnd = 12;
const char16_t* const voiceSet = u"VO_Enchantress_ColdPass";

} // namespace

void BridgeExplosion::Stop()
{
    state = -1;
    timer = 0;
}

void BridgeExplosion::Setup(UIPanel* panel)
{
    hud = panel;
    Stop();
    // Once the bridge is gone the piece stays idle and draws nothing.
    if (IsFlagSet(u"BridgeExploded"))
        return;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    SetUpShaders();
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(cloudGroup, &cloudShader);
    emitter.SetShader(snowGroup, &snowShader);
    emitter.SetShader(plankGroup, &plankShader);
    emitter.SetShader(dustGroup, &dustShader);

    SetWholeImage(maskSprite, FindTexture("nav.bridgemask"));
    maskSprite.SetBlend(0, alphaBlend);
    maskSprite.SetPosition(346, 0, 0);
    maskSprite.SetAlpha(0, 1);
    SetWholeImage(bridgeSprite, FindTexture("nav.bridge"));
    bridgeSprite.SetBlend(0, alphaBlend);
    bridgeSprite.SetPosition(478, 63, 0);
    bridgeSprite.SetAlpha(0, 1);

    interfere.Stop();
    timer = 0;
    state = stateWaiting;
    swayClock = 0;
    zoomX = zoomY = 1;
    roll = 0;
}

void BridgeExplosion::SetUpShaders()
{
    ParticleShader0& c = cloudShader;
    StartShaderAfresh(c, additiveTinted, 1, 1.6f);
    SetRandomFrames(c, "clouds", 256, 6, 4, 2);
    c.SetDirectionAngle(0.65f * pi, 0.65f * pi);
    // The range crosses zero, so some clouds fly along the direction and others straight against
    // it. The snow uses the same angle and speeds and bursts along the same line.
    c.SetSpeed(-10000, 24000);
    c.SetDrag(0, 3);
    SetScreenSpin(c, 0, twoPi, -0.05f * pi, 0.05f * pi);
    AddKeys(c, &ParticleShader0::AddSizeKey, {{0, 0}, {0.05f, 38}, {1, 60}});
    AddKeys(c, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.3f, 0.6f}, {1, 0}});
    c.SetColors(0xFFFF481E, 0xFFFF244D);
    SpreadBirthDepth(c, 10);

    ParticleShader0& s = snowShader;
    StartPictureShader(s, "snow", tintedBlend, 5, 7);
    s.SetDirectionAngle(0.65f * pi, 0.65f * pi);
    s.SetSpeed(-10000, 24000);
    s.SetDrag(2000, 2);
    s.SetAcceleration(-800, 800, 400, 3200);
    SetScreenSpin(s, 0, 0, -0.01f * pi, 0.01f * pi);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 20}, {0.05f, 40}, {1, 56}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.03f, 1}, {0.8f, 1}, {1, 0}});
    s.SetColors(0xFFBEDCFF, 0xFF4D717F);
    SpreadBirthDepth(s, 10);

    ParticleShader0& p = plankShader;
    StartShaderAfresh(p, 0, 3.5f, 4);
    SetRandomFrames(p, "nav.bridgebits", 64, 8, 4, 2);
    p.SetPivot(0.5f, 0.5f);
    p.SetAcceleration(0, 0, 8000, 12000);
    p.SetDrag(4000, 0.8f);
    SetScreenSpin(p, -0.4f * pi, 0.4f * pi, -0.2f * pi, 0.2f * pi);
    p.SetSize(40, 100);
    AddKeys(p, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.9f}, {0.6f, 0.9f}, {1, 0}});
    AddKeys(p, &ParticleShader0::AddGlowKey, {{0, 0.3f}, {1, 0.6f}});
    p.SetColors(0xFFFFFFFF, 0xFF15253A);

    ParticleShader0& d = dustShader;
    StartPictureShader(d, "snow", tintedBlend, 3.5f, 4);
    d.SetAcceleration(0, 0, 2000, 12000);
    d.SetDrag(3200, 0.8f);
    SetScreenSpin(d, 0, 0, -0.2f * pi, 0.2f * pi);
    AddKeys(d, &ParticleShader0::AddSizeKey, {{0, 16}, {1, 48}});
    AddKeys(d, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}});
    d.SetColors(0xFFBEDCFF, 0xFF4D717F);
}

void BridgeExplosion::Update(float seconds)
{
    if (!IsActive())
        return;
    swayClock += seconds;
    timer += seconds;
    if (state == stateWaiting) {
        // Holds the sway at its start for as long as the piece waits.
        swayClock = 0;
        if (timer > 0 && IsFlagSet(u"ColdPassBoots"))
            Trigger();
    } else if (state == stateAppearance && timer > 0) {
        Burst();
    } else if (state == stateDebris && timer > 0) {
        // The timer starts this state at -0.15, so the bridge stays whole while the clouds spread,
        // then disappears within 0.2 seconds.
        bridgeSprite.SetAlpha(0, 1 - std::min(timer / 0.2f, 1.0f));
        if (emitter.GetParticleCount() == 0)
            Stop();
    }
    // Before the sway begins the answer is true, which keeps input blocked during the first 1.2
    // seconds of the build-up.
    const bool swaying = swayClock > 0 && state >= stateAppearance ? Sway() : true;
    if (!swaying && state > stateAppearance) {
        // Sway goes on returning false until the particles are gone; the flag makes the closing
        // voice line play just once.
        if (!IsFlagSet(u"BridgeExploded")) {
            SetFlagOnce(u"BridgeExploded");
            SetSubtitleAnchor(78);
            Voices::Instance()->Queue(WideString(voiceSet), 1, true, 1);
        }
    } else if (state > stateWaiting) {
        BlockInput();
    }
    interfere.Update(seconds);
    emitter.Update(seconds);
    bridgeSprite.Commit();
    maskSprite.Commit();
}

// Starts both clocks below zero and hides the panel, if there is one, until Sway shows it again.
// The scene sound replaced here is restored by Burst.
void BridgeExplosion::Trigger()
{
    timer = -buildUpSeconds;
    state = stateAppearance;
    swayClock = -1.2f;
    PlaySfx("sfx.bridgeexplode", 7.4f);
    const Vector3 where{780, 360, 10000};
    interfere.Start(&where, 1, 0.5f, 6, 0.6f);
    if (hud)
        hud->SetVisible(false);
    SetSubtitleAnchor(670);
    Voices::Instance()->Queue(WideString(voiceSet), 0, true, 3);
    ReplaceSceneSound(WideString(u"WitchCold"), 4);
}

void BridgeExplosion::Burst()
{
    Vector3 p0{600, 180, 90000};
    Vector3 p1{520, 234, 95000};
    Vector3 p2{680, 140, 85000};
    // The three points are given as screen x, y and depth, and become world positions here. Their
    // depths differ, so the line of the blast runs away from the viewer.
    camera.UnprojectToWorld(p0);
    camera.UnprojectToWorld(p1);
    camera.UnprojectToWorld(p2);
    // World units per pixel at depth 90000, so that sizes below can be given in pixels.
    const float s0 = 90000 / focalLength;
    const bool low = IsLowDetail();
    // Lays two rows of n particles from the middle point out to each end, with delays growing
    // along the way, so the blast runs outwards. Planks start between 0.6 and 1.7 seconds. The
    // count must be above 1, because t divides by n - 1; with 9, t goes up in steps of 0.125.
    const auto along = [&](std::int32_t group, ParticleShader0& shader, std::int32_t n, float range, float delay,
                           float spread) {
        shader.SetRectangle(32 * s0, 32 * s0, true);
        SpreadBirthDepth(shader, range);
        for (std::int32_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            for (const Vector3& end : {p1, p2}) {
                const Vector3 at = p0 + (end - p0) * t;
                // Moves back by half of the 32 pixels so that the birth rectangle lies around the
                // point.
                shader.SetCenter(at.x - 16 * s0, at.y - 16 * s0, at.z);
                emitter.AddParticle(group, delay + spread * t);
            }
        }
    };
    along(cloudGroup, cloudShader, low ? 9 : 16, 6000, 0, 0.15f);
    along(snowGroup, snowShader, low ? 15 : 30, 8000, 0, 0.25f);
    along(plankGroup, plankShader, 24, 8000, 0.6f, 1.1f);
    along(dustGroup, dustShader, 24, 8000, 0.6f, 1.1f);
    state = stateDebris;
    timer = -0.15f;
    RestoreSceneSound(4);
}

// Sets the view for this update and returns false once the time is up, after showing the panel
// again.
bool BridgeExplosion::Sway()
{
    if (swayEnd - swayClock < 0) {
        if (hud)
            hud->SetVisible(true);
        return false;
    }
    // Rises to 1 over the first 7 seconds, stays there, and falls back to 0 in the last second,
    // from 11 to 12.
    const float g = swayClock < zoomSeconds ? swayClock / zoomSeconds : std::clamp(swayEnd - swayClock, 0.0f, 1.0f);
    const float w = EaseInOut(g);
    const float z = 1 + 0.4f * w;
    const float v = std::max(swayClock - zoomSeconds, 0.0f);
    const float left = 1 - std::min(v, 1.0f);
    // Strength of the shake, which starts at full with the burst and is over a second later. Half
    // a second in, u is 0.25 and the 12 pixels are down to 3.
    const float u = swayClock >= zoomSeconds ? left * left : 0;
    const float halfWidth = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    const float halfHeight = static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    // At full zoom the view shifts by half the distance between x 830 and the screen's middle: on
    // a screen 1280 wide, 0.5 * (640 - 830) = -95.
    const float panX = 0.5f * w * (halfWidth - 830) + 12 * u * std::sin(78.5398178f * v);
    const float panY = 0.5f * w * (halfHeight - 220) + 12 * u * std::sin(69.1150360f * v);
    zoomX = z + 0.1f * u + 0.02f * u * (1 - std::cos(69.1150360f * v));
    zoomY = z + 0.1f * u + 0.02f * u * (1 - std::cos(53.4070740f * v));
    roll = 0;
    ScreenSway(zoomX, zoomY, roll, panX, panY);
    return true;
}

void BridgeExplosion::Render()
{
    if (!IsActive())
        return;
    bridgeSprite.Render();
    BeginCameraView(camera, setPieceFarPlane);
    emitter.Render();
    EndCameraView();
    // Drawn after the bridge and the particles so that it covers them where it is opaque.
    maskSprite.Render();
    interfere.Render();
}
