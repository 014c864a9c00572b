/*
 * Keeps ninety puffs adrift in a tilted 3-D view even while they cannot be seen: in the hidden
 * state only the overall strength is zero, so the smoke is already in motion when it appears.
 * Update follows the story flags, then Simulate ages each puff and either lets it drift, with
 * FollowTarget easing its alpha, or hands it to DrawOut. CommitPuffs writes the sprite instances
 * that the sorted layers draw. ResetPuff reads the camera, so the camera has to be placed first.
 */
#include "Game/setpieces/cottagesmoke.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float preRun = 8; // s the puffs have drifted at set-up
constexpr float fadeIn = 0.5f; // s: a vanish older than this on arrival shows at once
constexpr std::int32_t puffBlend = tintedBlend;

} // namespace

void CottageSmoke::Setup()
{
    Stop();
    if (IsFlagSet(u"CottageWindowOpen"))
        return;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    cameraPosition.Set(1435.86169f, -12000, 20000);
    cameraAngles.Set(-1, 0, -9);
    Matrix4 placement;
    placement.m41 = cameraPosition.x;
    placement.m42 = cameraPosition.y;
    placement.m43 = cameraPosition.z;
    placement.RotateAboutX(DegToRad(cameraAngles.x));
    placement.RotateAboutY(DegToRad(cameraAngles.y));
    placement.RotateAboutZ(DegToRad(cameraAngles.z));
    camera.view = placement;
    SetGridImage(puffSprite, FindTexture("clouds"), 256, 256, 6, 5, 2);

    puffs.Clear();
    puffLayers.Clear();
    for (std::int32_t i = 0; i < puffCount; ++i) {
        Puff& puff = *puffs.AddZeroed();
        ResetPuff(puff);
        // Replaces the age from ResetPuff with one from -10 to 0. After the 8 s pre-run the ages
        // lie between -2 and 8, below the shortest lifetime of 10, so no puff is renewed before
        // the layers are sorted.
        puff.age = -10 + 10 * Uniform();
        SpriteLayer& layer = *puffLayers.Add();
        layer.SetDepth(-puff.position.z);
        layers.Add(&layer);
    }
    state = stateHidden;
    timer = 0;
    strength = 0;
    Simulate(preRun);
    layers.Sort(true);
}

void CottageSmoke::ResetPuff(Puff& puff)
{
    // The random screen height only picks the depth: y 500 gives 20000, y 330 gives 45000 and y
    // 160 gives 70000. The point is then converted to world units in place and its height drawn
    // afresh; at c = 0.5 it lies between -11000 and 1000.
    const float y = 160 + 340 * Uniform();
    const float x = -32 + 1344 * Uniform();
    const float c0 = (y - 500) / -340;
    puff.position.Set(x, y, 20000 + 50000 * c0);
    const Camera copy = camera;
    const float k = copy.UnprojectToWorld(puff.position);
    const float c = (puff.position.z - 20000) / 50000;
    const float lowest = -1000 - 20000 * c;
    puff.position.y = lowest + Uniform() * (1000 - lowest);
    puff.topColor = Color::Lerp(0xFF743D4B, 0x00A14D1E, c * c);
    puff.bottomColor = Color::Lerp(0x001E1529, 0x001B0B20, c);
    const float band = RaisedCosine(17 * pi * c);
    // The sideways speed swings between 400 and -400 as the depth changes, so puffs at different
    // depths drift past each other.
    puff.velocity.x = 400 - 800 * band * band;
    puff.velocity.y = -100 + 200 * Uniform();
    puff.velocity.z = -200 + 200 * Uniform();
    // A k of 80 doubles the size, so far puffs do not dwindle; at 40 or below the size is left
    // alone.
    const float m = k > 40 ? k / 40 : 1;
    puff.scaleX = (70 + 15 * Uniform()) * m;
    puff.scaleY = puff.scaleX * (0.8f + 0.1f * Uniform());
    puff.rotation = 0;
    puff.spin = DegToRad(-2 + 4 * Uniform());
    puff.alpha = 0;
    puff.frame = static_cast<std::int32_t>(globalRng.NextUInt32() % 6);
    puff.age = -2 + 2 * Uniform();
    puff.lifetime = 10 + 6 * Uniform();
    puff.flip = Uniform() < 0.5f;
}

// A puff past its lifetime starts again elsewhere and takes its depth's place.
void CottageSmoke::Renew(std::int32_t index)
{
    Puff& puff = puffs[index];
    ResetPuff(puff);
    SpriteLayer& layer = puffLayers[index];
    layer.SetDepth(-puff.position.z);
    layers.Remove(&layer);
    layers.Add(&layer);
}

void CottageSmoke::Simulate(float seconds)
{
    for (std::int32_t i = 0; i < puffs.count; ++i) {
        Puff& puff = puffs[i];
        puff.age += seconds;
        // Once the window is open no puff is renewed, so the smoke runs out. Puffs still unborn at
        // that moment stay at alpha 0, as DrawOut can only lower it.
        if (puff.lifetime <= puff.age && state <= stateShown)
            Renew(i);
        if (puff.age < 0) {
            puff.alpha = 0;
            continue;
        }
        if (state == stateDrawnOut) {
            DrawOut(puff, seconds);
        } else {
            puff.position += puff.velocity * seconds;
            puff.rotation += puff.spin * seconds;
        }
        Vector3 view = puff.position;
        camera.view.InverseTransformPoint(view);
        if (state <= stateShown)
            FollowTarget(puff, view, seconds);
    }
}

// Sucked toward the open window, the nearer the faster, shrinking, fading and spinning.
void CottageSmoke::DrawOut(Puff& puff, float seconds) const
{
    // The window's screen point is converted at the puff's own depth. The pull is the inverse
    // square of distance over depth: at depth 40000, a puff 20000 away gets 4 and one 4000 away
    // gets 100. Distances below 500 count as 500, which keeps the pull bounded at the window
    // itself.
    Vector3 window{340, 340, puff.position.z};
    camera.UnprojectToWorld(window);
    const Vector3 d = puff.position - window;
    const float len = Length(d);
    const Vector3 n = len > 0 ? d * (1 / len) : d;
    const float reach = len < 500 ? 500 : std::min(len, puff.position.z);
    const float q = reach / puff.position.z;
    const float pull = 1 / (q * q);
    const Vector3 a = -(1500 + 100 * pull) * n - 0.2f * puff.velocity;
    puff.position += puff.velocity * seconds + a * (seconds * seconds / 2);
    puff.velocity += a * seconds;
    puff.scaleX = std::max(puff.scaleX - 1.5f * seconds * pull, 0.0f);
    puff.scaleY = std::max(puff.scaleY - 1.5f * seconds * pull, 0.0f);
    puff.alpha = std::max(puff.alpha - 0.02f * seconds * pull, 0.0f);
    const float w = -0.002f * pi * pull;
    puff.rotation += puff.spin * seconds + w * seconds * seconds / 2;
    puff.spin += w * seconds;
}

// The alpha eases toward its depth and life fades, halved about the window's corner.
void CottageSmoke::FollowTarget(Puff& puff, const Vector3& view, float seconds) const
{
    // Puffs less than 20000 in front of the camera are thinned in proportion. The next line gives
    // each life 2 s of fading at either end.
    const float f = Clamped01(view.z / 20000);
    const float e = Clamped01(puff.age < 2 ? 0.5f * puff.age : 0.5f * (puff.lifetime - puff.age));
    Vector3 screen = view;
    const float s = camera.ProjectToScreen(screen);
    const float sw = puff.scaleX * s * 256;
    const float sh = puff.scaleY * s * 256;
    const float drawn = 0.3f * (sw * sw + sh * sh);
    const float dx = 310 - screen.x;
    const float dy = 425 - screen.y;
    // Both sides are squared distances: a puff 400 by 320 pixels on screen has drawn = 78720, so
    // the dimming ends about 280 pixels from the corner.
    const float away = drawn > 0 ? Clamped01((dx * dx + dy * dy) / drawn) : 1; // unseen puffs count as far
    const float target = f * e * (0.5f + 0.5f * EaseOut(away));
    const bool below = target - puff.alpha >= 0;
    puff.alpha += 5 * (target - puff.alpha) * seconds;
    // A step longer than 0.2 s would overshoot, so a crossing ends on the target. The 8 s pre-run
    // relies on this.
    if ((target - puff.alpha >= 0) != below)
        puff.alpha = target;
}

void CottageSmoke::Update(float seconds)
{
    if (!IsActive())
        return;
    // This test and the next run in sequence, so both can act in one frame. A window opened while
    // the smoke is hidden changes nothing until the vanish flag is set.
    if (state == stateHidden && IsFlagSet(u"CottageEnchantressVanish")) {
        if (timer < fadeIn)
            strength = 1;
        else
            PlaySfx("sfx.enchantresssmoke", 0);
        state = stateShown;
        timer = 0;
    }
    if (state == stateShown) {
        strength = Clamped01(strength + 2 * seconds);
        if (IsFlagSet(u"CottageWindowOpen")) {
            GetGameState()->SetEvent(WideString(u"CottageGardenOpen"), true);
            GetGameState()->SetEvent(WideString(u"CottageSmokeRemoved"), true);
            state = stateDrawnOut;
            timer = 0;
            // Strength is not raised after this state begins, so a fade-in cut short is completed
            // here.
            strength = 1;
        }
    }
    timer += seconds;
    Simulate(seconds);
    CommitPuffs();
}

// Each shown puff fades from nothing at its top edge to the smoke's strength at its bottom.
void CottageSmoke::CommitPuffs()
{
    std::int32_t shown = 0;
    for (std::int32_t i = 0; i < puffs.count; ++i) {
        Puff& puff = puffs[i];
        SpriteLayer& layer = puffLayers[i];
        if (puff.age < 0) {
            puff.alpha = 0;
            layer.SetVisible(false);
            continue;
        }
        puffSprite.SelectInstance(shown);
        puffSprite.SetBlend(0, puffBlend);
        puffSprite.SetAnchor(0.5f, 0.5f);
        puffSprite.SetScale(puff.scaleX, puff.scaleY);
        puffSprite.SetPositionV3(&puff.position);
        puffSprite.SetAlpha(0, puff.alpha);
        puffSprite.SetRotation(puff.rotation);
        puffSprite.SetFrame(puff.frame);
        puffSprite.SetFlipX(puff.flip);
        puffSprite.Commit();
        const auto bottomAlpha = static_cast<std::uint32_t>(strength * 255 * puff.alpha);
        // Corners 0 and 1 form the top edge. At strength 1 and alpha 0.5 the other two get alpha
        // 127; at strength 0 the whole puff is clear.
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            SpriteVertex v;
            puffSprite.GetVertex(0, corner, &v);
            v.colour =
                corner < 2 ? Color::WithAlphaByte(puff.topColor, 0) : Color::WithAlphaByte(puff.bottomColor, bottomAlpha);
            puffSprite.SetVertex(0, corner, v);
        }
        layer.SetVisible(true);
        layer.sprite = &puffSprite;
        layer.instance = shown++;
    }
}

// Drawn far to near through the smoke's own view; the order is kept as puffs are renewed.
void CottageSmoke::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, setPieceFarPlane);
    layers.Render();
    EndCameraView();
}
