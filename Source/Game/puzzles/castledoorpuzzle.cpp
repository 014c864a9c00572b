/*
 * Runs the gear puzzle from building the mechanism to the opened door. HandleInput moves gears
 * between pegs, and each Update then sets all gears still, lets Drive spread motion from peg 0
 * along the links, and has TurnGears rotate the gears and count those that turn. That count sets
 * the loop volumes and, at twelve, solves the puzzle. A gear's peg and a peg's gear point at each
 * other, and picking, dropping and driving all rely on the two agreeing.
 */
#include "Game/puzzles/castledoorpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/soundsample.h"

#include <cmath>

namespace {

// Links are packed to the left with -1 in unused slots, because Drive stops at the first negative
// one. The gear column of the table names each gear once; only pegs 0, 9 and 10 start with a gear
// that fits.
struct PegRow {
    float x, y;
    std::int32_t expectedSize, expectedKind;
    std::int32_t gear; // placed there at Create
    std::int32_t links[CastleDoorPuzzle::linkSlots];
};

// The links form a tree from peg 0, each listed from both ends.
constexpr PegRow pegTable[CastleDoorPuzzle::gearCount] = {
    {346, 266, 184, 2, 8, {3, -1, -1}},  {395, 424, 108, 0, 0, {2, 4, -1}},  {332, 508, 98, 1, 1, {1, -1, -1}},
    {508, 320, 144, 1, 9, {0, 4, -1}},   {521, 480, 166, 2, 3, {1, 3, 6}},   {651, 263, 122, 2, 4, {6, 7, -1}},
    {656, 397, 144, 0, 5, {4, 5, -1}},   {813, 267, 192, 1, 6, {5, 9, 10}},  {841, 482, 144, 0, 7, {10, 11, -1}},
    {965, 234, 108, 0, 2, {7, -1, -1}},  {945, 379, 144, 2, 10, {7, 8, -1}}, {961, 514, 98, 1, 11, {8, -1, -1}},
};

struct GearRow {
    std::int32_t size, kind;
};

constexpr GearRow gearTable[CastleDoorPuzzle::gearCount] = {
    {144, 0}, {144, 0}, {108, 0}, {108, 0}, {192, 1}, {144, 1},
    {98, 1},  {98, 1},  {184, 2}, {166, 2}, {144, 2}, {122, 2},
};

constexpr std::int32_t drivingPeg = 0;
constexpr std::int32_t gearFrameSize = 256;
constexpr float gearDepth = 5;
constexpr float jerkPeriod = 1;
constexpr float jerkSeconds = 0.3f;
constexpr float contactGap = 16;

const Vector3 restDirection{1, 0, 0};
const Vector3 sparkNormal{0, 0, -1};

// The walls of the door opening that the sparks bounce off.
struct Wall {
    // A point on the wall and the unit normal that points into the opening.
    float x, y, nx, ny;
};
constexpr float diagonal = 0.70710678f;
constexpr Wall walls[] = {
    {320, 164, 0, 1},           {320, 578, 0, -1},           {270, 196, diagonal, diagonal},
    {210, 374, 1, 0},           {270, 546, diagonal, -diagonal}, {1018, 196, -diagonal, diagonal},
    {1078, 374, -1, 0},         {1018, 546, -diagonal, -diagonal},
};

SoundSample* FindLoop(std::int32_t i)
{
    NarrowString name;
    name.Format("sfx.gear%d", i);
    return dynamic_cast<SoundSample*>(ResourceLoader::Instance()->Find(name.data));
}

} // namespace

CastleDoorPuzzle::~CastleDoorPuzzle() { StopGearLoops(); }

void CastleDoorPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetWholeImage(foreground, FindTexture("puzzle.foreground"));
    foreground.SetDepth(foregroundDepth);
    layers->Add(&foreground);
    BuildMechanism();
    StartGearLoops();

    stateTimer = sparkTimer = jerkTimer = 0;
    state = 0;
    hoveredGear = heldGear = -1;
    busyState = idle;
    solvedByPlay = false;
    LoadState(savedBlock);
}

void CastleDoorPuzzle::BuildMechanism()
{
    pegs.Clear();
    for (const PegRow& row : pegTable)
        *pegs.Add() = CastleDoorPeg{row.x, row.y, -1, row.expectedSize, row.expectedKind};

    gears.Clear();
    for (std::int32_t i = 0; i < gearCount; ++i) {
        CastleDoorPuzzleItem& gear = *gears.Add();
        NarrowString image;
        image.Format("puzzle.gears%d", gearTable[i].kind + 1);
        SetGridImage(gear.sprite, FindTexture(image.data), gearFrameSize, gearFrameSize, 4, 2, 2);
        // Each kind has four consecutive rows in gearTable, so this runs from 0 to 3 within the
        // kind's own picture: gear 6 is of kind 1 and shows frame 2 of puzzle.gears2.
        gear.sprite.SetFrame(i % 4);
        gear.sprite.SetAnchor(0.5f, 0.5f);
        gear.sprite.SetDepth(gearDepth);
        layers->Add(&gear.sprite);
        gear.size = gearTable[i].size;
        gear.kind = gearTable[i].kind;
        gear.angle = twoPi * globalRng.NextFloat();
        gear.turnState = CastleDoorPuzzleItem::still;
    }
    for (std::int32_t p = 0; p < gearCount; ++p) {
        CastleDoorPuzzleItem& gear = gears[pegTable[p].gear];
        pegs[p].gear = pegTable[p].gear;
        gear.peg = p;
        gear.x = pegs[p].x;
        gear.y = pegs[p].y;
    }
    gears[pegTable[drivingPeg].gear].turnState = CastleDoorPuzzleItem::turning;

    sparks.Clear();
    const Vector3 origin{0, 0, sparkZ};
    for (std::int32_t i = 0; i < 24; ++i) {
        Sparks& effect = *sparks.Add();
        effect.Start(&origin, &restDirection, &sparkNormal, twoPi, pi / 10);
        effect.SetDepth(sparkDepth);
        layers->Add(&effect);
    }
}

void CastleDoorPuzzle::StartGearLoops()
{
    SoundSystem& sound = *SoundSystem::Instance();
    for (std::int32_t i = 0; i < loopCount; ++i) {
        const int channel = sound.AllocChannel(soundGroupEffects);
        loopChannels[static_cast<std::size_t>(i)] = channel;
        if (channel == -1)
            continue;
        sound.SetChannelSample(channel, FindLoop(i));
        sound.SetChannelRepeat(channel, 0, 0);
        // Silent before Play, so that a loop is heard only once SetLoopVolumes raises it.
        sound.SetChannelVolume(channel, 0, 0);
        sound.Play(channel, 0, -1);
    }
}

void CastleDoorPuzzle::StopGearLoops()
{
    SoundSystem* sound = SoundSystem::Instance();
    for (std::int32_t& channel : loopChannels) {
        if (channel != -1 && sound)
            sound->StopChannel(channel);
        channel = -1;
    }
}

void CastleDoorPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void CastleDoorPuzzle::Stop()
{
    IPuzzle::Stop();
    StopGearLoops();
    stateTimer = 0;
    state = -1;
}

void CastleDoorPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

// Picking and dropping can run in the same call. The press that picks a gear also sets
// hoveredGear, and DropGear takes that as the sign not to use the same press as a drop. The next
// call clears it, so later presses and releases count.
void CastleDoorPuzzle::HandleInput()
{
    hoveredGear = -1;
    if (!PassesInputGuard())
        return;
    const auto px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    if (state == 1 && heldGear < 0)
        PickGear(px, py);
    mouse->ClearUnsetCursor();
    if (heldGear >= 0)
        DropGear(px, py);
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

void CastleDoorPuzzle::PickGear(float x, float y)
{
    for (std::int32_t i = 0; i < gears.count; ++i) {
        const CastleDoorPuzzleItem& gear = gears[i];
        // The driving gear cannot be picked, which keeps peg 0 filled for Drive. Where gears
        // overlap, the lowest index wins.
        if (gear.peg != drivingPeg && std::hypot(x - gear.x, y - gear.y) < gear.size / 2.0f) {
            hoveredGear = i;
            break;
        }
    }
    if (hoveredGear < 0 || !mouse->WasPressed(MouseDevice::buttonLeft))
        return;
    heldGear = busyState = hoveredGear;
    // While no gear is in hand each gear has a peg, so this index is valid. From here on exactly
    // one peg is empty, until the gear in hand is put on it.
    pegs[gears[heldGear].peg].gear = -1;
    PlaySfx("sfx.pickup", 0);
}

// Serves both dragging, where the release drops the gear, and clicking, where a release away from
// other pegs leaves it in hand and the next press drops it. A drop on a filled peg is a swap: the
// gear that sat there becomes the held one.
void CastleDoorPuzzle::DropGear(float x, float y)
{
    CastleDoorPuzzleItem* gear = &gears[heldGear];
    gear->x = x;
    gear->y = y;
    const bool released = mouse->WasReleased(MouseDevice::buttonLeft);
    if (hoveredGear < 0 && (released || mouse->WasPressed(MouseDevice::buttonLeft))) {
        for (std::int32_t p = drivingPeg + 1; p < pegs.count; ++p) {
            CastleDoorPeg& peg = pegs[p];
            if (p == gear->peg || std::hypot(x - peg.x, y - peg.y) >= dropRadius)
                continue;
            gear->peg = p;
            gear->x = peg.x;
            gear->y = peg.y;
            const std::int32_t displaced = peg.gear;
            peg.gear = heldGear;
            // The displaced gear keeps its peg number until the button is let go. After a drop by
            // press, the release that follows therefore skips this peg instead of putting the
            // displaced gear straight back.
            heldGear = displaced;
            if (displaced >= 0)
                PlaySfx("sfx.drop", 0);
            break;
        }
    }
    // Let go away from every peg, the gear stays in hand and may go back anywhere.
    if (heldGear >= 0 && released)
        gears[heldGear].peg = -1;
}

// Walks the links away from the driving peg, one call for each filled peg it reaches. Only a
// turning driver moves the next gear, so all gears behind a jerking one stay still, and an empty
// peg cuts off its whole branch. The peg passed in must hold a gear. Skipping the peg it came from
// ends the recursion, as the links form no loop.
std::int32_t CastleDoorPuzzle::Drive(std::int32_t peg, std::int32_t driving)
{
    const CastleDoorPeg& here = pegs[peg];
    CastleDoorPuzzleItem& gear = gears[here.gear];
    if (driving < 0) {
        gear.turnState = CastleDoorPuzzleItem::turning;
        gear.speedRatio = 1;
    } else {
        const CastleDoorPuzzleItem& driver = gears[pegs[driving].gear];
        if (driver.turnState == CastleDoorPuzzleItem::turning)
            gear.turnState = gear.size == here.expectedSize && gear.kind == here.expectedKind
                                 ? CastleDoorPuzzleItem::turning
                                 : CastleDoorPuzzleItem::jerking;
        else
            gear.turnState = CastleDoorPuzzleItem::still;
        // Meshed rims move equally fast in opposite senses: a driver of size 184 at ratio 1 turns
        // a gear of 144 at -1.28, and that one turns a gear of 166 at 1.11.
        gear.speedRatio = -(static_cast<float>(driver.size) / static_cast<float>(gear.size)) * driver.speedRatio;
    }
    for (const std::int32_t link : pegTable[peg].links) {
        if (link < 0)
            break;
        if (link != driving && pegs[link].gear >= 0)
            Drive(link, peg);
    }
    return gear.turnState;
}

void CastleDoorPuzzle::Update(float seconds)
{
    IPuzzle::Update(seconds);
    if (!IsActive())
        return;
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0) {
        state = 1;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
    }
    // State 2 comes from Skip or from the count further down, so completion runs once, in a
    // following update. stateTimer is not cleared here, so the opening time counts from the moment
    // of the solution.
    if (state == 2 && stateTimer > 0) {
        state = 3;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.opendoor", 0);
    }
    if (state == 3 && stateTimer > openingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    // Drive reaches only filled pegs joined to peg 0, so the gear in hand and the gears behind a
    // gap would otherwise keep their last turn state.
    for (std::int32_t i = 0; i < gears.count; ++i)
        gears[i].turnState = CastleDoorPuzzleItem::still;
    Drive(drivingPeg, -1);
    jerkTimer += seconds;
    if (jerkTimer > jerkPeriod)
        jerkTimer = -jerkSeconds * globalRng.NextFloat();
    const std::int32_t turning = TurnGears(seconds);
    if (state == 1 && turning == gearCount) {
        state = 2;
        stateTimer = 0;
        solvedByPlay = true;
    }
    SetLoopVolumes(turning);

    sparkTimer -= seconds;
    if (sparkTimer < 0) {
        sparkTimer = 1.2f + 2.8f * globalRng.NextFloat();
        ThrowSparks();
    }
    for (std::int32_t i = 0; i < sparks.count; ++i)
        sparks[i].Update(seconds);
    foreground.Commit();
    background.Commit();
}

std::int32_t CastleDoorPuzzle::TurnGears(float seconds)
{
    // Jerking gears run at full rate while jerkTimer is zero or less, at 0.0625 of it at 0.15
    // seconds, and stand from 0.3 on. Once past 1 the timer jumps back to a random value between
    // -0.3 and 0, which varies the length of the next jerk.
    const float slowing = std::pow(1 - Clamped01(jerkTimer / jerkSeconds), 4.0f);
    std::int32_t turning = 0;
    for (std::int32_t i = 0; i < gears.count; ++i) {
        CastleDoorPuzzleItem& gear = gears[i];
        const bool held = i == heldGear;
        if (gear.peg >= 0 && !held) {
            if (gear.turnState == CastleDoorPuzzleItem::turning) {
                gear.angle += gear.speedRatio * drivingGearRate * seconds;
                ++turning;
            } else if (gear.turnState == CastleDoorPuzzleItem::jerking) {
                gear.angle += slowing * drivingGearRate * gear.speedRatio * seconds;
            }
        }
        gear.sprite.SetPosition(gear.x, gear.y, 0);
        gear.sprite.SetRotation(gear.angle);
        // Smaller gears lie in front: size 98 gets depth 4.62 and size 192 gets 4.25. The held
        // gear goes in front of the door frame as well.
        gear.sprite.SetDepth(held ? heldDepth : gearDepth - static_cast<float>(gear.size) / gearFrameSize);
        gear.sprite.Commit();
    }
    return turning;
}

void CastleDoorPuzzle::SetLoopVolumes(std::int32_t turning)
{
    SoundSystem& sound = *SoundSystem::Instance();
    for (std::int32_t i = 0; i < loopCount; ++i) {
        const int channel = loopChannels[static_cast<std::size_t>(i)];
        // Each loop stands for three gears. With five turning, 4 * 5 / 12 is 1.67, so loop 0 plays
        // at full volume, loop 1 at 0.67 and the other two stay silent.
        if (channel != -1)
            sound.SetChannelVolume(channel, Clamped01(4.0f * static_cast<float>(turning) / gearCount - static_cast<float>(i)), 0);
    }
}

// Collects the contacts anew and throws from a random one. It has to follow TurnGears, which sets
// the sprite depths read here. Without a contact, or while each effect still has live sparks,
// nothing is thrown.
void CastleDoorPuzzle::ThrowSparks()
{
    contacts.Clear();
    for (std::int32_t i = 0; i < gears.count; ++i) {
        for (std::int32_t j = i + 1; j < gears.count; ++j) {
            const CastleDoorPuzzleItem& a = gears[i];
            const CastleDoorPuzzleItem& b = gears[j];
            if (a.peg < 0 || b.peg < 0 || i == heldGear || j == heldGear)
                continue;
            const bool aStill = a.turnState == CastleDoorPuzzleItem::still;
            const bool bStill = b.turnState == CastleDoorPuzzleItem::still;
            if ((aStill && bStill) || (aStill && b.turnState == CastleDoorPuzzleItem::jerking) ||
                (bStill && a.turnState == CastleDoorPuzzleItem::jerking))
                continue;
            const float distance = std::hypot(b.x - a.x, b.y - a.y);
            // Rims may be up to 8 pixels apart: sizes 184 and 144 touch below a distance of 172,
            // and pegs 0 and 3 lie 170.8 apart.
            if (distance >= static_cast<float>(a.size + b.size + contactGap) / 2)
                continue;
            // The contact belongs to the smaller gear, the one in front, and its sparks go 0.1
            // behind it. For sizes 144 and 184 that is depth 4.34, between the gears at 4.44 and
            // 4.28.
            CastleDoorPuzzleItem& on = a.size < b.size ? gears[i] : gears[j];
            const CastleDoorPuzzleItem& other = a.size < b.size ? b : a;
            const Vector3 towards = Normalized(Vector3{other.x - on.x, other.y - on.y, 0}) * (on.size / 2.0f);
            *contacts.Add() = GearContact{on.x, on.y, towards.x, towards.y, on.speedRatio, on.sprite.GetDepth() - 0.1f};
        }
    }
    if (contacts.count == 0)
        return;
    const GearContact& contact = contacts[static_cast<std::int32_t>(globalRng.NextUInt32() % static_cast<std::uint32_t>(contacts.count))];
    Sparks* free = nullptr;
    for (std::int32_t i = 0; i < sparks.count && !free; ++i)
        if (sparks[i].GetLiveCount() == 0)
            free = &sparks[i];
    if (!free)
        return;
    // The offset to the rim is turned by a quarter, and the sense flips it with the gear's
    // rotation: offset (72, 0) gives direction (0, -1) for a positive ratio and (0, 1) for a
    // negative one.
    const float sense = contact.speedRatio >= 0 ? 1.0f : -1.0f;
    const Vector3 origin{contact.x + contact.offsetX, contact.y + contact.offsetY, sparkZ};
    const Vector3 tangent = Normalized(Vector3{contact.offsetY, -contact.offsetX, 0} * sense);
    free->Start(&origin, &tangent, &sparkNormal, sparkSpread, sparkTwist);
    for (const Wall& wall : walls) {
        const Vector3 point{wall.x, wall.y, sparkZ};
        const Vector3 normal{wall.nx, wall.ny, 0};
        free->AddEmitPoint(&point, &normal);
    }
    const float d = 0.2f + 0.3f * globalRng.NextFloat();
    const float count[2] = {20, 30};
    const float spacing[2] = {d, 1.2f * d};
    const float life[2] = {2.5f, 4};
    const float speed[2] = {300, 800};
    free->Emit(count, spacing, life, speed);
    free->SetDepth(contact.depth);
    NarrowString grind;
    grind.Format("sfx.grind%u", globalRng.NextUInt32() & 3);
    PlaySfx(grind.data, 0);
}
