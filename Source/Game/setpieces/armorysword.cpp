/*
 * Shows a sword in a stone that waits in a pit, rises and stays up, with story flags driving each
 * step. Setup always starts in the pit, and the first Update moves on to the state the flags ask
 * for. Both pictures are placed through PlaceBelowRest, which keeps stone and sword together, and
 * the pit mask is drawn after them so that it covers what is still below.
 */
#include "Game/setpieces/armorysword.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* raised = u"ExcaliburRaised";
constexpr const char16_t* excaliburAcquired = u"ExcaliburAcquired";
constexpr float pitDepth = 300; // px below the rest positions

void PlaceWholePicture(Sprite& sprite, const char* image, const Vector2& position)
{
    sprite.ResetDefaults();
    SetWholeImage(sprite, FindTexture(image));
    sprite.SetPosition(position.x, position.y, 0);
    sprite.SetAlpha(0, 1);
}

} // namespace

void ArmorySword::Setup()
{
    Stop();
    swordRest = {649, 280};
    stoneRest = {555, 396};
    PlaceWholePicture(pitMask, "nav.pitmask", {555, 538});
    PlaceWholePicture(stone, IsFlagSet(u"RevealSoulShard4") ? "nav.stonenobook" : "nav.stone", stoneRest);
    PlaceWholePicture(sword, "nav.sword", swordRest);
    beam.Setup(16, 5, {650, -128, 0}, {710, -128, 0}, {590, 600, 0}, {790, 600, 0});
    beam.SetColour(0xFFFFD9DD);
    beam.SetIntensityRange(0.4f, 0.7f);
    beam.SetAlpha(0);
    state = stateInPit;
    timer = 0;
}

void ArmorySword::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateInPit) {
        // Tested before HelmetsRestored, so a sword raised earlier is shown at the top without
        // repeating the rise.
        if (IsFlagSet(raised)) {
            timer = 0;
            state = stateRaised;
            beam.SetAlpha(1);
        } else if (IsFlagSet(u"HelmetsRestored")) {
            timer = 0;
            state = stateRising;
            PlaySfx("sfx.swordrise", 0);
        }
        // Must follow the block above, which may just have lit the beam. A sword already taken is
        // hidden at once here instead of fading.
        if (IsFlagSet(excaliburAcquired)) {
            sword.SetAlpha(0, 0);
            beam.SetAlpha(0);
        }
        // If the state has just become stateRaised, the block for that state below moves the pair
        // to the top in the same update.
        PlaceBelowRest(pitDepth);
    }
    if (state == stateRising && timer > 0)
        Rise();
    if (state == stateRaised) {
        if (IsFlagSet(excaliburAcquired)) {
            sword.SetAlpha(0, sword.GetAlpha(0) - seconds / 0.15f);
            // At half a unit a second the full beam takes two seconds to go out.
            beam.SetAlpha(Clamped01(beam.GetAlpha() - 0.5f * seconds));
        }
        PlaceBelowRest(0);
    }
    beam.Update(seconds);
    pitMask.Commit();
    stone.Commit();
    sword.Commit();
}

// Out of the pit, slowing to rest, the beam brightening and the screen trembling less
// and less until it is still at the top.
void ArmorySword::Rise()
{
    const float p = std::min(timer / riseSeconds, 1.0f);
    // The share of the way still to go, squared for a soft stop: after 2.5 of the 5 seconds it is
    // 0.25, leaving the stone 75 pixels low. The tremor is scaled by it too and so ends with the
    // movement.
    const float q = (1 - p) * (1 - p);
    PlaceBelowRest(pitDepth * q);
    beam.SetAlpha(Clamped01(timer / 2));
    const float t = timer;
    const float zoomX = q * (0.02f + 0.002f * (1 - std::cos(23 * pi * t)));
    const float zoomY = q * (0.02f + 0.002f * (1 - std::cos(27 * pi * t)));
    ScreenTremor(q * std::sin(27 * pi * t), q * std::cos(33 * pi * t), zoomX, zoomY);
    if (timer >= riseSeconds) {
        timer = 0;
        state = stateRaised;
        // Update checks this flag in the pit, so later visits skip the rise.
        SetFlagOnce(raised);
    }
}

void ArmorySword::PlaceBelowRest(float drop)
{
    stone.SetPosition(stoneRest.x, stoneRest.y + drop, 0);
    sword.SetPosition(swordRest.x, swordRest.y + drop, 0);
}

void ArmorySword::Render()
{
    if (!IsActive())
        return;
    stone.Render();
    sword.Render();
    pitMask.Render();
    beam.Render();
}
