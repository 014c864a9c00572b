/*
 * Plays the title's camera flight through panels, snow, a light beam and the logo, all placed in
 * one 3D space. Setup builds the pieces, reads the camera keys and runs the snow ahead; Update
 * then turns the keys into paths, moves the camera along them and brings each piece into the
 * camera's space; Render draws the result through a lens without a view of its own. The phase goes
 * from armed to flying to done, and the scene stays alive after the flight ends. Camera and
 * logoProgress are shared state, so Fly has to run before the pieces are placed.
 */
#include "Game/scenes/titleintro.h"

#include "Engine/Input/inputdevicepool.h"
#include "Game/core/playerrecords.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr float restingFocalLength = 640;
constexpr float farPlane = 800000;
constexpr float flakeDepth = -6000;
constexpr float logoDepth = 9000;
constexpr float flakesPerSecond = 4;
constexpr float flakeLifetime = 6;
// At 4 flakes a second each step owes 0.14 of a flake, so during the run ahead one appears every
// seven or eight steps.
constexpr float preRunStep = 0.035f;
constexpr float preRunSeconds = 5;
// When entered from elsewhere the flight starts at its end.
constexpr float skippedFlightStart = 20;

struct PanelPlace {
    float left, top, z, factor;
};
// Left and top are screen pixels as seen by the resting camera, z is the distance, and factor
// multiplies the picture's own size.
constexpr PanelPlace panelPlaces[] = {{0, 0, 9400, 1}, {0, 256, 3000, 1}};

Vector3 Midpoint(const Vector3& a, const Vector3& b) { return (a + b) * 0.5f; }

Vector3 Position(const CameraKey& key) { return {key.px, key.py, key.pz}; }
Vector3 Angles(const CameraKey& key) { return {key.ax, key.ay, key.az}; }
// Packed as a vector so that the focal length can travel along a path like the position and
// angles. MakeCamera reads only the focal length; the other two values are just carried along.
Vector3 Lens(const CameraKey& key) { return {key.unused0, key.unused1, key.focalLength}; }

// Beyond this the camera's products leave the floats; a focal length below one pixel
// blows the picture up past them.
constexpr float keyLimit = 1e6f;
constexpr float fewestFocalPixels = 1;

bool IsUsableKey(const CameraKey& key)
{
    // Written as a negated <= so that a NaN, for which each comparison is false, is refused as
    // well. The focal length test below refuses a NaN in the same way.
    for (const float value : {key.px, key.py, key.pz, key.ax, key.ay, key.az})
        if (!(std::fabs(value) <= keyLimit))
            return false;
    return key.focalLength >= fewestFocalPixels && key.focalLength <= keyLimit;
}

// Rises over the first half of the life and falls over the second, five times as steep
// as a plain ramp; nothing outside the life.
float LifeFade(float age, float lifetime)
{
    if (age < 0 || age >= lifetime)
        return 0;
    // With a life of 6 s, age 0.6 gives 0.5, full strength holds from 1.2 to 4.8, and age 5.4 is
    // back at 0.5.
    const float r = age / lifetime;
    return Clamped01(r <= 0.5f ? 5 * r : 5 * (1 - r));
}
} // namespace

TitleIntro::TitleIntro()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

TitleIntro::~TitleIntro() = default;

// The turns are applied about X, then Z, then the downward axis. Rotations do not commute, so
// another order would give a different view for keys that use more than one angle.
Camera TitleIntro::MakeCamera(const CameraKey& key)
{
    Camera result;
    result.Reset(ScreenWidthF(), ScreenHeightF(), key.focalLength);
    result.view.m41 = key.px;
    result.view.m42 = key.py;
    result.view.m43 = key.pz;
    result.view.RotateAboutX(key.ax);
    result.view.RotateAboutZ(key.az);
    result.view.RotateBasisAboutAxis(Vector3{0, -1, 0}, key.ay);
    return result;
}

// Fills keys from packed records of floats. A missing file leaves the list empty, and one unusable
// record empties it again, so StartFlight sees either the full flight or none.
void TitleIntro::LoadKeys()
{
    keys.Clear();
    auto* file = dynamic_cast<RawResource*>(ResourceLoader::Instance()->Find("title.cinematic"));
    if (!file)
        return;
    const std::uint8_t* bytes = file->Data();
    // Only whole records are read; bytes left over at the end are ignored.
    for (std::int32_t i = 0; i + keyBytes <= file->size; i += keyBytes) {
        float fields[keyBytes / 4];
        // Each value is assembled from bytes and its bits are then taken as a float, so the data
        // needs no alignment in memory.
        for (std::int32_t j = 0; j < keyBytes / 4; ++j)
            fields[j] = std::bit_cast<float>(LoadInt32(bytes + i + 4 * j));
        const CameraKey key{fields[0], fields[1], fields[2], fields[3], fields[4],
                            fields[5], fields[6], fields[7], fields[8]};
        if (!IsUsableKey(key)) {
            DebugPrint("TitleIntro: key %d of \"title.cinematic\" is no camera (a position or angle beyond "
                       "1e6, or a focal length outside 1 to 1e6); the flight is skipped\n",
                       static_cast<int>(keys.count));
            keys.Clear();
            return;
        }
        *keys.Add() = key;
    }
    phase = phaseArmed;
    timer = 0;
}

// Gives the point at depth z that a camera with no movement or rotation sees at pixel sx, sy.
// Layouts can thus be written in screen pixels and still have depth.
Vector3 TitleIntro::ScreenPointAtDepth(float sx, float sy, float z, float focalLength)
{
    Camera lens;
    lens.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
    Vector3 p{sx, sy, z};
    lens.ScreenToView(p);
    return p;
}

// Applies the inverse of the camera's view to bring a point of the scene into the camera's space.
// The copy taken by value is changed and returned.
Vector3 TitleIntro::ToCamera(Vector3 p) const
{
    camera.view.InverseTransformPoint(p);
    return p;
}

void TitleIntro::Setup(bool cameFromIntro)
{
    // Stop comes first because it takes the old panels out of the layers before their pool is
    // emptied; AddPanels then fills it afresh.
    Stop();
    camera.Reset(ScreenWidthF(), ScreenHeightF(), restingFocalLength);
    layers.Clear();
    AddPanels();

    SetWholeImage(backdrop, FindTexture("title.panel2"));
    backdrop.SetAnchor(0.5f, 0);
    backdrop.SetPosition(ScreenWidthF() / 2 - 64, 0, 0);
    backdrop.SetScale(1, 1);
    backdrop.SetAlpha(0, 1);

    AddFlakes();
    snow.Setup(0);

    const auto atBeamDepth = [](float sx, float sy) { return ScreenPointAtDepth(sx, sy, 7000, restingFocalLength); };
    beam.Setup(16, 2, atBeamDepth(256, 0), atBeamDepth(512, 0), atBeamDepth(0, 768), atBeamDepth(384, 768));
    beam.SetDepth(-4000);
    layers.Add(&beam);

    logo.Setup(FindTexture("title.logo"), FRect{0, 0, 256, 300}, Distortion::typeWater, 8, 8);
    logo.SetFade(0);
    logo.SetDepth(-5000);
    layers.Add(&logo);

    phase = phaseArmed;
    timer = 0;
    spawnAccumulator = 0;
    logoProgress = 0;
    fromIntro = cameFromIntro;
    camera.view.m41 = camera.view.m42 = camera.view.m43 = 0;
    positionPath.Clear();
    anglePath.Clear();
    lensPath.Clear();
    // The keys must be loaded before the snow runs ahead, since StepSnow spawns flakes from the
    // last key's camera. The panels must exist too, because SpawnFlake aims by the first one's
    // depth.
    LoadKeys();

    // About 5 s of snow in 143 steps, which owes some 20 flakes, so the first frame already shows
    // them spread along their way.
    for (float ran = 0; ran < preRunSeconds; ran += preRunStep)
        StepSnow(preRunStep);
}

void TitleIntro::AddPanels()
{
    char name[32];
    for (std::int32_t i = 0; i < 2; ++i) {
        const PanelPlace& place = panelPlaces[i];
        std::snprintf(name, sizeof name, "title.panel%d", static_cast<int>(i));
        TitlePanel& panel = *panels.Add();
        SetWholeImage(panel.sprite, FindTexture(name));
        const float width = static_cast<float>(panel.sprite.image.frameWidth) * place.factor;
        const float height = static_cast<float>(panel.sprite.image.frameHeight) * place.factor;
        const Vector3 centre = ScreenPointAtDepth(place.left + width / 2, place.top + height / 2, place.z,
                                                  restingFocalLength);
        panel.x = centre.x;
        panel.y = centre.y;
        panel.z = centre.z;
        panel.sprite.SetAnchor(0.5f, 0.5f);
        // Undoes the shrinking by distance: at z 9400 the scale is 9400 / 640 = 14.6875, so the
        // resting camera shows the panel at its own pixel size times factor.
        const float scale = place.factor * place.z / restingFocalLength;
        panel.sprite.SetScale(scale, scale);
        panel.sprite.SetAlpha(0, 1);
        // The negated distance sorts the panels among the flakes, beam and logo, whose depths are
        // negative too.
        panel.sprite.SetDepth(-place.z);
        layers.Add(&panel.sprite);
    }
}

void TitleIntro::AddFlakes()
{
    flakes.Clear();
    ITexture* picture = FindTexture("snow");
    std::vector<RenderLayer*> sprites;
    sprites.reserve(flakeCount);
    for (std::int32_t i = 0; i < flakeCount; ++i) {
        TitleFlake& flake = *flakes.Add();
        SetWholeImage(flake.sprite, picture);
        flake.sprite.SetAnchor(0.5f, 0.5f);
        // Room for the picture's slices now, so that a flake's first showing allocates nothing.
        flake.sprite.instances[0].textures.Reserve(flake.sprite.grid ? flake.sprite.grid->GetSliceCount() : 1);
        sprites.push_back(&flake.sprite);
    }
    layers.Add(sprites);
}

void TitleIntro::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // The flight starts on the first update with time in it, and Fly runs in the same call, so the
    // camera is on its path before anything is placed.
    if (phase == phaseArmed && timer > 0)
        StartFlight();
    if (phase == phaseFlying)
        Fly();
    StepSnow(seconds);
    // Everything from here on is placed with the camera that Fly has just set; moved above it, the
    // pieces would trail one frame behind.
    for (std::int32_t i = 0; i < flakes.count; ++i)
        DrawFlake(flakes[i]);
    for (std::int32_t i = 0; i < panels.count; ++i) {
        TitlePanel& panel = panels[i];
        const Vector3 p = ToCamera(Vector3{panel.x, panel.y, panel.z});
        panel.sprite.SetPositionV3(&p);
        panel.sprite.Commit();
    }
    backdrop.Commit();
    snow.Update(seconds);
    PlaceBeam(seconds);
    PlaceLogo(seconds);
}

void TitleIntro::StartFlight()
{
    camera.view = Matrix4();
    positionPath.Clear();
    anglePath.Clear();
    lensPath.Clear();
    if (keys.count == 0) {
        // Without a flight to make, show its end at once so the title reaches its menu.
        DebugPrint("TitleIntro: no camera keys in \"title.cinematic\"; the flight is skipped\n");
        camera.focalLength = restingFocalLength;
        logoProgress = 1;
        phase = phaseDone;
        timer = 0;
        return;
    }
    phase = phaseFlying;
    // The start time picks how much is seen: from 0 the whole flight, from skippedFlightStart only
    // what lies after 20 s, with the logo already fully risen.
    timer = fromIntro ? 0 : skippedFlightStart;
    for (std::int32_t i = 0; i < keys.count; ++i) {
        const CameraKey& key = keys[i];
        const Vector3 position = Position(key), angles = Angles(key), lens = Lens(key);
        positionPath.AddPointV3(&position);
        anglePath.AddPointV3(&angles);
        lensPath.AddPointV3(&lens);
        // A midpoint goes between each pair of neighbouring keys, so 3 keys give 5 points. The
        // three paths get their points in step, which lets one parameter read matching position,
        // angles and lens.
        if (i + 1 < keys.count) {
            const CameraKey& next = keys[i + 1];
            const Vector3 midPosition = Midpoint(position, Position(next));
            const Vector3 midAngles = Midpoint(angles, Angles(next));
            const Vector3 midLens = Midpoint(lens, Lens(next));
            positionPath.AddPointV3(&midPosition);
            anglePath.AddPointV3(&midAngles);
            lensPath.AddPointV3(&midLens);
        }
    }
}

void TitleIntro::Fly()
{
    // Capped at 1, so a long last frame ends on the end of the path and not beyond it.
    const float g = std::min(1.0f, timer / flightSeconds);
    const float s = EaseInOut(g);
    // The logo waits 2 s and rises over the next 6, slowly at first: at 5 s rise is 0.5 and the
    // progress 0.25, at 8 s both are 1.
    const float rise = Clamped01((timer - 2) / 6);
    logoProgress = rise * rise;
    Vector3 position, angles, lens;
    positionPath.Evaluate(s, &position);
    anglePath.Evaluate(s, &angles);
    lensPath.Evaluate(s, &lens);
    camera = MakeCamera(CameraKey{position.x, position.y, position.z, angles.x, angles.y, angles.z, lens.x,
                                  lens.y, lens.z});
    // Shrinks the backdrop from 1.25 at s = 0 to 0.8 at s = 1.
    const float backdropScale = 1.25f - 0.45f * s;
    backdrop.SetScale(backdropScale, backdropScale);
    if (timer >= flightSeconds) {
        phase = phaseDone;
        timer = 0;
    }
}

// Spawns the flakes that are due, then moves the whole pool by h seconds. Both the run ahead in
// Setup and each Update go through here.
void TitleIntro::StepSnow(float h)
{
    spawnAccumulator += flakesPerSecond * h;
    // Only whole flakes are spawned and the fraction is kept, so the rate holds at any frame
    // length: 1.12 owed gives one flake and leaves 0.12.
    const float owed = std::floor(spawnAccumulator);
    spawnAccumulator -= owed;
    // Flakes start from where the flight ends, not from the camera's present place. Without keys a
    // camera at the origin with focal length 640 stands in.
    const Camera spawnCamera =
        keys.count > 0 ? MakeCamera(keys[keys.count - 1]) : MakeCamera(CameraKey{0, 0, 0, 0, 0, 0, 0, 0, 640});
    std::int32_t next = 0;
    for (std::int32_t n = static_cast<std::int32_t>(owed); n > 0; --n) {
        // A flake is free once its age reaches its lifetime. The search goes on from the last
        // slot, as a flake just spawned has an age of at most 0 and is passed over. With no slot
        // free, the remaining flakes owed are dropped.
        while (next < flakes.count && flakes[next].age < flakes[next].lifetime)
            ++next;
        if (next == flakes.count)
            break;
        SpawnFlake(flakes[next], spawnCamera);
    }
    for (std::int32_t i = 0; i < flakes.count; ++i) {
        TitleFlake& flake = flakes[i];
        flake.age += h;
        flake.position += flake.velocity * h;
        flake.rotation += flake.spin * h;
        flake.scale += flake.scaleGrowth * h;
    }
}

void TitleIntro::SpawnFlake(TitleFlake& flake, const Camera& spawnCamera)
{
    const float width = ScreenWidthF();
    const float height = ScreenHeightF();
    const float focalLength = spawnCamera.focalLength;
    const auto draw = [] { return globalRng.NextFloat(); };
    flake.rotation = 2 * pi * draw();
    flake.flutterFrequency = 0.1f * pi + 0.3f * pi * draw();
    flake.flutterPhase = 2 * pi * draw();
    // From 1200 for the slowest flutter to 200 for the fastest.
    flake.flutterAmplitude = 200 + 1000 * (1 - (flake.flutterFrequency - 0.1f * pi) / (0.3f * pi));
    // Skips one value of the shared random sequence; the draws below, and later users of
    // globalRng, get different numbers if this goes.
    globalRng.Discard(1);
    const Vector3 start{8000 * draw() - 4000 + 640 - width / 2, 1400 - height / 2, spawnCamera.view.m43 - 500};
    // The time to reach the target is 4 to 8 s, but a flake lives 6, so the slowest covers about
    // three quarters of the way while visible.
    const float travel = 4 + 4 * draw();
    const float targetZ = panels[0].z + 1000;
    // Keeps the start's x and takes the height that a level camera at the origin would see at
    // pixel row 600, so a flake moves in height and depth only.
    const Vector3 target{start.x, (600 - height / 2) * targetZ / focalLength, targetZ};
    flake.position = start;
    flake.velocity = (target - start) * (1 / travel);
    flake.lifetime = flakeLifetime;
    flake.spin = 0.32f * pi * draw() - 0.16f * pi;
    flake.alpha = 0.5f + 0.3f * draw();
    flake.scale = 10 + 4 * draw();
    flake.scaleGrowth = 0.5f + 1.5f * draw();
    flake.colour = Color::Lerp(0xFF6787B2, 0xFF79A6C5, draw());
    // Starts up to a quarter second below zero, where LifeFade gives 0, so flakes spawned together
    // do not appear together.
    flake.age = -0.25f + 0.25f * draw();
    flake.rotationX = 0;
}

void TitleIntro::DrawFlake(TitleFlake& flake)
{
    // Horizontal and at right angles to the path. As the velocity has no x part, the flutter
    // swings a flake along the x axis.
    const Vector3 side = Normalized(Cross(flake.velocity * -1, Vector3{0, 1, 0}));
    const float flutter = std::sin(flake.flutterFrequency * flake.age + flake.flutterPhase) * flake.flutterAmplitude;
    const Vector3 q = ToCamera(flake.position + side * flutter);
    float fade = LifeFade(flake.age, flake.lifetime);
    // Close to the lens a flake thins out in proportion to its distance: at half the focal length
    // it keeps half its strength, so it does not pop out when the camera passes.
    if (q.z < camera.focalLength)
        fade *= q.z / camera.focalLength;
    Sprite& sprite = flake.sprite;
    sprite.SetColor(flake.colour);
    sprite.SetPositionV3(&q);
    sprite.SetScale(flake.scale, flake.scale);
    sprite.SetAlpha(0, flake.alpha * fade);
    sprite.SetRotationX(flake.rotationX);
    sprite.SetRotation(flake.rotation);
    sprite.SetDepth(flakeDepth);
    sprite.Commit();
}

void TitleIntro::PlaceBeam(float seconds)
{
    const float f = camera.focalLength;
    // The corners are chosen as pixels at a depth for the present focal length, then moved by the
    // camera, so the beam shifts as the flight goes on. They replace the edges given in Setup on
    // each update.
    const auto edgePoint = [&](float sx, float sy, float z) { return ToCamera(ScreenPointAtDepth(sx, sy, z, f)); };
    beam.SetEdges(edgePoint(480, -32, 12000), edgePoint(768, -32, 12000), edgePoint(-640, 256, 5000),
                  edgePoint(128, 1024, 5000));
    beam.SetIntensityRange(0.2f, 0.65f);
    beam.Update(1.2f * seconds);
}

void TitleIntro::PlaceLogo(float seconds)
{
    // Makes up for the distance as with the panels: 9000 / 640 = 14.0625 at the resting focal
    // length.
    const float k = logoDepth / camera.focalLength;
    // Falls from 1 to 0 as the logo arrives: progress 0.25 gives 0.5625, hence a fade of 0.4375.
    // Shimmer and speed factor reach zero with it, leaving the finished logo still.
    const float calm = (1 - logoProgress) * (1 - logoProgress);
    const Vector3 p = ToCamera(ScreenPointAtDepth(157, 74, logoDepth, camera.focalLength));
    logo.SetPosition(p.x, p.y, p.z);
    logo.SetZoom(k);
    logo.SetFade(1 - calm);
    logo.SetSpeedFactor(10 * k * calm);
    logo.SetSpeed(0.3f + 0.2f * calm);
    logo.SetShimmer(calm);
    logo.SetShimmerSpeed(4);
    logo.Update(seconds);
}

void TitleIntro::Render()
{
    if (!IsActive())
        return;
    // Drawn before the camera view begins, and the snow after it ends, as both are laid out on the
    // screen and not in the flight's space.
    backdrop.Render();
    Camera lens = camera; // the sprites are already in the camera's space
    lens.view = Matrix4();
    BeginCameraView(lens, farPlane);
    layers.Sort(true);
    layers.Render();
    EndCameraView();
    snow.Render();
}

// The layers hold the addresses of the panels' sprites, so these are removed before the pool is
// cleared. Update and Render do nothing until Setup arms the scene again.
void TitleIntro::Stop()
{
    phase = phaseStopped;
    timer = 0;
    for (std::int32_t i = 0; i < panels.count; ++i)
        layers.Remove(&panels[i].sprite);
    panels.Clear();
}
