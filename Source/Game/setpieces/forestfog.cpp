/*
 * Keeps a pool of clouds, a layer for each and a list of screen zones where the fog thins, and
 * steps them together each frame. Load builds everything and runs the clouds ahead in one step.
 * Update then lights zones from finished interactions and the carried item, ages and fades the
 * clouds against those zones, and lays the started ones out as instances of a single sprite for
 * Render. The same index names a cloud and its layer, and likewise an interaction, its flame and
 * its zone, so these pools must be filled in step.
 */
#include "Game/setpieces/forestfog.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/panelinventoryslot.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/layersinview.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/maskresource.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float tilt = DegToRad(14);
constexpr float frameSize = 256;
constexpr float offScreen = -2000;
constexpr float zoneReach = 0.4f;
constexpr float spreadSeconds = 10; // the first clouds start one after another
constexpr float fadeDistance = 40000;
// Share of the gap to the target alpha closed per second: a 0.02 s frame closes a tenth of it.
constexpr float followRate = 5;
// Alpha per second while the fog clears: a cloud at 0.5 is gone after 4 s.
constexpr float clearingRate = -0.125f;
constexpr float brazierCover = 0.1f;
constexpr std::uint32_t cloudColour = 0xFF53677D;

struct BrazierLayout {
    float x, y;
    float size;
};
const BrazierLayout brazierLayouts[ForestFog::brazierCount] = {
    {306, 472, 8}, {604, 504, 7}, {802, 446, 5}, {1080, 544, 7}, {422, 334, 5},
};

} // namespace

ForestFog::ForestFog()
{
    SetTypeName(u"Action_ForestFog");
    camera.focalLength = 640;
}

// The managers let go of the layers they borrow first.
ForestFog::~ForestFog()
{
    imageLayer.Clear();
    fogLayers.Clear();
}

void ForestFog::Stop()
{
    Action_InScene::Stop();
    state = stateStopped;
}

std::int32_t ForestFog::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_InScene::Load(name, ownerPanel);
    // A location that is already complete starts in the clearing state with no clouds at all, so
    // the loops over the clouds have nothing to do.
    state = scene && scene->complete ? stateClearing : stateFoggy;
    SetUpCamera();
    ImageInfo cells;
    cells.Set(FindTexture("clouds"), 0, 0, 256, 256, 6, 5, 2);
    cloudSprite.SetImageInfo(&cells);
    // The manager holds pointers to the layers in cloudLayers, so it is emptied before that pool
    // is.
    fogLayers.Clear();
    clouds.Clear();
    cloudLayers.Clear();
    AddClouds(state == stateFoggy ? cloudCount : 0);
    clearZones.Clear();
    const FogClearZone unlit{Vector3{offScreen, offScreen, 0}, zoneReach, false};
    for (std::int32_t i = 0; i < zoneCount; ++i)
        clearZones.AddCopy(unlit);
    // ZoneCover recognises the pointer's zone by this address, so it is taken again whenever the
    // zones are rebuilt.
    pointerZone = &clearZones[zoneCount - 1];
    flames.Clear();
    AddBraziers();
    // Runs after AddBraziers so that finished braziers already thin the fog. Start times of -10 to
    // 0 become -2 to 8, below the shortest lifetime of 10, so no cloud expires here and about a
    // fifth still wait. The single long step overshoots the target alpha, and StepClouds then puts
    // it exactly on the target.
    StepClouds(preRunSeconds);
    fogLayers.Sort(true);
    return 0;
}

void ForestFog::SetUpCamera()
{
    camera.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
    // The view starts from a new matrix at each Load, so the tilt does not add up over repeated
    // loads.
    camera.view = Matrix4();
    camera.view.m42 = -12266.15625f;
    camera.view.m43 = 9696.771484375f;
    camera.view.RotateAboutX(tilt);
}

void ForestFog::AddClouds(std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        FogCloud& cloud = *clouds.Add();
        SpawnCloud(cloud);
        // Replaces the wait of up to 2 s that SpawnCloud has just set, so this must come after it.
        cloud.time = spreadSeconds * Uniform() - spreadSeconds;
        SpriteLayer& layer = *cloudLayers.Add();
        layer.SetDepth(-cloud.position.z);
        fogLayers.Add(&layer);
    }
}

// A zone on each brazier's interaction, at the middle of its mask or else of its
// rectangle; a flame for each, set up once the interaction is complete.
void ForestFog::AddBraziers()
{
    // At most five interactions get a zone, which keeps the last zone for the pointer and the
    // index within brazierLayouts.
    const std::int32_t count = std::min(acts.count, brazierCount);
    for (std::int32_t i = 0; i < count; ++i) {
        const InteractionHelper& act = acts[i];
        const FRect rect = act.GetRect();
        FogClearZone& zone = clearZones[i];
        // The mask's offsets count from the rectangle's corner: rect.x 300, left 10 and width 40
        // give a centre at 330.
        if (act.mask)
            zone.position = Vector3{rect.x + static_cast<float>(act.mask->left) + static_cast<float>(act.mask->width) / 2,
                                    rect.y + static_cast<float>(act.mask->top) + static_cast<float>(act.mask->height) / 2,
                                    0};
        else
            zone.position = Vector3{rect.x + rect.width / 2, rect.y + rect.height / 2, 0};
        zone.lit = act.interaction->done;
        imageLayer.Add(flames.Add());
    }
}

// One random number r ties depth, colour, size and sideways drift together. At r = 0 a cloud lies
// at depth 20000 and is twice as wide as tall; at r = 1 it lies at 100000 and is taller than wide.
void ForestFog::SpawnCloud(FogCloud& cloud)
{
    const float r = Uniform();
    const float sx = 1344 * Uniform() - 32;
    const float z = 20000 + 80000 * r;
    const float f = camera.focalLength;
    // Undoes a projection: a point 32 pixels right of the centre, at z 20000 and f 1000, lands at
    // x = 640. The camera's shift and tilt come on top later.
    cloud.position = Vector3{(sx - ScreenWidthF() / 2) * z / f, (640 - ScreenHeightF() / 2) * z / f, z};
    // The alpha bytes of both colours have no effect, since LayOutClouds replaces them.
    cloud.topColour = Color::Lerp(0xFF8188A1, 0x004B9495, r);
    cloud.bottomColour = Color::Lerp(0x0011111C, 0x00263435, r);
    const float s = 60 + 20 * Uniform();
    cloud.scaleX = (1 + r) * s;
    cloud.scaleY = (1 + 4 * r) * s / 2;
    cloud.velocity.z = 200 * Uniform() - 200;
    const float u = RaisedCosine(17 * pi * r);
    // As u goes from 0 to 1 the drift goes from 400 to -400. It follows from r, so clouds at equal
    // depth drift alike.
    cloud.velocity.x = 400 - 800 * u * u;
    cloud.velocity.y = 200 * Uniform() - 100;
    cloud.rotation = 0;
    cloud.spin = DegToRad(4) * Uniform() - DegToRad(2);
    cloud.alpha = 0;
    cloud.frame = static_cast<std::int32_t>(globalRng.NextUInt32() % 6);
    cloud.time = 2 * Uniform() - 2;
    cloud.lifetime = 10 + 6 * Uniform();
    cloud.mirrored = Uniform() < 0.5f;
}

float ForestFog::ZoneCover(const FogCloud& cloud, const Vector3& v) const
{
    Vector3 screen = v;
    const float g = camera.ProjectToScreen(screen);
    const float w = cloud.scaleX * g * frameSize;
    const float h = cloud.scaleY * g * frameSize;
    const float reachSquared = w * w + h * h;
    float cover = 1;
    // Guards the division below; a cloud without size on the screen keeps its full cover.
    if (reachSquared <= 0)
        return cover;
    for (std::int32_t j = 0; j < clearZones.count; ++j) {
        const FogClearZone& zone = clearZones[j];
        if (!zone.lit)
            continue;
        const float dx = zone.position.x - screen.x;
        const float dy = zone.position.y - screen.y;
        // Compares squares, so no root is needed. A cloud 300 by 400 pixels has 250000 x 0.4 =
        // 100000; at 200 pixels from the zone q0 is 0.4 and q 0.16. A brazier then leaves 0.1 +
        // 0.9 x 0.16 = 0.244, the pointer 0.16. Right at its centre a brazier still leaves 0.1,
        // while the pointer clears to 0.
        const float q0 = Clamped01((dx * dx + dy * dy) / (zone.reach * reachSquared));
        const float q = q0 * q0;
        if (cover > q)
            cover = &zone == pointerZone ? q : brazierCover + (1 - brazierCover) * q;
    }
    return cover;
}

void ForestFog::StepClouds(float seconds)
{
    for (std::int32_t i = 0; i < clouds.count; ++i) {
        FogCloud& cloud = clouds[i];
        SpriteLayer& layer = cloudLayers[i];
        cloud.time += seconds;
        if (cloud.time >= cloud.lifetime) {
            // The layer leaves the manager before its depth changes and is added again afterwards.
            // A renewed cloud gets a time of up to 2 s below zero and so waits unseen.
            fogLayers.Remove(&layer);
            if (state == stateFoggy) {
                SpawnCloud(cloud);
                layer.SetDepth(-cloud.position.z);
                fogLayers.Add(&layer);
            } else {
                cloud.lifetime = -1;
            }
        }
        if (cloud.time < 0 || cloud.lifetime < 0) {
            cloud.alpha = 0;
            continue;
        }
        cloud.position += cloud.velocity * seconds;
        cloud.rotation += cloud.spin * seconds;

        Vector3 v = cloud.position;
        camera.view.InverseTransformPoint(v);
        const float depthFade = Clamped01(v.z / fadeDistance);
        // Two seconds of fading at either end: with a lifetime of 12, time 1 gives 0.5 and time
        // 11.5 gives 0.25.
        const float lifeFade = cloud.time < 2 ? Clamped01(0.5f * cloud.time) : Clamped01(0.5f * (cloud.lifetime - cloud.time));
        float target = lifeFade * depthFade;
        target = state == stateFoggy ? target * ZoneCover(cloud, v) : 0;

        const float rate = state == stateFoggy ? followRate * (target - cloud.alpha) : clearingRate;
        cloud.alpha += rate * seconds;
        // A sign change means the step went past the target, as it does for frames over 0.2 s in
        // the foggy state. While clearing, this also stops alpha at 0.
        if (SignOf(target - cloud.alpha) != SignOf(rate))
            cloud.alpha = target;
    }
}

void ForestFog::Update(float seconds)
{
    Action_InScene::Update(seconds);
    if (!IsActive())
        return;
    for (std::int32_t i = 0; i < flames.count; ++i) {
        BrazierFlame& flame = flames[i];
        if (acts[i].interaction->done) {
            clearZones[i].lit = true;
            if (!flame.IsActive())
                flame.Setup(brazierLayouts[i].x, brazierLayouts[i].y, brazierLayouts[i].size, 0);
        }
        flame.Update(seconds);
    }
    // One way: nothing but a Load makes the state foggy again.
    if (state == stateFoggy && scene && scene->complete)
        state = stateClearing;
    // The zones must be current before the clouds fade against them, and the alphas before they
    // are laid out.
    FollowPointer();
    StepClouds(seconds);
    LayOutClouds();
}

// Each started cloud is an instance of the cloud sprite on its own layer, fading out
// towards its top.
void ForestFog::LayOutClouds()
{
    // Counts the started clouds, so the instances stay without gaps while some clouds wait. A
    // cloud gone for good still takes one, but its layer has already left fogLayers.
    std::int32_t instance = 0;
    for (std::int32_t i = 0; i < clouds.count; ++i) {
        FogCloud& cloud = clouds[i];
        SpriteLayer& layer = cloudLayers[i];
        if (cloud.time < 0) {
            cloud.alpha = 0;
            layer.SetVisible(false);
            continue;
        }
        cloudSprite.SelectInstance(instance);
        cloudSprite.SetBlend(0, tintedBlend);
        cloudSprite.SetAnchor(0.5f, 0.75f);
        cloudSprite.SetColor(cloudColour);
        cloudSprite.SetScale(cloud.scaleX, cloud.scaleY);
        cloudSprite.SetPositionV3(&cloud.position);
        cloudSprite.SetAlpha(0, cloud.alpha);
        cloudSprite.SetRotation(cloud.rotation);
        cloudSprite.SetFrame(cloud.frame);
        cloudSprite.SetFlipX(cloud.mirrored);
        cloudSprite.Commit();
        // Relies on StepClouds keeping alpha within 0 to 1; 0.5 gives 127.
        const auto bottomAlpha = static_cast<std::uint32_t>(255 * cloud.alpha);
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            SpriteVertex vertex;
            cloudSprite.GetVertex(0, corner, &vertex);
            vertex.colour = corner < 2 ? Color::WithAlphaByte(cloud.topColour, 0)
                                       : Color::WithAlphaByte(cloud.bottomColour, bottomAlpha);
            cloudSprite.SetVertex(0, corner, vertex);
        }
        layer.SetVisible(true);
        layer.sprite = &cloudSprite;
        layer.instance = instance;
        ++instance;
    }
}

// Done in the update, not in HandleInput: the navigation scene gives the actions no input
// while an item is carried, and the flame clears the fog only while it is carried.
void ForestFog::FollowPointer()
{
    pointerZone->position = Vector3{static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                                    static_cast<float>(mouse->GetAxis(MouseDevice::axisY)), 0};
    PanelInventory* bar = owner ? owner->GetInventoryPanel() : nullptr;
    // Without an owner, an inventory panel or a held item the zone goes unlit.
    const PanelInventorySlot* held = bar ? bar->GetHeldItemInfo() : nullptr;
    pointerZone->lit = held && held->name.Equals(u"inv_fogflame");
}

void ForestFog::Render()
{
    Action_InScene::Render();
    if (!IsActive())
        return;
    for (std::int32_t i = 0; i < acts.count; ++i)
        acts[i].Render();
    RenderLayersInView(camera, fogLayers);
}
