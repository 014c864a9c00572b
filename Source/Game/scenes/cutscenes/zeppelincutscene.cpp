/*
 * Flies a camera along a prepared path past a mountain, a zeppelin and a field of recycled clouds.
 * Start clears the earlier run, places everything in world coordinates, fills the path and queues
 * the first voice line. Update advances the timer, lets Fly set the camera and the zeppelin's
 * swing, and then commits the sprites and draws the clouds into their layers from those values.
 * Reaching the end only raises the finished flag; the state stays 0, so updating and drawing go on
 * until Stop.
 */
#include "Game/scenes/cutscenes/zeppelincutscene.h"

#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* voiceSet = u"VO_ZeppelinReturn";
constexpr float playingSubtitleAnchor = 670;
constexpr float endSubtitleAnchor = 78;
constexpr float bobRate = 0.47123894f; // radians per second


void QueueLine(std::int32_t line, float delay)
{
    Voices::Instance()->Queue(WideString(voiceSet), line, true, delay);
}

} // namespace

void ZeppelinCutscene::Stop()
{
    state = -1;
    timer = 0;
    layers.Clear();
}

void ZeppelinCutscene::Start()
{
    // Empties the layer list first, since the setup steps below add the same member sprites again
    // and a second run would otherwise list them twice.
    Stop();
    AmbientSound& sound = *AmbientSound::Instance();
    sound.Stop();
    if (const SceneInfo* scene = GetGameState()->GetCurrentSceneInfo())
        sound.SetScene(scene->ambience);

    camera.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
    SetupMountain();
    SetupZeppelin();
    SetupClouds();

    state = 0;
    timer = 0;
    clock = 0;
    secondLinePlayed = false;
    finished = false;
    swing = Vector3{};

    flightPath.Clear();
    for (std::int32_t i = 0; i < pathPointCount; ++i) {
        // Dividing by the count less one makes the last point land exactly on f = 1. The path runs
        // from (0, 2000, 2000) to (-30000, 10000, 62000).
        const float f = static_cast<float>(i) / (pathPointCount - 1);
        flightPath.AddPoint(-30000 * f, 8000 * f + 2000, 60000 * f + 2000);
    }

    SetSubtitleAnchor(playingSubtitleAnchor);
    QueueLine(0, 2);
    GetGameState()->SetEvent(WideString(u"ThroneRoomUnlocked"), false);
}

// The screen point (-530, 0) at the mountain's distance.
void ZeppelinCutscene::SetupMountain()
{
    SetWholeImage(mountain, FindTexture("nav.mountain"));
    mountain.SetBlend(0, opaqueBlend);
    // The factor 260000 / 720, about 361, undoes the perspective at this distance. Offsets from
    // the screen centre are multiplied by it, and a scale of 2 x f shows the picture at twice its
    // size from the origin.
    const float f = mountainDistance / focalLength;
    mountain.SetPosition(f * (-530 - ScreenWidthF() / 2), f * (0 - ScreenHeightF() / 2), mountainDistance);
    mountain.SetScale(2 * f, 2 * f);
    mountain.SetDepth(-mountainDistance);
    layers.Add(&mountain);
}

// The screen point (920, 200) at the focal distance.
void ZeppelinCutscene::SetupZeppelin()
{
    basePoint = Vector3{920 - ScreenWidthF() / 2, 200 - ScreenHeightF() / 2, focalLength};
    SetWholeImage(zeppelin, FindTexture("nav.zeppelin2"));
    zeppelin.SetBlend(1, tintedBlend);
    zeppelin.SetColor(0xFF3D7083);
    zeppelin.SetAnchor(0.5f, 0.5f);
    zeppelin.SetPositionV3(&basePoint);
    zeppelin.SetScale(1.5f, 1.5f);
    zeppelin.SetDepth(1);
    layers.Add(&zeppelin);
}

// The clouds appear at staggered times: ages from -5 to 8.
void ZeppelinCutscene::SetupClouds()
{
    SetGridImage(cloudSprite, FindTexture("clouds"), 256, 256, 6, 5, 2);
    clouds.Clear();
    cloudLayers.Clear();
    for (std::int32_t i = 0; i < cloudCount; ++i) {
        DriftingCloud& cloud = *clouds.Add();
        PlaceCloud(cloud);
        // Replaces the age that PlaceCloud has just set. Negative ages are waiting time, and the
        // positive ones put some clouds in mid-life at the first update.
        cloud.age = Uniform() * 13 - 5;
        // Clouds and layers are added in step, so cloudLayers[i] belongs to clouds[i]; Update
        // relies on the shared index.
        SpriteLayer& layer = *cloudLayers.Add();
        layer.sprite = nullptr;
        layer.instance = -1;
        layers.Add(&layer);
    }
}

// Below the horizon, from the near edge of the sea (screen y 700) to its far edge (450).
void ZeppelinCutscene::PlaceCloud(DriftingCloud& cloud) const
{
    const float screenX = Uniform() * 1408 - 128;
    const float screenY = Uniform() * 250 + 450;
    // Despite its name, this grows with distance: screen y 700 gives 0 and a z of 14000, 450 gives
    // 1 and a z of 104000.
    const float nearness = (screenY - 700) / -250;
    const float z = nearness * 90000 + 14000;
    const float f = z / camera.focalLength;
    const float x = f * (screenX - ScreenWidthF() / 2);
    const float y = f * (screenY - ScreenHeightF() / 2) + Uniform() * 6000 - 4000;
    cloud.position = Vector3{x, y, z};
    // Beyond a z of 18000, where f passes 25, clouds are enlarged in proportion to distance so
    // that far ones do not shrink away on the screen. At z 36000 f is 50 and k is 1.5.
    const float k = f > 25 ? f * 0.75f / 25 : 1;
    cloud.scaleX = (Uniform() * 10 + 40) * k;
    cloud.scaleY = (Uniform() * 0.2f + 0.4f) * cloud.scaleX;
    const float velocityY = globalRng.RandomFloat(0, 0);
    const float velocityX = Uniform() * 700 + 100;
    cloud.velocity = Vector3{velocityX, velocityY, 0};
    cloud.rotation = 0;
    cloud.spin = 0;
    cloud.frame = static_cast<std::int32_t>(globalRng.NextUInt32() % 6);
    cloud.age = Uniform() * 2 - 2;
    cloud.life = Uniform() * 6 + 10;
    cloud.colour = Color::Lerp(0xFF92B9D0, 0x007CC5CD, nearness);
    cloud.mirrored = Uniform() < 0.5f;
}

void ZeppelinCutscene::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    // Must run before the drawing below, which uses the camera and the swing it sets. The timer
    // has to have moved past 0, so an update of no length leaves the opening view alone.
    if (state == 0 && timer > 0)
        Fly();
    BlockInput();
    mountain.Commit();

    Vector3 position = basePoint + swing;
    zeppelin.SetPositionV3(&position);
    zeppelin.SetAlpha(0, 1);
    // Depth is the negated distance, as for the mountain, so the zeppelin sorts correctly among
    // things nearer and farther as it moves.
    zeppelin.SetDepth(-position.z);
    zeppelin.Commit();

    cloudSprite.SetColor(cloudTint);
    std::int32_t drawn = 0;
    for (std::int32_t i = 0; i < clouds.count; ++i) {
        DriftingCloud& cloud = clouds[i];
        cloud.age += seconds;
        // A cloud that has lived out its 10 to 16 seconds is placed anew in the same slot. Its new
        // age lies between -2 and 0, so it normally stays hidden for a while.
        if (cloud.age >= cloud.life)
            PlaceCloud(cloud);
        if (cloud.age < 0) {
            cloudLayers[i].SetVisible(false);
            continue;
        }
        cloud.Drift(seconds);
        // The counter rises only for clouds that are showing, so their instances of the shared
        // sprite stay consecutive when some are hidden.
        DrawDriftingCloud(cloud, camera, cloudSprite, cloudLayers[i], drawn++, cloudShadow, 255);
    }
}

// The camera along the path, the zeppelin swinging from the right across the view, the
// voice's second line and the end.
void ZeppelinCutscene::Fly()
{
    const float bob = RaisedCosine(bobRate * clock) * 100;
    const float f = std::min(timer / flightSeconds, 1.0f);
    Vector3 eye;
    flightPath.EvaluateV3(f, &eye);
    camera.view.m41 = eye.x;
    camera.view.m42 = eye.y;
    camera.view.m43 = eye.z;

    // Falls from 1 at the start to 0 halfway and rises again to 1 at f = 1. At f = 0.5 the
    // sideways and depth offsets therefore vanish, leaving the zeppelin at its base point relative
    // to the camera, apart from three quarters of the bob.
    const float c = 0.5f + 0.5f * std::cos(twoPi * f);
    const float e = EaseOut(f);
    // Adding the camera's position makes the zeppelin travel with it, so the other terms are
    // movement as seen from the camera.
    swing = eye + Vector3{200 - 700 * e, 500 * e, 1100 * e - 600} * c + Vector3{0, bob * (1 - f * f), 0};
    zeppelin.SetAlpha(1, 0.3f * f);

    // The flag is needed because the time test stays true for the rest of the flight; without it
    // the line would be queued on every update.
    if (timer > secondLineSeconds && !secondLinePlayed) {
        secondLinePlayed = true;
        QueueLine(1, 0);
    }
    // Comes two seconds before the path ends, so the camera is at f = 0.875 here and keeps moving
    // to f = 1 if the cutscene is left running.
    if (timer >= endingSeconds) {
        SetSubtitleAnchor(endSubtitleAnchor);
        finished = true;
    }
}

// The camera's view is a plain move: its orientation never turns.
void ZeppelinCutscene::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, farPlane);
    // Sorted on each draw because the zeppelin's depth changes during the flight.
    layers.Sort(true);
    layers.Render();
    EndCameraView();
}
