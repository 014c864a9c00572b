/*
 * Plays the release of a soul shard once its story flag is set: the shard appears, the view shakes
 * under lightning while debris whirls round it, everything bursts outwards, and a ghost rises.
 * Setup builds the whole scene hidden and leaves it waiting; Update then walks through the states
 * on one shared timer, each step resetting that timer for the next. Items keep clocks of their
 * own, so their motion carries on across those resets. All drawn parts are registered in one layer
 * list, which Render shows through the same camera that placed them.
 */
#include "Game/setpieces/varrokexplode.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/particlebirth.h"
#include "Game/setpieces/screenpoint.h"
#include "Game/setpieces/screensway.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"

#include <algorithm>
#include <cmath>

namespace {

// Counted from the shard flag, the shard is fully shown at 0.3 s, the shake runs from 2.3 s to
// 10.3 s, the view is level again at about 10.5 s and the ghost is gone at about 16.5 s.
constexpr float showSeconds = 0.3f;
constexpr float holdSeconds = 2;
constexpr float shakeSeconds = 8;
constexpr float returnSeconds = 0.18f;
constexpr float riseSeconds = 6;
constexpr std::int32_t glowGroup = 0;
constexpr std::int32_t burstGroup = 1;
constexpr std::int32_t orbGroup = 2;
constexpr std::int32_t fogGroup = 3;

// The two points are screen positions with a depth, and boltDrop is a screen length. Setup turns
// them into world units, so they can be tuned against the background picture.
struct LocationLook {
    ScreenPoint chunkArea;
    ScreenPoint shard;
    std::uint32_t chunkColours[2];
    float boltDrop;
};
constexpr LocationLook looks[] = {
    {{358, 284, 37000}, {416, 360, 31000}, {0xFFA9A089, 0xFF696151}, 260},
    {{705, 460, 38000}, {650, 464, 34000}, {0xFFAEC7D1, 0xFF6A7894}, 175},
    {{980, 480, 40000}, {900, 450, 36000}, {0xFF938D7E, 0xFF465353}, 125},
    {{635, 380, 40000}, {635, 390, 34000}, {0xFF8997A9, 0xFF516669}, 125},
};

// The ghost as a water ripple over its picture, hidden until it fades in.
void SetUpRipplingGhost(Distortion& ghost, float zoom, float depth)
{
    // The picture is 256 by 512; Rise uses half of each, 128 and 256, to centre the ghost, so a
    // picture of another size needs both places changed.
    ghost.Setup(FindTexture("nav.varrokghost"), FRect{0, 0, 256, 512}, Distortion::typeWater, 6, 12);
    ghost.SetBlend(alphaBlend);
    ghost.SetZoom(zoom);
    ghost.SetFade(0);
    ghost.SetDepth(depth);
}

// Item indexes: chunks first, then clouds, then snow.
enum class ItemKind { chunk, cloud, snow };

ItemKind KindOf(std::int32_t i)
{
    if (i < VarrokExplode::chunkCount)
        return ItemKind::chunk;
    return i < VarrokExplode::chunkCount + VarrokExplode::cloudCount ? ItemKind::cloud : ItemKind::snow;
}

// Frame 0 goes to one chunk and frame 1 to at most two; the others cycle through frames 2 to 7.
// Item 7, for example, gets 2 + 7 % 6 = 3.
std::int32_t ChunkFrame(std::int32_t i)
{
    if (i == 0)
        return 0;
    return i < 3 ? 1 : 2 + i % 6;
}

} // namespace

void VarrokExplode::Stop()
{
    state = stateIdle;
    timer = 0;
}

void VarrokExplode::Setup(UIPanel* panel, std::int32_t index, const WideString& shard, const WideString& freed,
                          const WideString& released)
{
    Stop();
    // Shake sets the freed flag in its first frame, so an encounter that got that far stays idle
    // on later visits.
    if (GetGameState()->IsEventSet(freed))
        return;
    hud = panel;
    shardFlag.Assign(shard);
    freedFlag.Assign(freed);
    releasedFlag.Assign(released);
    // An index outside the table falls back to its nearest end: -1 uses the first look and 7 the
    // last.
    const LocationLook& look = looks[std::clamp(index, 0, 3)];
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    // The layers point at the items, so they are emptied before SetUpItems destroys the old ones.
    layers.Clear();
    bolts.Create(boltCount, 0);

    shardPosition.Set(look.shard.x, look.shard.y, look.shard.depth);
    // The call changes shardPosition from screen to world coordinates in place and returns the
    // world size of one pixel at that depth. The camera must be reset before this, and everything
    // below relies on the world position.
    const float shardDepthScale = camera.UnprojectToWorld(shardPosition);
    shardScale = 37.5f;
    boltDrop = look.boltDrop * shardDepthScale;
    Vector3 area{look.chunkArea.x, look.chunkArea.y, look.chunkArea.depth};
    const float areaScale = camera.UnprojectToWorld(area);
    itemScale = 45;

    SetUpShard();
    SetUpItems(index, area, areaScale);
    SetUpShaders(shardDepthScale);
    emitter.Reset();
    emitter.SetShader(glowGroup, &glowShader);
    emitter.SetShader(burstGroup, &burstShader);
    emitter.SetShader(orbGroup, &orbShader);
    emitter.SetShader(fogGroup, &fogShader);
    const Vector2 glowRate{3, 6};
    const Vector2 fogRate{10, 10};
    const Vector2 noDelay{0, 0};
    emitter.AddSource(glowGroup, &glowRate, &noDelay);
    emitter.AddSource(fogGroup, &fogRate, &noDelay);
    // Both sources run from Setup on but are invisible. ShowShard fades the glow in and Rise
    // brings up the fog, so each group already has particles when it is first seen.
    emitter.SetGroupAlpha(glowGroup, 0);
    emitter.SetGroupAlpha(fogGroup, 0);
    emitter.SetDepth(-shardPosition.z);
    layers.Add(&emitter);

    timer = 0;
    state = stateWaiting;
    boltCarry = 0;
    boltRate = 2.5f;
    zoomX = zoomY = 1;
    roll = 0;
}

void VarrokExplode::SetUpShard()
{
    SetWholeImage(shardSprite, FindTexture("nav.soulshard"));
    shardSprite.SetAnchor(0.5f, 0.5f);
    shardSprite.SetPositionV3(&shardPosition);
    shardSprite.SetScale(0.25f * shardScale, 0.25f * shardScale);
    shardSprite.SetAlpha(0, 0);
    // Layer depth is minus z. The shard, the emitter and the ghost share one z, so the offsets of
    // 100 either way give them a fixed order.
    shardSprite.SetDepth(100 - shardPosition.z);
    layers.Add(&shardSprite);
    SetUpRipplingGhost(ghost, 0.7f * shardScale, -shardPosition.z - 100);
    layers.Add(&ghost);
}

void VarrokExplode::SetUpItems(std::int32_t index, const Vector3& area, float areaScale)
{
    const LocationLook& look = looks[std::clamp(index, 0, 3)];
    ITexture* chunks = FindTexture("nav.varrokchunks");
    ITexture* cloud = FindTexture("cloud4");
    ITexture* snow = FindTexture("snow");
    items.DestroyAll();
    for (std::int32_t i = 0; i < itemCount; ++i) {
        VarrokExplodeItem& item = *items.Add();
        const ItemKind kind = KindOf(i);
        // Chunks and clouds scatter up to 64 pixels sideways and 150 up or down around the chunk
        // area, measured at its depth. Snow skips the sideways part because its orbit is drawn at
        // random below.
        const float scatterX = kind == ItemKind::snow ? 0 : Uniform() * 128 * areaScale - 64 * areaScale;
        const Vector3 scatter = area + Vector3{scatterX, Uniform() * 300 * areaScale - 150 * areaScale, 0};
        // From here start is the item's orbit axis, not its place: x and z are the shard's, and
        // only the height is the item's own.
        item.start.Set(shardPosition.x, scatter.y, shardPosition.z);
        item.itemState = VarrokExplodeItem::waiting;
        item.clock = 0;
        if (kind == ItemKind::snow) {
            item.orbitRadius = itemScale * (90 + 40 * Uniform());
            item.orbitAngle = 2 * pi * Uniform();
        } else {
            // The orbit radius is the level distance from the shard's axis to the scattered point,
            // so debris begins its whirl from the chunk area instead of close to the shard.
            const Vector2 outward{scatter.x - shardPosition.x, scatter.z - shardPosition.z};
            item.orbitRadius = std::hypot(outward.x, outward.y);
            item.orbitAngle = Vector2::Angle(outward);
        }
        if (kind == ItemKind::chunk) {
            SetGridImage(item, chunks, 96, 96, 8, 5, 2);
            item.SetFrame(ChunkFrame(i));
            item.SetBlend(1, tintedBlend);
            item.SetAlpha(1, 0.5f);
            const float scale = itemScale * (0.5f + 0.2f * Uniform());
            item.SetScale(scale, scale);
            // Drag is the share of speed lost per second in the burst. Chunks get 0 to 4 and fly
            // far, while clouds get 8 to 12 and snow 10 to 14 and soon slow down.
            item.drag = 4 * Uniform();
            item.shrinkRate = 0.1f;
            // Radians per second: chunks turn 0.6 to 1.1 times a second, clouds and snow 0.5 to
            // 0.8 times, all in the same direction.
            item.angularSpeed = -(1.2f * pi + pi * Uniform());
            item.maxAlpha = 0.65f + 0.15f * Uniform();
            item.SetColor(Color::Lerp(look.chunkColours[0], look.chunkColours[1], Uniform()));
            item.SetFlipX(Uniform() < 0.5f);
        } else {
            const bool isCloud = kind == ItemKind::cloud;
            SetWholeImage(item, isCloud ? cloud : snow);
            item.SetBlend(0, isCloud ? tintedBlend : additiveTinted);
            const float scale = itemScale * (0.6f + 0.3f * Uniform());
            item.SetScale(scale, scale);
            item.drag = (isCloud ? 8 : 10) + 4 * Uniform();
            item.shrinkRate = 0.2f;
            item.angularSpeed = -(pi + 0.6f * pi * Uniform());
            item.maxAlpha = 0.4f + 0.2f * Uniform();
            item.SetColor(isCloud ? Color::Lerp(look.chunkColours[0], look.chunkColours[1], Uniform())
                                  : Color::Lerp(0xFFFF8441, 0xFFA488FF, Uniform()));
        }
        item.SetRotation(2 * pi * Uniform());
        // Items stay hidden while waiting; MoveItems raises this alpha towards maxAlpha once they
        // whirl.
        item.SetAlpha(0, 0);
        item.SetPositionV3(&item.start);
        layers.Add(&item);
    }
}

// The parameter s turns pixels at the shard's depth into world units and is used for emission
// areas; particle sizes use shardScale instead.
void VarrokExplode::SetUpShaders(float s)
{
    const Vector3& shard = shardPosition;
    StartCentredGlow(glowShader, "fire7", 1.2f, 1.2f, 0.33f * shardScale, 0.33f * shardScale, 0xFFFF8441, 0xFFA488FF);
    SetEmissionSquare(glowShader, shard, 16 * s);
    SetScreenSpin(glowShader, 0, 2 * pi, -0.15f * pi, 0.15f * pi);
    AddKeys(glowShader, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 3}});
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.75f}, {0.4f, 0.75f}, {1, 0}});

    StartCentredGlow(burstShader, "fire7", 0.3f, 0.3f, 2 * shardScale, 2 * shardScale, 0xFFFF8441, 0xFFA488FF);
    SetEmissionSquare(burstShader, shard, 16 * s);
    // The point lies on the line from the world origin through the shard, a fifth farther out, so
    // particles leaving it head back towards the origin. Speed follows shard.z, which keeps the
    // burst's pace alike at each location's depth.
    burstShader.SetDirectionFromPoint(1.2f * shard.x, 1.2f * shard.y, 1.2f * shard.z, true);
    burstShader.SetSpeed(1.3f * shard.z, 1.8f * shard.z);
    burstShader.SetDrag(0, 1);
    burstShader.SetStartRotation(0, 2 * pi, 0, 2 * pi, 0, 2 * pi);
    burstShader.SetRotationSpeed(0, 0, 0, 0, -pi / 2, pi / 2);
    AddKeys(burstShader, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 4}});
    AddKeys(burstShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.4f, 0.8f}, {1, 0}});

    StartCentredGlow(orbShader, "lightningorb", 0.84f, 0.84f, shardScale, shardScale, 0xFFFF418D, 0xFFFFC065);
    SetEmissionSquare(orbShader, shard, 2 * s);
    orbShader.SetDrag(0, 0.4f);
    orbShader.SetStartRotation(0, 2 * pi, 0, 2 * pi, 0, 2 * pi);
    AddKeys(orbShader, &ParticleShader0::AddSizeKey, {{0, 2}, {1, 3}});
    AddKeys(orbShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.1f}, {0.5f, 0.3f}, {0.6f, 0.1f}, {1, 0}});

    StartCentredGlow(fogShader, "fog", 1.5f, 3, shardScale, 2 * shardScale, 0xFF9081C9, 0xFF678DEF);
    fogShader.SetRectangle(100 * s, 320 * s, true);
    fogShader.SetCenter(shard.x - 50 * s, shard.y - 112 * s, shard.z);
    fogShader.SetDirectionAngle(pi / 2, pi / 2);
    fogShader.SetSpeed(20 * shardScale, 50 * shardScale);
    fogShader.SetOscillationX(300, 525, pi / 2, pi, 0, 2 * pi, 0, 0);
    AddKeys(fogShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.5f}, {0.6f, 0.5f}, {1, 0}});
}

void VarrokExplode::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // The tests below follow the order of the states. A step that hands over leaves the timer at
    // zero or less, so the next step's test fails until a later frame and no two steps run in one
    // update.
    if (state == stateWaiting && GetGameState()->IsEventSet(shardFlag))
        Begin();
    // The range test needs the state constants to stay numbered in playing order. Input is free
    // again once the ghost starts to rise.
    if (state >= stateShowing && state <= stateBurst)
        BlockInput();
    if (state == stateShowing && timer > 0)
        ShowShard();
    if (state == stateShaking && timer > 0)
        Shake(seconds);
    if (state == stateBurst && timer > 0)
        ReturnView();
    if (state == stateRising && timer > 0)
        Rise();
    // Rise may just have stopped the piece, in which case nothing more is moved.
    if (!IsActive())
        return;
    MoveItems(seconds);
    shardSprite.Commit();
    ghost.Update(seconds);
    emitter.Update(seconds);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        if (bolts.elements[i]->IsActive())
            bolts.elements[i]->Update(seconds);
}

// The music and the panel stay off until ReturnView brings both back.
void VarrokExplode::Begin()
{
    timer = 0;
    state = stateShowing;
    PlaySfx("sfx.soulsharddrop", 0);
    FadeMusic(0, 2);
    if (hud)
        hud->SetVisible(false);
}

void VarrokExplode::ShowShard()
{
    // Halfway, at 0.15 s, a is 0.5: the shard's alpha is 0.4 and the glow's 0.5.
    const float a = std::min(timer / showSeconds, 1.0f);
    shardSprite.SetAlpha(0, 0.8f * a);
    emitter.SetGroupAlpha(glowGroup, a);
    if (timer < showSeconds)
        return;
    // The negative start is the hold: Update calls Shake only once the timer has climbed above
    // zero, two seconds later. The burst particles and item clocks below are put off by the same
    // amount, so they start with the shake.
    timer = -holdSeconds;
    state = stateShaking;
    for (std::int32_t i = 0; i < 8; ++i)
        emitter.AddParticle(burstGroup, holdSeconds + 0.03f * static_cast<float>(i) + 0.06f * Uniform());
    for (std::int32_t i = 0; i < items.count; ++i) {
        items[i].itemState = VarrokExplodeItem::whirling;
        items[i].clock = -holdSeconds;
    }
}

void VarrokExplode::Shake(float seconds)
{
    GameState* game = GetGameState();
    // The freed flag also marks the first frame of the shake, when orbs replace the glow as the
    // running source. Anything else that set it after Setup would make this swap be skipped.
    if (!game->IsEventSet(freedFlag)) {
        game->SetEvent(freedFlag, true);
        emitter.RemoveSources(glowGroup);
        const Vector2 orbRate{10, 15};
        const Vector2 noDelay{0, 0};
        emitter.AddSource(orbGroup, &orbRate, &noDelay);
    }
    // f grows evenly over the eight seconds and drives the slow zoom, pan and roll. e is the
    // strength of the jolt: 1 at the start, 0.325 after half a second, and 0.1 from one second on.
    const float f = std::min(timer / shakeSeconds, 1.0f);
    const float e = 0.9f * Squared(1 - std::clamp(timer, 0.0f, 1.0f)) + 0.1f;
    // A copy is used because both camera calls change the point in place, and shardPosition must
    // stay in world units.
    Vector3 onScreen = shardPosition;
    camera.view.InverseTransformPoint(onScreen);
    camera.ProjectToScreen(onScreen);
    const float halfWidth = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    const float halfHeight = static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    // The slow part carries the shard up to 40% of the way to the screen's centre. The jitter is
    // at most 14 pixels, at 9 swings a second across and 11.5 down, so the two axes do not move in
    // step.
    const float panX = 0.4f * f * (halfWidth - onScreen.x) + 14 * e * std::sin(18 * pi * timer);
    const float panY = 0.4f * f * (halfHeight - onScreen.y) + 14 * e * std::cos(23 * pi * timer);
    zoomX = 1 + 0.4f * f + e * (0.1f + 0.03f * std::sin(24 * pi * timer));
    zoomY = 1 + 0.4f * f + e * (0.1f + 0.03f * std::sin(19 * pi * timer));
    // Squaring f holds the tilt back: 3 degrees after four seconds, 12 at the end. Zoom and roll
    // are members because ReturnView eases back from their last values.
    roll = DegToRad(12) * f * f;
    ScreenSway(zoomX, zoomY, roll, panX, panY);
    MakeBolts(seconds);
    if (timer >= shakeSeconds)
        Burst();
}

void VarrokExplode::MakeBolts(float seconds)
{
    // The carry keeps fractions of a bolt between frames, so the rate does not depend on frame
    // length. At 2.5 a second and 60 frames a second, one falls due about every 24 frames. Each
    // time, a new rate between 2 and 9 is drawn.
    boltCarry += seconds * boltRate;
    const auto due = static_cast<std::int32_t>(boltCarry);
    boltCarry -= static_cast<float>(due);
    if (due <= 0)
        return;
    boltRate = 2 + 7 * Uniform();
    for (std::int32_t i = 0; i < due; ++i) {
        Lightning* bolt = bolts.Acquire();
        // With no bolt to be had, the rest of those due are dropped, not carried over.
        if (!bolt)
            return;
        // Bolts end on a ring around the shard's axis, 10 to 40% of boltDrop wide. With a drop of
        // 260 pixels that is 26 to 104 pixels.
        const float reach = (0.1f + 0.3f * Uniform()) * boltDrop;
        const float angle = 2 * pi * Uniform();
        const Vector3 end = shardPosition + Vector3{std::cos(angle) * reach, boltDrop, std::sin(angle) * reach};
        bolt->Build(&shardPosition, &end, 0xFFFF7855, 0xFF7EFAFF, 0.2f, 1, 2, 0.15f, 0, Uniform() < 0.5f);
        bolt->SetWidth(120, 30);
        bolt->SetFlareAlpha(0.7f);
        bolt->SetDepth(-100 - shardPosition.z);
        layers.Add(bolt);
    }
}

void VarrokExplode::Burst()
{
    timer = 0;
    state = stateBurst;
    if (releasedFlag.count > 0)
        GetGameState()->SetEvent(releasedFlag, true);
    shardSprite.SetAlpha(0, 0);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        bolts.elements[i]->Stop();
    // These groups are emptied before the new burst particles are added, or those would be killed
    // too. Fog is left out because Rise still needs it.
    for (std::int32_t group : {glowGroup, burstGroup, orbGroup}) {
        emitter.RemoveSources(group);
        emitter.KillGroup(group);
    }
    for (std::int32_t i = 0; i < 6; ++i)
        emitter.AddParticle(burstGroup, static_cast<float>(i) / 60);
    // Items are pushed away from a point beyond the shard as seen from the world origin, so they
    // fly outwards and back towards that origin. All start at the same speed; their drag then
    // spreads them.
    const Vector3 origin = shardPosition * 1.4f;
    for (std::int32_t i = 0; i < items.count; ++i) {
        VarrokExplodeItem& item = items[i];
        Vector3 position;
        item.GetPosition(&position);
        item.itemState = VarrokExplodeItem::flyingOut;
        item.clock = 0;
        item.velocity = Normalized(position - origin) * 200000.0f;
    }
}

void VarrokExplode::ReturnView()
{
    // At 0.09 s q is 0.25, so a zoom of 1.4 has dropped to 1.1 and a roll of 12 degrees to 3. The
    // call that passes the time limit has q at 0, so the view is exactly level before the state
    // changes.
    const float q = Squared(1 - std::min(timer / returnSeconds, 1.0f));
    ScreenSway((zoomX - 1) * q + 1, (zoomY - 1) * q + 1, q * roll, 0, 0);
    if (timer <= returnSeconds)
        return;
    timer = 0;
    state = stateRising;
    Voices* voices = Voices::Instance();
    const WideString thanks(u"VO_VarrokFree");
    // The throne has one line of its own, while the other places queue two. It is told apart by
    // flag name because Setup does not keep the index.
    if (shardFlag.Equals(u"ThroneVarrokShard")) {
        voices->Queue(thanks, 2, true, 0);
    } else {
        voices->Queue(thanks, 0, true, 0);
        voices->Queue(thanks, 1, true, 2);
    }
    FadeMusic(1, 1);
    if (hud)
        hud->SetVisible(true);
}

// The ghost rises out of the shard's place and fades with the fog.
void VarrokExplode::Rise()
{
    const float f = std::min(timer / riseSeconds, 1.0f);
    // The ghost fades faster than the fog: after three seconds its fade is 0.2, while the fog's
    // alpha is still 0.75.
    const float g = std::clamp(Squared(1 - f), 0.0f, 1.0f);
    ghost.SetFade(0.8f * g);
    ghost.SetSpeedFactor(3 + 32 * f * f);
    ghost.SetSpeed(0.2f + 0.6f * f * f);
    // The position is the picture's corner, so half its scaled size is taken off to centre it. The
    // height offset runs from 48 to -16 times shardScale, and smaller y is higher.
    ghost.SetPosition(shardPosition.x - 128 * ghost.zoom,
                      shardPosition.y - 256 * ghost.zoom + (48 - 64 * f * f) * shardScale, shardPosition.z);
    emitter.SetGroupAlpha(fogGroup, 1 - f * f);
    // Items fade out within five seconds of the burst, so none is still visible when this ends the
    // piece.
    if (timer > riseSeconds)
        Stop();
}

void VarrokExplode::MoveItems(float seconds)
{
    const float n = static_cast<float>(itemCount);
    for (std::int32_t i = 0; i < items.count; ++i) {
        VarrokExplodeItem& item = items[i];
        const float share = static_cast<float>(i) / n;
        item.clock += seconds;
        if (item.itemState == VarrokExplodeItem::whirling && item.clock > 0) {
            // Items get up to speed one after another: the first in 0.02 s, the last in about one
            // second. The 0.02 also keeps the first item's division from being by zero.
            const float k = std::min(item.clock / (share + 0.02f), 1.0f);
            const float e = seconds * k * k;
            // The radius shrinks by shrinkRate a second but not below 64 * 45 = 2880. An item that
            // began closer in is moved out to that limit.
            item.orbitRadius = std::max(item.orbitRadius * (1 - item.shrinkRate * e), 64 * itemScale);
            item.orbitAngle += item.angularSpeed * e;
            // The height offset halves about every second and a half, down to 96 * 45 = 4320, and
            // copysign keeps it on its own side. It is written back through start.y and serves as
            // the height of the swing below, whose phase differs by item.
            const float offset = shardPosition.y - item.start.y;
            const float floor = 96 * itemScale;
            float shrunk = offset;
            if (std::abs(offset) > floor)
                shrunk = offset * (1 - 0.5f * e);
            if (std::abs(shrunk) < floor)
                shrunk = std::copysign(floor, offset);
            item.start.y = shardPosition.y - shrunk;
            item.SetPosition(item.start.x + std::cos(item.orbitAngle) * item.orbitRadius,
                             shardPosition.y + std::sin(2 * pi * share + 0.3f * pi * item.clock) * shrunk,
                             item.start.z + std::sin(item.orbitAngle) * item.orbitRadius);
            item.SetAlpha(0, std::max(std::min(item.clock / 0.1f, 1.0f), 0.0f) * item.maxAlpha);
        } else if (item.itemState == VarrokExplodeItem::flyingOut && item.clock > 0) {
            const float f = std::min(item.clock / (3 + 2 * share), 1.0f);
            const Vector3 slowing = item.velocity * -item.drag;
            Vector3 position;
            item.GetPosition(&position);
            // The upward drift of 100 to 500 a second is added to the step but not to the
            // velocity, so drag never slows it and items keep floating up after the push has died
            // away.
            position = position + (item.velocity + Vector3{0, -100 - 400 * share, 0}) * seconds +
                       slowing * (0.5f * seconds * seconds);
            item.SetPositionV3(&position);
            item.velocity = item.velocity + slowing * seconds;
            item.SetAlpha(0, (1 - f) * item.maxAlpha);
        }
        item.Commit();
        Vector3 position;
        item.GetPosition(&position);
        // Orbiting items pass in front of the shard and behind it, so their depth is renewed after
        // each move.
        item.SetDepth(-position.z);
    }
}

void VarrokExplode::Render()
{
    // Idle covers an encounter already freed as well as one that has finished.
    if (!IsActive())
        return;
    RenderLayersInView(camera, layers);
}
