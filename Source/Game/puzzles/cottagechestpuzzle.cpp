/*
 * Moves six tiles between the cells of a board three wide and two high and turns them by quarters,
 * until tile t lies in cell t with turn 0. Input changes a tile's cell or turn at once; the
 * picture follows over later updates, as UpdateTile calls GlideTile and TurnTile to close the gap.
 * Each Update first takes the board as solved and lets tiles that are out of place deny it. A
 * solved board and Skip both lead to state 2, from which the opening runs on to state 10. Create
 * has to run first.
 */
#include "Game/puzzles/cottagechestpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/pieceoutline.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float cellPitch = 168;
constexpr float boardLeft = 390;
constexpr float boardTop = 260;
// Entry t is the cell where tile t starts, and each cell must occur exactly once. No tile starts
// at home, and the six form a single cycle (0, 2, 5, 4, 1, 3 and back to 0), so at least five
// swaps are needed.
constexpr std::int32_t startCells[CottageChestPuzzle::tileCount] = {2, 3, 5, 0, 1, 4};

constexpr float glidingDepth = 20;
constexpr float arrowAbove = 2;
constexpr float arrowSize = 120;

constexpr float pauseSeconds = 0.5f;
constexpr float openSoundDelay = 0.15f;
constexpr float glideRate = 6;   // of the distance, a second
constexpr float glideCreep = 10; // pixels a second

constexpr std::int32_t lidAct = 0;

} // namespace

CottageChestPuzzle::CottageChestPuzzle() = default;

CottageChestPuzzle::~CottageChestPuzzle() = default;

void CottageChestPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetWholeImage(open, FindTexture("puzzle.open"));
    open.SetAlpha(0, 0);
    open.SetDepth(0);
    layers->Add(&open);

    items.Clear();
    // Emptied first because PushBack would otherwise add six more cells at each Create. Cell 4 is
    // column 1 of row 1, so its corner is 390 + 168 = 558 across and 260 + 168 = 428 down.
    cells.count = 0;
    for (std::int32_t c = 0; c < tileCount; ++c)
        cells.PushBack({boardLeft + cellPitch * static_cast<float>(c % columns),
                        boardTop + cellPitch * static_cast<float>(c / columns)});
    ITexture* tiles = FindTexture("puzzle.tiles");

    for (std::int32_t t = 0; t < tileCount; ++t) {
        CottageChestPuzzleItem& tile = *items.Add();
        tile.cell = startCells[t];
        tile.x = cells[tile.cell].x;
        tile.y = cells[tile.cell].y;
        // One to three quarters and never 0, so no tile starts the right way up.
        tile.turn = static_cast<std::int32_t>(globalRng.NextUInt32() % 3) + 1;
        tile.state = CottageChestPuzzleItem::hidden;
        tile.timer = 0;

        SetGridImage(tile.sprite, tiles, tileSize, tileSize, tileCount, columns, 2);
        tile.sprite.SetFrame(t);
        tile.sprite.SetBlend(1, additiveBlend);
        tile.sprite.SetAnchor(0.5f, 0.5f);
        tile.sprite.SetAlpha(0, 0);
        // Starts at its target angle, which leaves TurnTile nothing to make up when the tile
        // appears.
        tile.sprite.SetRotation(tile.TargetAngle());
        tile.sprite.SetDepth(tileDepth);
        layers->Add(&tile.sprite);

        tile.outline.Setup(&tile.sprite, outlineRadius, outlineColour, additiveTinted);
        tile.outline.SetDepth(tileDepth - 1);
        layers->Add(&tile.outline);

        tile.arrow.Setup();
        tile.arrow.SetDepth(tileDepth + 1);
        layers->Add(&tile.arrow);
    }

    state = 0;
    stateTimer = 0;
    hovered = -1;
    selected = -1;
    busyState = idle;
    solved = 0;
    LoadState(savedByte);
}

void CottageChestPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void CottageChestPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// The fade of state 3 does not count as busy by itself, and busyState is set to idle as that state
// begins.
bool CottageChestPuzzle::IsBusy() { return busyState >= 0 || state >= 4; }

// Nothing sends the tiles home here, so solved goes on telling how the tiles really lie.
void CottageChestPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void CottageChestPuzzle::HandleInput()
{
    const std::int32_t previous = hovered;
    // Cleared before the guard can return; the old value goes on to PointAtTile, which needs it to
    // notice that the pointer has entered a tile.
    hovered = -1;
    if (!PassesInputGuard())
        return;
    if (state == 1)
        TakePointer(previous);
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
    // Comes after the reset above, so pointing at an arrow keeps the puzzle busy even with no
    // button down.
    if (hovered >= arrowHover)
        busyState = hovered;
}

// The first tile that takes the pointer ends the search. Arrows of the tiles after it are not
// reached here; UpdateTile hides them.
void CottageChestPuzzle::TakePointer(std::int32_t previous)
{
    const std::int32_t px = mouse->GetAxis(MouseDevice::axisX);
    const std::int32_t py = mouse->GetAxis(MouseDevice::axisY);
    for (std::int32_t t = 0; t < items.count; ++t) {
        CottageChestPuzzleItem& tile = items[t];
        tile.arrow.SetHighlight(false);
        if (tile.state == CottageChestPuzzleItem::resting && PointAtTile(t, previous, px, py))
            return;
    }
}

// The arrow is tested before the body because it reaches over it: its centre is 88 from the tile's
// centre and it is 120 wide, while half a tile is 85. The other way round, the body would take
// presses meant for the arrow.
bool CottageChestPuzzle::PointAtTile(std::int32_t t, std::int32_t previous, std::int32_t px, std::int32_t py)
{
    CottageChestPuzzleItem& tile = items[t];
    const float x = static_cast<float>(px);
    const float y = static_cast<float>(py);
    if (tile.arrow.IsShown() && tile.arrow.HitTest(x, y)) {
        tile.arrow.SetHighlight(true);
        hovered = t + arrowHover;
        // The left button turns by one quarter, the right button by one quarter the other way.
        const std::int32_t quarters = mouse->WasPressed(MouseDevice::buttonLeft)    ? 1
                                      : mouse->WasPressed(MouseDevice::buttonRight) ? -1
                                                                                    : 0;
        if (quarters != 0) {
            tile.AddTurn(quarters);
            busyState = t + arrowHover;
            selected = -1;
            PlaySfx("sfx.rotate", 0);
        }
        return true;
    }
    // x and y are the tile's top-left corner, unlike the sprite's position, which is its centre.
    // Tiles are square, so quarter turns do not change this area.
    const FRect body{tile.x, tile.y, static_cast<float>(tile.sprite.image.frameWidth),
                     static_cast<float>(tile.sprite.image.frameHeight)};
    if (!body.Contains(x, y))
        return false;
    tile.arrow.Show();
    if (previous != t)
        PlaySfxEx("sfx.select", selectVolume, centrePan, 0);
    hovered = t;
    mouse->SetCursor(interactCursor, 0);
    if (mouse->WasPressed(MouseDevice::buttonLeft))
        ClickTile(t);
    return true;
}

// Only resting tiles get here, so a tile cannot be selected or swapped again before its glide
// ends.
void CottageChestPuzzle::ClickTile(std::int32_t t)
{
    if (selected == t) {
        selected = -1;
        return;
    }
    if (selected < 0) {
        selected = t;
        PlaySfx("sfx.select", 0);
        return;
    }
    CottageChestPuzzleItem& first = items[selected];
    CottageChestPuzzleItem& second = items[t];
    // The cells change hands at once, but x and y stay, and GlideTile covers the distance from
    // there.
    std::swap(first.cell, second.cell);
    for (CottageChestPuzzleItem* tile : {&first, &second}) {
        tile->state = CottageChestPuzzleItem::gliding;
        tile->timer = 0;
    }
    selected = -1;
    PlaySfx("sfx.swap", 0);
}

void CottageChestPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    // The tiles stay hidden in state 0 until the lid's interaction is done, however many updates
    // that takes.
    if (state == 0 && stateTimer > 0 && IsActDone(*this, lidAct)) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
        for (std::int32_t t = 0; t < items.count; ++t) {
            items[t].state = CottageChestPuzzleItem::appearing;
            items[t].timer = 0;
        }
    }
    // Play and Skip meet here, and the state moves on in the same call, so the interaction is
    // completed and saved once.
    if (state == 2) {
        CompleteInteraction(u"Puzzle");
        stateTimer = 0;
        state = 3;
        busyState = idle;
        selected = -1;
        owner->ShowSkipMeter(false);
        SaveState(savedByte);
        PlaySfx("sfx.open", openSoundDelay);
    }
    // The timer was set to 0 just above, so the fade begins with the next update and takes 0.3
    // seconds.
    if (state == 3 && stateTimer > 0) {
        open.SetAlpha(0, std::min(stateTimer / openSeconds, 1.0f));
        if (stateTimer >= openSeconds) {
            stateTimer = 0;
            state = 5;
        }
    }
    if (state == 5 && stateTimer > pauseSeconds) {
        stateTimer = 0;
        state = 10;
    }

    // A starting assumption: UpdateTile and TurnTile only ever clear it, so it must be set before
    // the loop and read after it.
    solved = 1;
    for (std::int32_t t = 0; t < items.count; ++t)
        UpdateTile(t, seconds);
    if (state == 1 && solved) {
        state = 2;
        stateTimer = -1;
    }
    open.Commit();
    background.Commit();
}

void CottageChestPuzzle::UpdateTile(std::int32_t t, float seconds)
{
    CottageChestPuzzleItem& tile = items[t];
    tile.timer += seconds;
    if (tile.cell != t || tile.turn != 0)
        solved = 0;

    // A hovered resting tile is raised. With the pointer on its arrow neither branch runs, so the
    // tile keeps its raised depth and the arrow stays up to be clicked; otherwise both are put
    // back.
    if (hovered == t && tile.state == CottageChestPuzzleItem::resting) {
        tile.sprite.SetDepth(hoveredDepth);
    } else if (hovered != t + arrowHover) {
        tile.sprite.SetDepth(tileDepth);
        tile.arrow.SetHighlight(false);
        tile.arrow.Hide();
    }

    switch (tile.state) {
    case CottageChestPuzzleItem::hidden:
        tile.sprite.SetAlpha(0, 0);
        solved = 0;
        break;
    case CottageChestPuzzleItem::appearing:
        if (tile.timer > 0) {
            tile.sprite.SetAlpha(0, std::min(tile.timer / appearSeconds, 1.0f));
            if (tile.timer >= appearSeconds) {
                tile.state = CottageChestPuzzleItem::resting;
                tile.timer = 0;
            }
        }
        break;
    case CottageChestPuzzleItem::gliding:
        if (tile.timer > 0) {
            // Both cells are already the new ones, so without this the board could count as solved
            // while a tile is still on its way.
            solved = 0;
            GlideTile(tile, seconds);
        }
        break;
    default:
        break;
    }
    TurnTile(tile, seconds);

    tile.sprite.SetAlpha(1, t == selected ? 1 : t == hovered ? 0.3f : 0);
    const float centreX = tile.x + static_cast<float>(tile.sprite.image.frameWidth) / 2;
    const float centreY = tile.y + static_cast<float>(tile.sprite.image.frameHeight) / 2;
    tile.sprite.SetPosition(centreX, centreY, tile.sprite.z);
    tile.sprite.Commit();

    tile.outline.SetAlpha(t == selected ? 1 : 0);
    tile.outline.SetCentre(centreX, centreY);
    tile.outline.sprite.SetRotation(tile.sprite.rotation);
    tile.outline.SetDepth(tile.sprite.GetDepth() - 1);
    tile.outline.Layout();

    const float column = static_cast<float>(tile.cell % columns);
    const float row = static_cast<float>(tile.cell / columns);
    // Column 0 to 2 becomes -1, 0 or 1 and row 0 or 1 becomes -1 or 1, which points away from the
    // middle of the board. Cell 5 gets (88, 88), cell 4 gets (0, 88).
    tile.arrow.Place(arrowReach * (column - 1), arrowReach * (2 * row - 1), arrowSize);
    tile.arrow.SetPivot(centreX, centreY);
    tile.arrow.SetAngle(-2 * tile.sprite.rotation);
    tile.arrow.SetDepth(tile.sprite.GetDepth() + arrowAbove);
    tile.arrow.Update(seconds);
}

void CottageChestPuzzle::GlideTile(CottageChestPuzzleItem& tile, float seconds)
{
    const Vector2& target = cells[tile.cell];
    const float dx = target.x - tile.x;
    const float dy = target.y - tile.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Overrides the depth UpdateTile has just set; the first update after landing sets it back.
    tile.sprite.SetDepth(glidingDepth);
    if (distance > 0) {
        // The share of the remaining way to cover now. From 168 pixels away, 0.01 seconds move the
        // tile (6 * 168 + 10) * 0.01, about 10.2 pixels. The constant part lets the glide end,
        // since a purely proportional one would only come ever closer. The check on distance
        // avoids a division by zero.
        const float step = (glideRate * distance + glideCreep) * seconds / distance;
        tile.x += dx * step;
        tile.y += dy * step;
    }
    // Past the cell's corner (or on it): the tile rests where the step left it.
    if ((target.x - tile.x) * dx + (target.y - tile.y) * dy <= 0) {
        tile.state = CottageChestPuzzleItem::resting;
        tile.timer = 0;
        // Reads the pointer again now that the tile can take it, so a tile landing under a still
        // pointer is hovered at once. This can change hovered and selected in the middle of
        // Update's loop.
        HandleInput();
    }
}

void CottageChestPuzzle::TurnTile(CottageChestPuzzleItem& tile, float seconds)
{
    const float target = tile.TargetAngle();
    float angle = tile.sprite.rotation;
    float d = target - angle;
    // Takes the shorter way round by moving the angle a full turn, which looks the same. From 270
    // degrees to 0 the difference is -270; the angle becomes -90 and the tile turns 90 degrees
    // forward.
    if (std::fabs(d) > pi) {
        angle += twoPi * SignOf(d);
        d = target - angle;
    }
    // Within 10 degrees counts as upright, so the chest can start to open while the last tile is
    // still settling.
    if (std::fabs(d) > uprightTolerance)
        solved = 0;
    if (d != 0) {
        angle += (glideRate * d + turnCreep * SignOf(d)) * seconds;
        // The step has reached or passed the target, so the angle is set to it exactly and does
        // not swing about it. From 90 degrees away, 0.01 seconds turn the tile by (6 * 90 + 20) *
        // 0.01 = 5.6 degrees.
        if ((target - angle) * d <= 0)
            angle = target;
    }
    tile.sprite.SetRotation(angle);
}
