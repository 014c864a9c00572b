/*
 * Runs a location's ambient effects from entry to exit. Setup resets everything, fills the pools,
 * reads the scene definition and then runs the table's placement; only then does state become 0,
 * and Update, Render and HandleInput return at once while it is below 0. Effects are pool elements
 * or members of the class, and reach the screen through Show and one of two effect managers, while
 * mask sprites go straight to the scene's layer manager. Triggers and clicks start further effects
 * while the location runs.
 */
#include "Game/sceneambient/sceneambienteffects.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/effecthelpers.h"
#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/placements.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/xmlnode.h"

namespace {

// An attribute counts only when present and not empty.
bool HasAttribute(const XmlNode* element, const char16_t* name) { return AttributeText(element, name)[0] != 0; }

// A missing attribute gives an empty string, which LoadDistortions treats as a case of its own.
// Lower case lets the target be written in either case.
WideString LowerAttribute(const XmlNode* element, const char16_t* name)
{
    WideString text(AttributeText(element, name));
    text.ToLower();
    return text;
}

// Rewrites the path in place, so that "Game\Nav\Cave" becomes "game/nav/cave". The location table
// and IsAt compare with literals in that form, and another spelling would match none of them.
void NormalisePath(WideString& path)
{
    for (std::int32_t i = 0; i < path.count; ++i) {
        if (path.data[i] == u'\\')
            path.data[i] = u'/';
    }
    path.ToLower();
}

} // namespace

// Builds the four spline points in world space. The start and end are unprojected first and the
// offsets added afterwards, so the offsets are world distances, not screen ones.
BatFlight MakeBatFlight(const Vector3& start, const Vector3& end, const Vector3& startOffset,
                        const Vector3& endOffset)
{
    BatFlight flight;
    flight.camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()),
                        static_cast<float>(GameProcess::GetScreenHeight()), 640);
    Vector3 a = start;
    Vector3 b = end;
    flight.camera.UnprojectToWorld(a);
    flight.camera.UnprojectToWorld(b);
    // The flight ends on the plane z = 0 whatever depth the end was unprojected at. This comes
    // before points[2] is built, so an end offset of {0, 0, 3000} puts that point at z = 3000.
    b.z = 0;
    flight.points[0] = a;
    flight.points[1] = a + startOffset;
    flight.points[2] = b + endOffset;
    flight.points[3] = b;
    return flight;
}

// Both device pointers are fetched once, here, so the input device pool must hold the mouse before
// this object is built: HandleInput reads through it.
SceneAmbientEffects::SceneAmbientEffects()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void SceneAmbientEffects::Show(IEffect& effect, float depth, EffectManager& manager)
{
    // The manager is given a pointer and the effect stays where it is, in a pool or as a member of
    // the scene.
    effect.SetDepth(depth);
    manager.Add(&effect);
}

void SceneAmbientEffects::FlyBats(Bats& flight, const Vector3& start, const Vector3& end,
                                  const Vector3& startOffset, const Vector3& endOffset, std::int32_t count,
                                  float spread, float delay, float depth)
{
    const BatFlight path = MakeBatFlight(start, end, startOffset, endOffset);
    flight.Setup(path.camera, path.points[0], path.points[1], path.points[2], path.points[3], count, spread, delay);
    Show(flight, depth, mainEffects);
}

void SceneAmbientEffects::Setup(LayerManager* layers, const WideString& sceneName)
{
    mainEffects.SetLayerManager(layers);
    backgroundEffects.SetLayerManager(layers);
    sceneLayers = layers;
    ownLayers.Clear();
    overlayLayers.Clear();
    // The pools come before the layers element and the location table are read, since both acquire
    // their effects from them.
    CreatePools();
    maskSprites.Clear();
    StopSetPieces();
    clock = 0;
    chandelierCoolDown = 0;
    // Cleared before the placement runs, so bats from an earlier location cannot be taken for this
    // one's.
    pendingBats = nullptr;
    // Stays at -1 through the early returns below, which leaves the scene idle after a failed
    // lookup or an empty path.
    state = -1;

    const SceneInfo* scene = GetGameState()->FindScene(sceneName);
    if (!scene)
        return;
    locationPath = scene->path;
    if (locationPath.count == 0)
        return;
    // The scene's element and its layers child are both optional; without them only the table's
    // placement decorates the location.
    if (const XmlNode* layersElement = scene->element ? scene->element->FindChild(u"layers") : nullptr)
        LoadLayers(layersElement);
    // Must come before PlaceLocation, which matches exact text, and before the first IsAt test of
    // a running scene.
    NormalisePath(locationPath);
    // The result is not needed: a location without a table entry still runs, with whatever its
    // layers element gave it.
    PlaceLocation(*this, locationPath);
    state = 0;
    clock = 0;
}

void SceneAmbientEffects::CreatePools()
{
    fairyDust.Create(8, 0);
    fallingLeaves.Create(4, 0);
    candleFlames.Create(32, 0);
    brazierFlames.Create(8, 0);
    lightBeams.Create(4, 0);
    lampGlows.Create(32, 0);
    fireplaces.Create(4, 0);
    flickers.Create(8, 0);
    distortions.Create(6, 0);
    treeAnimations.Create(16, 0);
    waterfalls.Create(2, 0);
    chandeliers.Create(8, 0);
    tapestries.Create(8, 0);
    vines.Create(8, 0);
    glowingEyes.Create(16, 0);
    spiders.Create(16, 0);
    crows.Create(16, 0);
    fireflies.Create(8, 0);
    bats.Create(4, 0);
    spiderlings.Create(8, 0);
    snowStorms.Create(4, 0);
    phoenixEggs.Create(4, 0);
    sceneAnimations.Create(6, 0);
}

// Every set piece, the chimney bats back at depth 0. The spray cloud, the animal heads,
// dinner and the web blast stop too: the managers drop them at set-up, so one left running
// would stand frozen, and the animal heads take input wherever the player is.
void SceneAmbientEffects::StopSetPieces()
{
    chimneyBats.Stop();
    chimneyBats.SetDepth(0);
    IEffect* pieces[] = {&soulShard,      &sprayCloud,      &acornDrop,        &scytheStuck,     &cottageEmbers,
                         &cottageDoor,    &phoenixRoseFire, &willowTears[0],   &willowTears[1],  &forgeSmoke,
                         &honeyDrip,      &stormClouds,     &snowWestStreet,   &snowColdPass,    &snowCaveEntrance,
                         &animalHeads,    &keyDrop,         &caveExplosion,    &castleCrash,     &crashSmoke,
                         &paintingFire,   &dinnerServed,    &foyerLight,       &foyerWebBlast,   &armorySword,
                         &hedgeTrim,      &kegExplosion,    &owlFlight,        &varrokGhost,     &castleZeppelin,
                         &moonstoneExplode, &deathOrb,      &deathOrbDrop,     &treeFlame,       &bogStones,
                         &bogTentacles,   &tempestuousAir,  &tentaclePoison,   &kiteStrike};
    // A set piece left out of the array above would keep running into the next location.
    for (IEffect* piece : pieces)
        piece->Stop();
}

void SceneAmbientEffects::LoadLayers(const XmlNode* layers)
{
    LoadFlickers(layers);
    LoadDistortions(layers);
    LoadMasks(layers);
}

void SceneAmbientEffects::LoadFlickers(const XmlNode* layers)
{
    MemPodPool<XmlNode*> elements;
    layers->FindChildren(u"Flicker", elements);
    for (std::int32_t i = 0; i < elements.count; ++i) {
        SceneFlicker* flicker = flickers.Acquire();
        // With no element to be had from the pool, this flicker is skipped and the rest are still
        // tried.
        if (!flicker)
            continue;
        flicker->Load(elements[i]);
        const float depth = HasAttribute(elements[i], u"depth") ? AttributeFloat(elements[i], u"depth", 1) : 1;
        // A flicker goes to the main manager unless its target is "background"; a missing target
        // means main.
        const bool background = LowerAttribute(elements[i], u"target").Equals(u"background");
        Show(*flicker, depth, background ? backgroundEffects : mainEffects);
    }
}

void SceneAmbientEffects::LoadDistortions(const XmlNode* layers)
{
    MemPodPool<XmlNode*> elements;
    layers->FindChildren(u"Distortion", elements);
    for (std::int32_t i = 0; i < elements.count; ++i) {
        Distortion* distortion = distortions.Acquire();
        if (!distortion)
            continue;
        distortion->Load(elements[i]);
        const float depth = HasAttribute(elements[i], u"depth") ? AttributeFloat(elements[i], u"depth", -1) : -1;
        const WideString target = LowerAttribute(elements[i], u"target");
        // The default is the reverse of a flicker's: a missing target means background, and any
        // other text than "background" means main.
        const bool background = target.count == 0 || target.Equals(u"background");
        Show(*distortion, depth, background ? backgroundEffects : mainEffects);
    }
}

void SceneAmbientEffects::LoadMasks(const XmlNode* layers)
{
    MemPodPool<XmlNode*> elements;
    layers->FindChildren(u"MaskTexture", elements);
    for (std::int32_t i = 0; i < elements.count; ++i) {
        const XmlNode* element = elements[i];
        // A mask is made only if its enable event is set and its disable event is not; an absent
        // or empty attribute sets no condition. The events are read just once, at load, so a later
        // change shows at the next Setup.
        if (HasAttribute(element, u"enable") && !EventSet(AttributeText(element, u"enable")))
            continue;
        if (HasAttribute(element, u"disable") && EventSet(AttributeText(element, u"disable")))
            continue;
        NarrowString name;
        WideToNarrow(WideString(AttributeText(element, u"texture")), name);
        Sprite& sprite = *maskSprites.Add();
        sprite.SetImage(FindTexture(name.data), true);
        sprite.SetPosition(AttributeFloat(element, u"x", 0), AttributeFloat(element, u"y", 0), 0);
        sprite.SetAlpha(0, 1);
        sprite.SetDepth(HasAttribute(element, u"depth") ? AttributeFloat(element, u"depth", 100) : 100);
        // The sprite bypasses the effect managers, which is why Update commits the masks itself.
        sceneLayers->Add(&sprite);
    }
}

void SceneAmbientEffects::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    chandelierCoolDown += seconds;
    // Triggers run before the managers update, so an effect they add is already in place for this
    // frame's update.
    RunTriggers(seconds);
    mainEffects.Update(seconds);
    backgroundEffects.Update(seconds);
    for (std::int32_t i = 0; i < maskSprites.count; ++i)
        maskSprites[i].Commit();
}

void SceneAmbientEffects::Render()
{
    if (state < 0)
        return;
    overlayLayers.Sort(true);
    overlayLayers.Render();
}

void SceneAmbientEffects::Stop()
{
    clock = 0;
    // Makes the scene idle until the next Setup succeeds.
    state = -1;
    mainEffects.Clear();
    backgroundEffects.Clear();
    ownLayers.Clear();
    overlayLayers.Clear();
}

void SceneAmbientEffects::HandleInput()
{
    if (state < 0)
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    if (IsAt(u"game/nav/wolfcreek"))
        acornDrop.HandleInput();
    if (mouse->WasPressed(MouseDevice::buttonRight) && IsAt(u"game/nav/cave")) {
        caveExplosion.Setup();
        Show(caveExplosion, 51, mainEffects);
    }
    if (mouse->WasPressed(MouseDevice::buttonLeft)) {
        PushChandelier(x, y);
        // The rectangle includes its left and top edges but not its right and bottom ones. The
        // bats start at 1080, 315, close to its centre.
        if (IsAt(u"bonus/nav/guardian") && x >= 1035 && x < 1130 && y >= 255 && y < 385) {
            // If the pool has no bats to give, the click releases none. Passing the flight's own
            // depth back leaves that depth unchanged.
            if (Bats* flight = bats.Acquire())
                FlyBats(*flight, {1080, 315, 10000}, {300, 100, 640}, {-2000, -7000, 0}, {0, 0, 3000}, 20, 1, 0,
                        flight->GetDepth());
        } else if (IsAt(u"game/nav/tavern") && x >= 485 && x < 667 && y >= 440 && y < 598) {
            chimneyBats.Start();
        }
    }
    animalHeads.HandleInput();
}

// One click pushes at most one chandelier, and then none for a while.
void SceneAmbientEffects::PushChandelier(float x, float y)
{
    for (std::int32_t i = 0; i < chandeliers.elements.count; ++i) {
        Chandelier& chandelier = *chandeliers.elements[i];
        // The cool-down starts at 0 and grows in Update, so a push needs at least one update after
        // Setup. After a push it is -4, which blocks the remaining chandeliers in this loop and
        // later clicks until more than 4 seconds have been added.
        if (!chandelier.IsActive() || !chandelier.clickRect.Contains(x, y) || chandelierCoolDown <= 0)
            continue;
        // The push follows the current swing and so always speeds it up: pi / 60 is about 0.052,
        // taking 0.1 to 0.152 and -0.1 to -0.152. A chandelier at rest is pushed in the positive
        // direction.
        chandelier.swingSpeed += chandelier.swingSpeed >= 0 ? chandelierPushSpeed : -chandelierPushSpeed;
        chandelierCoolDown = -chandelierCoolDownSeconds;
    }
}
