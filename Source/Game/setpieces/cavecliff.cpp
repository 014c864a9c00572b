/*
 * Shows the view from the cliff as layers: Setup places sprites from their screen positions and
 * adds clouds, emitters and lightning to one list, which Render draws through the camera. Update
 * waits for the launch flag, then Launch starts a countdown and Fly moves camera and zeppelin
 * along paths, calling Streak and Explode at their times and finally requesting the next location.
 * Each frame the motion comes first, since snow, bolts, flames and clouds depend on the new camera
 * or zeppelin position. The list only borrows its layers, so Stop and the destructor empty it.
 */
#include "Game/setpieces/cavecliff.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/bspline.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/scenesound.h"
#include "Game/setpieces/screensway.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr float flightSeconds = 22;
constexpr float smallestFrame = 1.0f / 8388608; // 2^-23

// Speed of a move over the frame; 0 for a frame too short to divide by.
float SpeedOver(float distance, float seconds) { return std::abs(seconds) < smallestFrame ? 0 : distance / seconds; }

void MakePath(Path& path, std::initializer_list<Vector3> points, std::int32_t segments)
{
    BSpline spline;
    for (const Vector3& p : points)
        spline.AddPointV3(&p);
    path.SetFromSpline(&spline, segments);
}

void StartCliffShader(ParticleShader0& shader, const char* image, std::int32_t blend, float lifeMin, float lifeMax)
{
    StartCentredShader(shader, image, blend, lifeMin, lifeMax);
    shader.SetPhase(0, 1);
}

} // namespace

CaveCliff::~CaveCliff()
{
    // The list goes first because it points at the cloud layers destroyed next.
    layers.Clear();
    cloudLayers.DestroyAll();
    clouds.DestroyAll();
}

// The clouds stay until MakeClouds replaces them; only the list is emptied, so that a following
// Setup can add every layer again without duplicates.
void CaveCliff::Stop()
{
    state = -1;
    timer = 0;
    layers.Clear();
}

void CaveCliff::Setup(LayerManager* sceneLayers)
{
    Stop();
    // The camera must be ready before any sprite is placed, since PlaceFromScreen unprojects
    // through it.
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    SetWholeImage(mountainSprite, FindTexture("nav.mountain"));
    mountainSprite.SetBlend(0, opaqueBlend);
    mountainSprite.SetDepth(-260000);

    PlaceFromScreen(castleSprite, "nav.castle", 256, 0, 80000, -80000);
    PlaceFromScreen(cliffSprite, "nav.cliff", 0, 512, 12000, 0);
    PlaceFromScreen(mooredSprite, "nav.zeppelin1", 90, 143, 12000, 1);
    PlaceFromScreen(zeppelinSprite, IsFlagSet(u"Round2") ? "nav.zeppelin3" : "nav.zeppelin2", 49, 76, 12000, 1);
    // Kept as the origin of the bobbing and the flight: Update rebuilds the position from it each
    // frame, so the offsets never add up.
    zeppelinSprite.GetPosition(&zeppelinBase);

    snow.Setup(u"game/nav/cliff");
    // The snow goes into the scene's list and not into this one, so Render here does not draw it;
    // without a scene list it is still updated.
    snow.SetDepth(10);
    if (sceneLayers)
        sceneLayers->Add(&snow);
    interfere.Stop();
    interfere.SetDepth(2);
    layers.Add(&interfere);

    ImageInfo cells;
    cells.Set(FindTexture("clouds"), 0, 0, 256, 256, 6, 5, 2);
    cloudSprite.SetImageInfo(&cells);
    MakeClouds();
    MakePaths();
    SetUpShaders();

    trailEmitter.Reset();
    trailEmitter.SetShader(fireGroup, &trailFireShader);
    trailEmitter.SetShader(sparkGroup, &trailSparkShader);
    trailEmitter.SetShader(blastGroup, &blastShader);
    trailEmitter.SetDepth(-16000);
    layers.Add(&trailEmitter);
    burnEmitter.Reset();
    burnEmitter.SetDepthSort(true);
    burnEmitter.SetShader(0, &burnShader);
    burnEmitter.SetDepth(-18000);
    layers.Add(&burnEmitter);

    state = stateAtCliff;
    timer = bobClock = shakeClock = shakeLength = 0;
    // Starting at 1 when the puzzle was solved earlier shows the flying zeppelin at once in place
    // of the moored one, with no cross-fade.
    solvedFade = IsFlagSet(u"ZeppelinPuzzleSolved") ? 1.0f : 0.0f;
}

void CaveCliff::PlaceFromScreen(Sprite& sprite, const char* image, float sx, float sy, float z, float layerDepth)
{
    SetWholeImage(sprite, FindTexture(image));
    Vector3 at{sx, sy, z};
    // Unprojecting turns the point into a world point in place and returns the scale for that
    // depth, which keeps the image at its own size on the screen. The layer depth is separate from
    // z and only orders the drawing.
    const float scale = camera.UnprojectToWorld(at);
    sprite.SetPositionV3(&at);
    sprite.SetScale(scale, scale);
    sprite.SetDepth(layerDepth);
    layers.Add(&sprite);
}

void CaveCliff::StartCloud(DriftingCloud& cloud)
{
    const float sx = 1408 * Uniform() - 64;
    const float sy = 250 * Uniform() + 450;
    // Height on the screen sets the distance: 700 gives b = 0 and z = 14000, 450 gives b = 1 and z
    // = 104000. The colour's alpha falls with b too, so the farthest clouds thin out to nothing.
    const float b = (700 - sy) / 250;
    const float z = 14000 + 90000 * b;
    const float k = z / camera.focalLength;
    const float halfWidth = camera.viewportWidth / 2;
    const float halfHeight = camera.viewportHeight / 2;
    cloud.position.Set((sx - halfWidth) * k, (sy - halfHeight) * k + 6000 * Uniform() - 4000, z);
    // Beyond k = 25 the size grows with the distance, so far clouds stop shrinking on the screen.
    const float m = k > 25 ? k / 25 : 1;
    cloud.scaleX = (40 + 10 * Uniform()) * m;
    cloud.scaleY = cloud.scaleX * (0.3f + 0.4f * Uniform());
    cloud.velocity.Set(100 + 700 * Uniform(), 0, 0);
    cloud.rotation = 0;
    cloud.spin = 0;
    cloud.frame = static_cast<std::int32_t>(globalRng.NextUInt32() % 6);
    cloud.age = 2 * Uniform() - 2;
    cloud.life = 10 + 6 * Uniform();
    cloud.colour = Color::Lerp(0xFF92B9D0, 0x007CC5CD, b);
    cloud.mirrored = Uniform() < 0.5f;
}

// Needs the layer list emptied beforehand, as Stop does, because the old cloud layers are
// destroyed here. Entry i of cloudLayers belongs to entry i of clouds, which MoveClouds relies on.
void CaveCliff::MakeClouds()
{
    cloudLayers.DestroyAll();
    clouds.DestroyAll();
    for (std::int32_t i = 0; i < cloudCount; ++i) {
        DriftingCloud& cloud = *clouds.Add();
        StartCloud(cloud);
        // Ages from -5 to 8 stagger the clouds, the negative ones being a wait. The shortest life
        // is 10, so none starts out expired.
        cloud.age = 13 * Uniform() - 5;
        SpriteLayer& layer = *cloudLayers.Add();
        layer.sprite = nullptr;
        layer.instance = -1;
        layer.visible = true;
        layer.SetDepth(0);
        layers.Add(&layer);
    }
}

// trailPath holds world points, while the other two start at zero: cameraPath gives the view's
// translation and zeppelinPath an offset from zeppelinBase.
void CaveCliff::MakePaths()
{
    MakePath(trailPath,
             {{10000, 0, 16000}, {-4000, 8000, 24000}, {-8000, -2000, 24000}, {10000, -2000, 40000},
              {27000, 2000, 40000}},
             100);
    MakePath(cameraPath,
             {{0, 0, 0}, {0, 0, 12000}, {4000, 5000, 16000}, {6000, 2000, 22000}, {10000, -5000, 30000},
              {10000, -16000, 40000}},
             200);
    MakePath(zeppelinPath,
             {{0, 0, 0}, {0, 0, 10000}, {4000, 2000, 12000}, {6000, 2000, 20000}, {14000, -2000, 22000},
              {14000, -2000, 22000}, {70000, -10000, 32000}, {70000, -10000, 32000}},
             200);
}

void CaveCliff::SetUpShaders()
{
    const float c = zeppelinScale;
    ParticleShader0& f = trailFireShader;
    StartCliffShader(f, "fire6", tintedBlend, 3, 3.8f);
    f.SetRectangle(1, 1, true);
    f.SetStartRotation(-0.2f * pi, 0.2f * pi, 0, 0, 0, twoPi);
    f.SetRotationSpeed(0, 0, 0, 0, -0.08f * pi, 0.08f * pi);
    f.SetSize(44, 56);
    for (std::int32_t i = 0; i < 10; ++i) {
        const float t = static_cast<float>(i) / 9;
        const float a = EaseOut(t);
        // This equals t * t * (1 + a - t * t): the growth starts gently like t * t and ends on the
        // eased curve, taking the size from 0.3 to 1.1.
        const float v = a + (1 - t * t) * (t * t - a);
        f.AddSizeKey(t, 0.3f + 0.8f * v);
    }
    AddKeys(f, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.05f, 0.75f}, {0.7f, 0.75f}, {1, 0}});
    AddColourKeys(f, {{0, 0xFFAA4939}, {0.2f, 0xFFAA4939}, {0.5f, 0xFF1C1D33}, {1, 0xFF1C1D33}});

    ParticleShader0& s = trailSparkShader;
    StartCliffShader(s, "splatter", additiveTinted, 1.2f, 1.2f);
    ImageInfo cells;
    cells.Set(FindTexture("splatter"), 0, 256, 256, 256, 4, 4, 1);
    s.SetImageInfo(&cells);
    s.SetRectangle(1, 1, true);
    s.SetStartRotation(-0.2f * pi, 0.2f * pi, -0.2f * pi, 0.2f * pi, 0, twoPi);
    s.SetRotationSpeed(0, 0, 0, 0, -0.4f * pi, 0.4f * pi);
    s.SetSize(4.8f, 5.7f);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.6f}, {0.1f, 1}, {0.4f, 0.6f}, {1, 0.3f}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.85f}, {0.6f, 0.85f}, {1, 0}});
    AddColourKeys(s, {{0, 0xFFFF6A51}, {0.4f, 0xFFFF6A51}, {0.6f, 0xFF9A6DFF}, {1, 0xFF9A6DFF}});

    ParticleShader0& b = blastShader;
    StartCliffShader(b, "fire8", additiveBlend, 2.2f, 3.5f);
    b.SetStartRotation(-0.4f * pi, 0.4f * pi, -0.2f * pi, 0.2f * pi, 0, twoPi);
    b.SetRotationSpeed(0, 0, 0, 0, -0.1f * pi, 0.1f * pi);
    b.SetDrag(0, 2);
    b.SetSize(2.5f * c, 4.5f * c);
    AddEasedSizeKeys(b, 10, 0.3f, 0.6f, 6);
    AddKeys(b, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.3f, 0.6f}, {1, 0}});
    b.SetColors(0xFFFF4829, 0xFF793DFF);

    ParticleShader0& u = burnShader;
    StartCliffShader(u, "fire8", tintedBlend, 3, 7);
    u.SetBlend(1, additiveBlend);
    u.SetRectangle(16 * c, 16 * c, true);
    u.SetCenter(-8 * c, -8 * c, 0);
    SetScreenSpin(u, 0, twoPi, 0.05f * pi, 0.15f * pi);
    u.SetDrag(0, 1);
    u.SetSize(0.8f * c, 1.2f * c);
    AddKeys(u, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {0.05f, 0.4f}, {0.1f, 0.4f}, {1, 0.6f}});
    AddKeys(u, &ParticleShader0::AddAlphaKey, {{0, 0.1f}, {0.04f, 0.5f}, {0.6f, 0.2f}, {1, 0}});
    AddKeys(u, &ParticleShader0::AddGlowKey, {{0, 1}, {0.3f, 0}, {1, 0}});
    AddColourKeys(u, {{0, 0xFFFFA868}, {0.1f, 0xFFA05300}, {0.2f, 0xFF000000}, {1, 0xFF000000}});
}

void CaveCliff::Update(float seconds)
{
    if (!IsActive())
        return;
    bobClock += seconds;
    timer += seconds;
    shakeClock += seconds;
    Vector3 before;
    // Taken before anything moves the sprite: the distance from here to this frame's new position
    // gives the speed that Explode and Burn use.
    zeppelinSprite.GetPosition(&before);

    float bob = 0;
    if (IsFlagSet(u"ZeppelinPuzzleSolved")) {
        solvedFade = std::clamp(solvedFade + seconds / 0.7f, 0.0f, 1.0f);
        bob = RaisedCosine(0.3f * pi * bobClock) * 200 * solvedFade;
    } else {
        solvedFade = 0;
        // Holding the clock at 0 lets the bobbing begin from rest when the puzzle is solved.
        bobClock = 0;
    }
    const Vector3 resting = zeppelinBase + Vector3{0, bob, 0};
    zeppelinSprite.SetPositionV3(&resting);

    if (state == stateAtCliff && timer > 0 && IsFlagSet(u"ZeppelinLaunched") && !IsFlagSet(u"ZeppelinCrashed"))
        Launch();
    else if (state == stateFlight && timer > 0)
        Fly(seconds, before, bob);
    if (state >= stateFlight)
        BlockInput();

    snow.SetTransform(camera);
    snow.Update(seconds);
    // The bolts are seen through the moving view too.
    for (Lightning& bolt : interfere.bolts)
        bolt.SetTransform(camera);
    interfere.Update(seconds);
    Burn(seconds, before);
    burnEmitter.Update(seconds);
    trailEmitter.Update(seconds);
    mountainSprite.Commit();
    castleSprite.Commit();
    cliffSprite.Commit();
    mooredSprite.SetAlpha(0, std::clamp(1 - solvedFade, 0.0f, 1.0f));
    mooredSprite.Commit();
    Vector3 flying;
    zeppelinSprite.GetPosition(&flying);
    zeppelinSprite.SetAlpha(0, solvedFade);
    // The depth follows the distance, so the zeppelin drops behind nearer layers as it leaves: at
    // z = 12000 it is in front of both emitters, at -16000 and -18000, and at z = 20000 behind
    // them.
    zeppelinSprite.SetDepth(-flying.z);
    zeppelinSprite.Commit();
    MoveClouds(seconds);
    Shake();
}

void CaveCliff::Launch()
{
    // A negative timer holds Fly back for 8 s, while the state already blocks the input.
    timer = -8;
    state = stateFlight;
    Vector3 where{720, 480, 10000};
    const float s = camera.UnprojectToWorld(where);
    interfere.Start(&where, -1, 0.6f * s, 6, 1.5f);
    PlaySfx("sfx.zeppelinfly", 4);
    SetSubtitleAnchor(670);
    Voices::Instance()->PlayRandom(WideString(u"VO_Enchantress_Cliff"), true, 4);
    ReplaceSceneSound(WideString(u"WitchCold"), 1);
}

void CaveCliff::Fly(float seconds, const Vector3& before, float bob)
{
    const float u = std::min(timer / flightSeconds, 1.0f);
    const float e = EaseInOut(u);
    const float s = std::sin(pi * u);
    // The whole-number exponent keeps pow defined for the negative base before u = 0.5. h passes
    // slowly through the middle, from 0.44 at u = 0.25 to 0.56 at u = 0.75.
    const float h = 0.5f + 0.5f * std::pow(2 * u - 1, 3.0f);
    Vector3 eye;
    // s is 0 at both ends, so the camera still starts and finishes with e; in between it is drawn
    // up to halfway towards h and lingers around the middle of its path.
    cameraPath.EvaluateV3(e + 0.5f * EaseOut(s) * (h - e), &eye);
    camera.view.m41 = eye.x;
    camera.view.m42 = eye.y;
    camera.view.m43 = eye.z;
    Vector3 along;
    // Pulled towards 0.2 in the same way: e = 0.5 with s = 1 gives 0.335, so the zeppelin hangs
    // back first and has to catch up later.
    zeppelinPath.EvaluateV3(e + 0.55f * s * (0.2f - e), &along);
    const Vector3 flying = zeppelinBase + Vector3{0, bob, 0} + along;
    zeppelinSprite.SetPositionV3(&flying);

    if (timer > 2)
        Streak();
    // Explode adds the burning sources, so the count lets it run only once.
    if (timer > 7 && burnEmitter.GetSourceCount() == 0)
        Explode(seconds, before);
    if (timer >= 14 && GetGameState()->GetPendingLocation().count == 0) {
        GetGameState()->SetEvent(WideString(u"CaveRope"), false);
        SetSubtitleAnchor(78);
        RequestNavigation(WideString(u"castlegrounds"));
    }
}

void CaveCliff::Streak()
{
    const float q = std::clamp((timer - 2) / 7.5f, 0.0f, 1.0f);
    // At 7 s, when the explosion comes, q is 0.667 and along about 0.49, so the streak has covered
    // about half of its path by then.
    const float along = q + 0.75f * std::sin(pi * q) * (0.4f - q);
    // The burning sources are checked too, because Explode clears the trail's and the streak must
    // not start again afterwards.
    if (trailEmitter.GetSourceCount() == 0 && burnEmitter.GetSourceCount() == 0) {
        const Vector2 sparkRate{65, 65};
        const Vector2 fireRate{30, 30};
        const Vector2 noDelay{0, 0};
        trailEmitter.AddSource(sparkGroup, &sparkRate, &noDelay);
        trailEmitter.AddSource(fireGroup, &fireRate, &noDelay);
    }
    Vector3 a;
    trailPath.EvaluateV3(along, &a);
    Vector3 s;
    trailPath.EvaluateDirection(along, &s);
    trailSparkShader.SetCenter(a.x, a.y, a.z);
    // The cross product of s with (s.y, s.z, s.z), hence at right angles to the flight; the random
    // turn about s then puts the fire on a different side each frame.
    Vector3 n = Normalized({s.y * s.z - s.z * s.z, s.y * s.z - s.x * s.z, s.x * s.z - s.y * s.y});
    Vector3::RotateAroundAxis(twoPi * Uniform(), s, n);
    trailFireShader.SetCenter(a.x + 2 * n.x, a.y + 2 * n.y, a.z + 2 * n.z);
    trailFireShader.SetDirectionFromPoint(a.x, a.y, a.z, true);
    trailFireShader.SetSpeed(0, 2000);
    trailFireShader.SetDrag(0, 2);
}

void CaveCliff::Explode(float seconds, const Vector3& before)
{
    const Vector2 burnRate{15, 15};
    const Vector2 noDelay{0, 0};
    burnEmitter.AddSource(0, &burnRate, &noDelay);
    burnEmitter.AddSource(0, &burnRate, &noDelay);
    trailEmitter.ClearSources();
    const float k = zeppelinSprite.scaleX;
    Vector3 now;
    zeppelinSprite.GetPosition(&now);
    const Vector3 middle{256 * k, 256 * k, 0};
    const Vector3 e = now + middle;
    const Vector3 last = before + middle;
    const Vector3 away = Normalized(e - last);
    const float v = SpeedOver(Length(e - last), seconds);
    blastShader.SetRectangle(96 * k, 64 * k, true);
    blastShader.SetCenter(e.x - 48 * k, e.y - 32 * k, e.z);
    // A point behind the last position gives the blast its direction, so it flies on along the
    // zeppelin's motion, at 2 to 8 times its speed.
    const Vector3 behind = last - away * (64 * k);
    blastShader.SetDirectionFromPoint(behind.x, behind.y, behind.z, true);
    blastShader.SetSpeed(2 * v, 8 * v);
    for (std::int32_t i = 0; i < 20; ++i)
        trailEmitter.AddParticle(blastGroup, 0.05f * static_cast<float>(i) / 22);
    shakeClock = 0;
    shakeLength = 9;
    PlaySfx("sfx.zeppelinexplode", 0);
}

void CaveCliff::Burn(float seconds, const Vector3& before)
{
    Vector3 now;
    zeppelinSprite.GetPosition(&now);
    burnShader.SetDirectionFromPoint(before.x, before.y, before.z, true);
    const float v = SpeedOver(Length(now - before), seconds);
    burnShader.SetSpeed(v, v);
    const float k = zeppelinSprite.scaleX;
    const Vector3 offsets[] = {{380 * k, 160 * k, 0}, {245 * k, 375 * k, 0}};
    // There are no sources before the explosion, so the loop does nothing until then; the limit of
    // 2 keeps i inside offsets.
    for (std::int32_t i = 0; i < std::min(burnEmitter.GetSourceCount(), 2); ++i) {
        const Vector3 at = now + offsets[i];
        burnEmitter.SetSourceOffset(i, &at);
    }
}

void CaveCliff::MoveClouds(float seconds)
{
    // Counts the visible clouds only, so the instance numbers handed out leave no gaps for hidden
    // ones.
    std::int32_t shown = 0;
    for (std::int32_t i = 0; i < clouds.count; ++i) {
        DriftingCloud& cloud = clouds[i];
        SpriteLayer& layer = cloudLayers[i];
        cloud.age += seconds;
        if (cloud.age >= cloud.life)
            StartCloud(cloud);
        if (cloud.age < 0) {
            layer.SetVisible(false);
            continue;
        }
        cloud.Drift(seconds);
        DrawDriftingCloud(cloud, camera, cloudSprite, layer, shown, 0x090D11, 191.25f);
        ++shown;
    }
}

void CaveCliff::Shake() const
{
    const float t = shakeClock;
    // shakeLength is 0 until the explosion, so this also keeps the division below from a zero
    // length.
    if (!(t > 0 && t < shakeLength))
        return;
    const float g = Squared(1 - t / shakeLength);
    // Strongest at once and quick to die down: 8 at the start, but 0.875 at half time, when g is
    // 0.25.
    const float amp = g * (6 * g + 2);
    const float kx = 1 + g * (0.02f + 0.002f * (1 - std::cos(23 * pi * t)));
    const float ky = 1 + g * (0.02f + 0.002f * (1 - std::cos(20 * pi * t)));
    ScreenTremor(amp * std::sin(27 * pi * t), amp * std::cos(33 * pi * t), kx - 1, ky - 1);
}

void CaveCliff::Render()
{
    if (!IsActive())
        return;
    // The mountain is not in the list, so the moving camera does not shift it.
    mountainSprite.Render();
    RenderLayersInView(camera, layers);
}
