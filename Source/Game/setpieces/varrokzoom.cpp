/*
 * Stages an encounter on two clocks: timer drives the fades of ghost and vignette, zoomClock
 * drives the movement of the whole view. Update advances both, lets Fade change the state, holds
 * zoomClock at 0 until the fade-in is over, and ends with Sway. Sway zooms in, returns, and calls
 * Finish once the return and the fade-out are both complete. Finish gives back the hud and the
 * subtitle position and sets the seen flag, which Stop alone does not do.
 */
#include "Game/setpieces/varrokzoom.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/screenpoint.h"
#include "Game/setpieces/screensway.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

// Equals zoomOutFrom plus zoomOutSeconds, so input comes back just as the view is at rest again;
// keep the three in step.
constexpr float blockedUntil = 11.5f;
constexpr float zoomInFrom = 0.2f;
constexpr float zoomOutFrom = 10;
constexpr float zoomOutSeconds = 1.5f;
constexpr float flashbackAfter = 8;
constexpr float fullRoll = DegToRad(-4);
constexpr float panShare = 0.6f;
constexpr float encounterSubtitles = 670;
constexpr float normalSubtitles = 78;

constexpr ScreenPoint encounterPoints[] = {{356, 396, 37000}, {705, 520, 57000}, {975, 500, 60000}, {635, 420, 76000}};

} // namespace

void VarrokZoom::Setup(std::int32_t index, const WideString& seen, UIPanel* panel)
{
    Stop();
    seenFlag.Assign(seen);
    hud = panel;
    // An index outside 0 to 3 takes the nearest end of the table.
    const ScreenPoint& point = encounterPoints[std::clamp(index, 0, 3)];
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    layers.Clear();
    worldPoint.Set(point.x, point.y, point.depth);
    // Turns the screen point into a world point in place, so the camera must be reset first and
    // the ghost's depth read afterwards.
    camera.UnprojectToWorld(worldPoint);
    focusPoint.Set(point.x, point.y - 64, point.depth);
    ghostZoom = 39;

    ghost.Setup(FindTexture("nav.varrokghost"), FRect{0, 0, 256, 512}, Distortion::typeWater, 6, 12);
    ghost.SetBlend(alphaBlend);
    ghost.SetZoom(ghostZoom);
    ghost.SetFade(0);
    ghost.SetOverlay(0xFF000000, 1, additiveBlend);
    ghost.SetDepth(-worldPoint.z - 100);
    layers.Add(&ghost);

    vignette.Setup(FindTexture("viewport"));
    vignette.SetColour(0xFF060C11);
    vignette.SetPosition(point.x, point.y);
    vignette.image.SetAlpha(0, 0);
    vignette.SetScale(1.8f);

    timer = -zoomInFrom;
    zoomClock = 0;
    state = stateFadeIn;
    zoomX = zoomY = 1;
    roll = 0;
    SetSubtitleAnchor(encounterSubtitles);
    Voices::Instance()->Queue(WideString(u"VO_Varrok_Encounter"), index, true, 3);
    PlaySfx("sfx.encountervarrok", 0);
}

void VarrokZoom::Stop()
{
    state = stateIdle;
    timer = 0;
}

void VarrokZoom::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    zoomClock += seconds;
    if (zoomClock < blockedUntil)
        BlockInput();
    Fade();
    // Until the fade-in ends, 1.2 s after Setup, the movement waits at its start. The input block
    // above therefore lasts about 12.7 s in all.
    if (state < stateZooming)
        zoomClock = 0;
    ghost.SetShimmer(0.6f);
    ghost.SetShimmerSpeed(4);
    ghost.SetSpeedFactor(1.5f);
    ghost.SetSpeed(0.15f);
    // Centres the 256 by 512 picture on the point: at zoom 39 its corner lies 4992 and 9984 world
    // units away.
    ghost.SetPosition(worldPoint.x - 128 * ghost.zoom, worldPoint.y - 256 * ghost.zoom, worldPoint.z);
    ghost.Update(seconds);
    vignette.UpdateFrame();
    if (hud)
        hud->SetVisible(false);
    Sway();
}

// The ghost and the vignette come in over 1 s and go over the 12 s of the zoom.
void VarrokZoom::Fade()
{
    if (state == stateFadeIn && timer > 0) {
        const float a = std::min(timer, 1.0f);
        ghost.SetFade(0.6f * a);
        vignette.image.SetAlpha(0, 0.8f * a);
        if (timer >= 1) {
            state = stateZooming;
            // Keeps the overshoot, so the fade-out stays level with zoomClock.
            timer -= 1;
        }
    }
    if (state == stateZooming && timer > 0) {
        const float f = std::min(timer / 12, 1.0f);
        // The fourth power keeps both nearly full for long: after 6 of the 12 s g is still 0.94,
        // after 10.8 s it is 0.34.
        const float g = std::clamp(1 - f * f * f * f, 0.0f, 1.0f);
        ghost.SetFade(0.6f * g);
        vignette.image.SetAlpha(0, 0.8f * g);
        if (timer >= 12) {
            timer = 0;
            state = stateDone;
        }
    }
}

void VarrokZoom::Sway()
{
    const float panX = static_cast<float>(GameProcess::GetScreenWidth()) / 2 - focusPoint.x;
    const float panY = static_cast<float>(GameProcess::GetScreenHeight()) / 2 - focusPoint.y;
    if (zoomClock > zoomOutFrom) {
        const float v = std::min((zoomClock - zoomOutFrom) / zoomOutSeconds, 1.0f);
        // Falls from 1 to 0 and scales the zoom, roll and pan left by the last zoom-in frame.
        // Halfway, a zoom of 1.4 has come back to 1.2. Finish is reached only with w at 0, so the
        // view is left straight.
        const float w = 0.5f + 0.5f * std::cos(pi * v);
        ScreenSway((zoomX - 1) * w + 1, (zoomY - 1) * w + 1, w * roll, panShare * w * panX, panShare * w * panY);
        if (zoomClock - zoomOutFrom > zoomOutSeconds && state == stateDone)
            Finish();
        return;
    }
    if (zoomClock <= zoomInFrom)
        return;
    const float v = std::min((zoomClock - zoomInFrom) / (zoomOutFrom - zoomInFrom), 1.0f);
    const float w = EaseInOut(v);
    zoomX = zoomY = 1 + 0.4f * w;
    roll = fullRoll * v * v;
    ScreenSway(zoomX, zoomY, roll, panShare * w * panX, panShare * w * panY);
    GameState* game = GetGameState();
    // Asks only while no other location is pending, so a navigation already under way is not
    // requested again.
    if (zoomClock > flashbackAfter && game->GetPendingLocation().count == 0 && seenFlag.Equals(u"CanopyFlashback"))
        RequestNavigation(WideString(u"storyscene2"));
}

void VarrokZoom::Finish()
{
    if (hud)
        hud->SetVisible(true);
    GetGameState()->SetEvent(seenFlag, true);
    SetSubtitleAnchor(normalSubtitles);
    Stop();
}

// The ghost in the 3-D view; the vignette after it, moved by the sway like the scene.
void VarrokZoom::Render()
{
    if (!IsActive())
        return;
    RenderLayersInView(camera, layers);
    vignette.Render();
}
