/*
 * Lays twenty stones out on two rings of sockets and lets the mouse swap them until each lies on
 * one spoke with its partner. Create builds the sockets, then the stones, then reads the save.
 * HandleInput finds the hovered stone, and ClickStone only sets states and targets; Update
 * advances the puzzle's state and hands each stone to UpdateStone, which moves it and reports when
 * it has settled. A stone's socket stays the old one until Glide ends. Solving and Skip both lead
 * into state 3, whose single pass completes the interaction and saves.
 */
#include "Game/puzzles/fountainpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/pieceoutline.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float emptyX = 443;
constexpr float emptyY = 63;
constexpr float outerRadius = 220;
constexpr float innerRadius = 158;
constexpr std::int32_t tileColumns = 5;
constexpr std::int32_t tileRows = 4;
constexpr std::int32_t missingStones[] = {11, 16, 17};
constexpr std::int32_t pairs[][2] = {{0, 4},  {1, 17}, {2, 18},  {3, 19},  {5, 6},
                                     {7, 8},  {9, 10}, {11, 12}, {13, 14}, {15, 16}};

constexpr float stoneAnchorY = 0.53125f;

constexpr float firstGlidingDepth = 30;
constexpr float glidingDepthStep = 10;
constexpr float outlineDepth = 4;

constexpr float hitRadius = 32;
constexpr float sinkSeconds = 2;
constexpr float sinkDepth = 0.08f;
constexpr float rumbleSeconds = 5;
constexpr float matchRepeatSeconds = 0.2f;

constexpr std::int32_t stonesAct = 0;

bool IsMissing(std::int32_t stone) { return std::ranges::find(missingStones, stone) != std::end(missingStones); }

// Even stones start in the socket of their own number and odd ones in 20 minus it, so 1 starts in
// 19 and 19 in 1. No two stones share a socket, and no pair starts ten sockets apart, so nothing
// is matched at the outset.
std::int32_t StartSocket(std::int32_t stone)
{
    return stone % 2 == 0 ? stone : FountainPuzzle::stoneCount - stone;
}

} // namespace

FountainPuzzle::FountainPuzzle() = default;

FountainPuzzle::~FountainPuzzle() = default;

// Looks on both sides of each pair. Every stone from 0 to 19 stands in exactly one pair, so
// IsMatched can use the result as an index.
std::int32_t FountainPuzzle::PartnerOf(std::int32_t stone)
{
    for (const auto& pair : pairs) {
        if (pair[0] == stone)
            return pair[1];
        if (pair[1] == stone)
            return pair[0];
    }
    return -1;
}

Vector2 FountainPuzzle::GetSocketPosition(std::int32_t socket) const
{
    const FountainSocket& place = sockets[socket];
    return {centre.x + place.radius * std::cos(place.angle), centre.y - place.radius * std::sin(place.angle)};
}

// Sockets 0 to 9 are the outer ring and 10 to 19 the inner one in the same order, so a difference
// of ten means one spoke: 3 and 13 match, 3 and 14 do not. A gliding partner is refused because
// its socket is still the one it is leaving. A partner already matched is accepted, or the second
// stone of a pair could not follow the first.
bool FountainPuzzle::IsMatched(std::int32_t stone) const
{
    const FountainPuzzleItem& self = stones[stone];
    const FountainPuzzleItem& partner = stones[PartnerOf(stone)];
    return self.state == FountainPuzzleItem::resting && partner.state != FountainPuzzleItem::gliding &&
           std::abs(partner.socket - self.socket) == ringSize;
}

void FountainPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetWholeImage(empty, FindTexture("puzzle.empty"));
    empty.SetPosition(emptyX, emptyY, 0);
    empty.SetAlpha(0, 1);
    empty.SetDepth(emptyDepth);
    layers->Add(&empty);
    centre = {emptyX + static_cast<float>(empty.image.frameWidth) / 2,
              emptyY + static_cast<float>(empty.image.frameHeight) / 2};

    stones.Clear();
    sockets.count = 0;
    // Each ring starts at the top and steps 36 degrees clockwise. Both rings must be in before the
    // stones, because AddStone reads these sockets for its start positions.
    for (const float radius : {outerRadius, innerRadius})
        for (std::int32_t k = 0; k < ringSize; ++k)
            sockets.PushBack({pi / 2 - static_cast<float>(k) * pi / 5, radius});
    ImageInfo tiles;
    tiles.Set(FindTexture("puzzle.tiles"), 0, 0, tileSize, tileSize, stoneCount, tileColumns, tileRows);
    for (std::int32_t i = 0; i < stoneCount; ++i)
        AddStone(i, tiles);

    state = 0;
    stateTimer = 0;
    rumbleTimer = 0;
    hovered = -1;
    selected = -1;
    busyState = idle;
    solvedByPlay = 0;
    LoadState();
}

void FountainPuzzle::AddStone(std::int32_t i, const ImageInfo& tiles)
{
    FountainPuzzleItem& stone = *stones.Add();
    stone.socket = StartSocket(i);
    stone.target = stone.socket;
    stone.angle = sockets[stone.socket].angle;
    const Vector2 at = GetSocketPosition(stone.socket);
    stone.x = at.x;
    stone.y = at.y;
    const bool missing = IsMissing(i);
    stone.state = missing ? FountainPuzzleItem::hidden : FountainPuzzleItem::appearing;
    stone.timer = 0;
    const float alpha = missing ? 0.0f : 1.0f;

    stone.tile.SetImageInfo(&tiles);
    stone.tile.SetFrame(i);
    stone.tile.SetBlend(1, additiveBlend);
    stone.tile.SetAnchor(0.5f, 0.5f);
    stone.tile.SetScale(1, 1);
    stone.tile.SetAlpha(0, alpha);
    stone.tile.SetDepth(restingDepth);
    layers->Add(&stone.tile);

    SetWholeImage(stone.body, FindTexture("puzzle.stone"));
    stone.body.SetAnchor(0.5f, stoneAnchorY);
    stone.body.SetAlpha(0, alpha);
    layers->Add(&stone.body);

    SetWholeImage(stone.shadow, FindTexture("puzzle.shadow"));
    stone.shadow.SetAnchor(0.5f, stoneAnchorY);
    stone.shadow.SetAlpha(0, 0);
    layers->Add(&stone.shadow);

    stone.outline.Setup(&stone.body, outlineRadius, outlineColour, additiveTinted);
    stone.outline.SetDepth(outlineDepth);
    layers->Add(&stone.outline);
}

// Once the act is done the hidden stones get full alpha at once, so a return to the puzzle shows
// them without the fade. The state stays 0 here; the first Update with time passed moves it on to
// 1.
void FountainPuzzle::LoadState()
{
    IPuzzle::LoadState(savedByte);
    if (!IsActDone(*this, stonesAct))
        return;
    for (std::int32_t i = 0; i < stones.count; ++i) {
        stones[i].state = FountainPuzzleItem::appearing;
        stones[i].tile.SetAlpha(0, 1);
    }
}

void FountainPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void FountainPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// Takes the same way out as solving by hand, through state 3, but leaves solvedByPlay at 0 and the
// stones where they are.
void FountainPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 3;
    stateTimer = 0;
    rumbleTimer = 0;
}

void FountainPuzzle::HandleInput()
{
    // The last hovered stone is kept so that the sound plays when the mouse comes onto a different
    // one, not in every frame spent over it.
    const std::int32_t previous = hovered;
    hovered = -1;
    if (!PassesInputGuard())
        return;
    if (state == 1) {
        const float px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
        const float py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
        for (std::int32_t i = 0; i < stones.count; ++i) {
            if (stones[i].state != FountainPuzzleItem::resting)
                continue;
            const Vector2 at = GetSocketPosition(stones[i].socket);
            if (std::hypot(px - at.x, py - at.y) >= hitRadius)
                continue;
            if (i != previous)
                PlaySfxEx("sfx.select", selectVolume, centrePan, 0);
            hovered = i;
            mouse->SetCursor(interactCursor, 0);
            if (mouse->WasPressed(MouseDevice::buttonLeft))
                ClickStone(i);
            break;
        }
    }
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

// A click selects a stone, a second on the same stone lets go, and one on another starts the swap.
// Each stone takes the other's socket as its target while keeping its own: with stones in 2 and 7,
// the targets become 7 and 2.
void FountainPuzzle::ClickStone(std::int32_t i)
{
    if (selected >= 0 && selected != i && stones[selected].state == FountainPuzzleItem::resting) {
        FountainPuzzleItem& first = stones[selected];
        FountainPuzzleItem& second = stones[i];
        first.target = second.socket;
        second.target = first.socket;
        for (FountainPuzzleItem* stone : {&first, &second}) {
            stone->state = FountainPuzzleItem::gliding;
            stone->timer = 0;
        }
        selected = -1;
        PlaySfx("sfx.swap", 0);
    } else if (selected == i) {
        selected = -1;
    } else {
        selected = i;
        PlaySfx("sfx.select", 0);
    }
}

void FountainPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0 && IsActDone(*this, stonesAct)) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
        for (std::int32_t i = 0; i < stones.count; ++i)
            stones[i].state = FountainPuzzleItem::appearing;
    }
    if (state == 1)
        empty.SetAlpha(0, Clamped01(empty.GetAlpha(0) - seconds / fadeSeconds));
    // State 3 lasts a single pass, so completing, saving and the sound happen once. A solve by
    // hand sets it further down, after this test, and so gets here one frame later.
    if (state == 3) {
        state = 5;
        CompleteInteraction(u"Puzzle");
        owner->ShowSkipMeter(false);
        SaveState(savedByte);
        PlaySfx("sfx.puzzle.rumble", 0);
    }
    if (state == 5 && stateTimer > closingSeconds) {
        stateTimer = 0;
        state = 10;
    }

    // Gliding stones get depths 30, 40 and so on. A stone's parts span from two below its tile to
    // one above, so steps of ten keep crossing stones from interleaving.
    float glidingDepth = firstGlidingDepth;
    std::int32_t settled = 0;
    for (std::int32_t i = 0; i < stones.count; ++i)
        settled += UpdateStone(i, seconds, glidingDepth) ? 1 : 0;
    // A stone counts as settled only after two seconds in the matched state, so all twenty must
    // have sunk fully before the puzzle is solved.
    if (state == 1 && settled == stoneCount) {
        solvedByPlay = 1;
        stateTimer = 0;
        state = 3;
        rumbleTimer = 0;
    }
    // State 10 comes after 1.5 seconds but the shaking takes 5 to die away, so the calls go on
    // past the end and bring the screen transform back to rest.
    if (state >= 3)
        Rumble(seconds);
    empty.Commit();
    background.Commit();
}

bool FountainPuzzle::UpdateStone(std::int32_t i, float seconds, float& glidingDepth)
{
    FountainPuzzleItem& stone = stones[i];
    stone.timer += seconds;
    bool settled = false;
    switch (stone.state) {
    case FountainPuzzleItem::hidden:
        stone.tile.SetAlpha(0, 0);
        break;
    case FountainPuzzleItem::appearing:
        if (stone.timer > 0) {
            stone.tile.SetAlpha(0, stone.tile.GetAlpha(0) + seconds / fadeSeconds);
            if (stone.tile.GetAlpha(0) >= 1) {
                stone.state = FountainPuzzleItem::resting;
                stone.timer = 0;
            }
        }
        break;
    case FountainPuzzleItem::resting:
        if (stone.timer > 0) {
            stone.angle = sockets[stone.socket].angle;
            stone.tile.SetDepth(i == hovered    ? hoveredDepth
                                : i == selected ? selectedDepth
                                                : restingDepth);
            if (IsMatched(i)) {
                stone.state = FountainPuzzleItem::matched;
                stone.timer = 0;
                if (selected == i)
                    selected = -1;
                if (CountPlayingSample("sfx.match", matchRepeatSeconds) == 0)
                    PlaySfx("sfx.match", 0);
            }
        }
        break;
    case FountainPuzzleItem::gliding:
        if (stone.timer > 0) {
            Glide(stone);
            stone.tile.SetDepth(glidingDepth);
            glidingDepth += glidingDepthStep;
        }
        break;
    case FountainPuzzleItem::matched:
        if (stone.timer > 0) {
            const float g = std::min(stone.timer / sinkSeconds, 1.0f);
            stone.shadow.SetAlpha(0, g);
            stone.tile.SetScale(1 - sinkDepth * g, 1 - sinkDepth * g);
            settled = stone.timer >= sinkSeconds;
        }
        break;
    default:
        break;
    }

    const float glow = i == selected ? selectedGlow : i == hovered ? hoveredGlow : 0;
    const float rotation = stone.angle - pi / 2;
    const float depth = stone.tile.GetDepth();
    stone.tile.SetAlpha(1, glow);
    stone.tile.SetPosition(stone.x, stone.y, 0);
    stone.tile.SetRotation(rotation);
    stone.tile.Commit();
    for (Sprite* part : {&stone.body, &stone.shadow}) {
        part->SetPosition(stone.x, stone.y, 0);
        part->SetRotation(rotation);
        part->SetScale(stone.tile.scaleX, stone.tile.scaleY);
    }
    stone.body.SetAlpha(0, stone.tile.GetAlpha(0));
    stone.body.SetAlpha(1, glow);
    stone.body.SetDepth(depth - 1);
    stone.body.Commit();
    stone.shadow.SetDepth(depth + 1);
    stone.shadow.Commit();
    stone.outline.SetAlpha(stone.state == FountainPuzzleItem::matched ? 0 : glow);
    stone.outline.SetCentre(stone.x, stone.y);
    stone.outline.sprite.SetRotation(rotation);
    stone.outline.SetDepth(depth - 2);
    stone.outline.Layout();
    return settled;
}

void FountainPuzzle::Glide(FountainPuzzleItem& stone)
{
    const Vector2 from = GetSocketPosition(stone.socket);
    const Vector2 to = GetSocketPosition(stone.target);
    const Vector2 v{from.x - to.x, from.y - to.y};
    const float length = std::hypot(v.x, v.y);
    const Vector2 u = length > 0 ? Vector2{v.x / length, v.y / length} : Vector2{0, 0};
    const float f = std::min(stone.timer / glideSeconds, 1.0f);
    const float left = 1 - f;
    // The arm from the target swings through a quarter turn as the stone closes in.
    Vector2 arm = u;
    Rotate2D(-pi / 2 * (1 - left * left), arm.x, arm.y);
    stone.x = to.x + arm.x * length * left * left;
    stone.y = to.y + arm.y * length * left * left;

    float a = sockets[stone.socket].angle;
    const float b = sockets[stone.target].angle;
    float d = b - a;
    // Takes the short way round. From socket 0 at 90 degrees to socket 9 at -234 the difference is
    // -324; moving a back a full turn to -270 leaves a turn of 36.
    if (std::fabs(d) > pi) {
        a += twoPi * SignOf(d);
        d = b - a;
    }
    stone.angle = a + d * (1 - left * left * left);
    // Only now does the stone own its new socket; from here on it can be matched or clicked again.
    if (stone.timer >= glideSeconds) {
        stone.timer = 0;
        stone.state = FountainPuzzleItem::resting;
        stone.socket = stone.target;
    }
}

void FountainPuzzle::Rumble(float seconds)
{
    rumbleTimer += seconds;
    const float s = rumbleTimer;
    const float left = 1 - std::min(s / rumbleSeconds, 1.0f);
    // Shake and zoom fall with the square of the time left: after 2.5 seconds the shake is down
    // from 3 to 0.75. Half of the zoom's growth is taken off the offsets below, so the picture
    // swells about its middle.
    const float g = 3 * left * left;
    const float k = 0.005f * left * left;
    const float zoomX = (1 - std::cos(20 * pi * s)) * k;
    const float zoomY = (1 - std::cos(23 * pi * s)) * k;
    const float offsetX = std::sin(27 * pi * s) * g - static_cast<float>(GameProcess::GetDisplayWidth()) * zoomX * 0.5f;
    const float offsetY = std::cos(33 * pi * s) * g - static_cast<float>(GameProcess::GetDisplayHeight()) * zoomY * 0.5f;
    ShaderManager::Instance()->SetScreenTransform(offsetX, offsetY, 1 + zoomX, 1 + zoomY);
}
