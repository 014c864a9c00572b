/*
 * Runs a swapping game on a grid of four by four tiles. HandleInput finds the tile under the
 * pointer and hands a press to ClickTile, which marks a tile or exchanges the kinds of two. The
 * next Update tests the grid, moves the state through playing and closing to done, and then lets
 * UpdateTile bring each sprite in line with its tile. A move changes kinds only, so position and
 * scale stay with the tile's index. Create has to run first, because it fills both pools and sets
 * the state to 0.
 */
#include "Game/puzzles/cellarpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/stringvar.h"

#include <cmath>

namespace {

struct TileRow {
    float x, y;
    std::int32_t kind;
};

// Tiles run left to right and then down, so index / side is the row and index % side the column.
// Each kind from 0 to 3 occurs four times, and swaps keep it so; with another mix no arrangement
// could pass IsGridSolved.
constexpr TileRow tileTable[CellarPuzzle::tileCount] = {
    {470, 153, 3}, {583, 153, 0}, {701, 151, 3}, {817, 155, 1}, {451, 235, 1}, {573, 238, 2},
    {706, 237, 0}, {836, 235, 2}, {433, 319, 0}, {570, 322, 1}, {714, 320, 3}, {851, 315, 3},
    {413, 418, 2}, {577, 413, 1}, {721, 411, 0}, {874, 406, 2},
};

constexpr std::int32_t tileWidth = 150;
constexpr std::int32_t tileHeight = 100;
constexpr std::int32_t highlightBlend = additiveBlend;
constexpr float hoverAlpha = 0.5f;
constexpr float hoverSoundSeconds = 0.15f;
constexpr float swapReleaseDelay = -0.2f;
constexpr float celebrationReleaseSeconds = 0.4f;
constexpr float waveStep = 0.1f; // seconds per row and per column

// The integer division gives the row, so the scale grows from 0.75 in the top row to 0.95 in the
// bottom one. Tile 6 lies in row 1 and gets about 0.82.
float TileScale(std::int32_t tile) { return 0.75f + static_cast<float>(tile / CellarPuzzle::side) * 0.2f / 3; }

// Each of the four tiles, by index, holds another kind.
template <class KindOf>
bool AllDifferent(KindOf kindOf)
{
    // Kinds index this array directly and must stay within 0 to 3. The starting top row 3, 0, 3, 1
    // fails at its third tile, where 3 is already marked.
    bool seen[CellarPuzzle::side] = {};
    for (std::int32_t k = 0; k < CellarPuzzle::side; ++k) {
        const std::int32_t kind = kindOf(k);
        if (seen[kind])
            return false;
        seen[kind] = true;
    }
    return true;
}

} // namespace

void CellarPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);

    tiles.Clear();
    sparkles.Clear();
    ITexture* veggies = FindTexture("puzzle.veggies");
    for (std::int32_t i = 0; i < tileCount; ++i) {
        CellarTile& tile = *tiles.Add();
        tile.x = tileTable[i].x;
        tile.y = tileTable[i].y;
        tile.kind = tileTable[i].kind;
        tile.state = CellarTile::appearing;
        tile.timer = 0;
        SetGridImage(tile.sprite, veggies, tileWidth, tileHeight, side, 2, 2);
        tile.sprite.SetBlend(1, highlightBlend);
        tile.sprite.SetAnchor(0.5f, 0.5f);
        // Unseen until the first UpdateTile has given the sprite its frame and position.
        tile.sprite.SetAlpha(0, 0);
        tile.sprite.SetScale(TileScale(i), TileScale(i));
        tile.sprite.SetDepth(tileDepth);
        layers->Add(&tile.sprite);
        TileSparkle& sparkle = *sparkles.Add();
        sparkle.SetDepth(sparkleDepth);
        layers->Add(&sparkle);
    }

    stateTimer = 0;
    state = 0;
    hoveredTile = selectedTile = -1;
    busyState = idle;
    gridSolved = false;
}

void CellarPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

// State -1 ends drawing and the state steps; the tiles stay in their pools until the next Create
// clears them.
void CellarPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// Joins the path of a solved grid at state 2. The grid is tested in state 1 only, so gridSolved
// stays false and WasSolvedByPlay can tell a skip from a win.
void CellarPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void CellarPuzzle::HandleInput()
{
    const std::int32_t lastHovered = hoveredTile;
    // Cleared before the guard can return, so that refused input leaves no tile lit.
    hoveredTile = -1;
    // Taken before the base input, which sends an item dropped on no zone home.
    const bool itemInHand = owner && owner->GetInventoryPanel()->GetHeldItemInfo();
    if (!PassesInputGuard())
        return;
    const auto px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));

    std::int32_t cursor = -1;
    if (!itemInHand && !IsActDone(*this, 0)) {
        for (std::int32_t i = 0; i < tiles.count; ++i) {
            const CellarTile& tile = tiles[i];
            // Tiles that are still appearing or already celebrating cannot be picked. Some circles
            // overlap: tiles 0 and 4 lie about 84 apart, less than two radii (88), and there the
            // lower index wins because the search stops at the first hit.
            if (tile.state == CellarTile::ready && std::hypot(tile.x - px, tile.y - py) < tileRadius) {
                hoveredTile = i;
                break;
            }
        }
    }
    if (hoveredTile >= 0) {
        if (hoveredTile != lastHovered)
            PlaySfxOnce("sfx.select", hoverVolume, hoverSoundSeconds);
        cursor = tileCursor;
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            busyState = hoveredTile;
            ClickTile(hoveredTile);
        }
    }

    // Not tied to the act or to an item in hand, so the riddle can be opened even when the tiles
    // do not react.
    if (riddleZone.Contains(px, py)) {
        cursor = riddleCursor;
        if (mouse->WasPressed(MouseDevice::buttonLeft) && !helpText.IsActive()) {
            WideString riddle;
            ExpandStringVar(u"Hint_CellarPuzzle_Riddle", riddle);
            helpText.Show(riddleZone, riddle.data, -1);
        }
    }
    helpText.UpdateHover(px, py);

    if (cursor >= 0)
        mouse->SetCursor(cursor, 0);
    else
        mouse->ClearUnsetCursor();
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

// The test for the marked tile comes first; without it a second click on that tile would count as
// a swap with itself instead of letting it go.
void CellarPuzzle::ClickTile(std::int32_t tile)
{
    CellarTile& clicked = tiles[tile];
    if (tile == selectedTile) {
        sparkles[tile].Release(0);
        selectedTile = -1;
        return;
    }
    if (selectedTile >= 0) {
        // UpdateTile picks the new frames from the exchanged kinds, so the sprites need no change
        // here.
        std::swap(clicked.kind, tiles[selectedTile].kind);
        sparkles[tile].Start(clicked.x, clicked.y, TileScale(tile), 0);
        sparkles[tile].Release(swapReleaseDelay);
        sparkles[selectedTile].Release(swapReleaseDelay);
        selectedTile = -1;
        PlaySfx("sfx.swap", 0);
        return;
    }
    selectedTile = tile;
    sparkles[tile].Start(clicked.x, clicked.y, TileScale(tile), 0);
    PlaySfx("sfx.select", 0);
    PlaySfx("sfx.glow", 0);
}

bool CellarPuzzle::IsGridSolved() const
{
    for (std::int32_t line = 0; line < side; ++line) {
        if (!AllDifferent([&](std::int32_t k) { return tiles[line + side * k].kind; }) ||
            !AllDifferent([&](std::int32_t k) { return tiles[side * line + k].kind; }))
            return false;
    }
    return true;
}

void CellarPuzzle::Update(float seconds)
{
    IPuzzle::Update(seconds);
    if (!IsActive())
        return;
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
        for (std::int32_t i = 0; i < tiles.count; ++i)
            tiles[i].state = CellarTile::appearing;
    }
    if (state == 1) {
        gridSolved = IsGridSolved();
        if (gridSolved) {
            state = 2;
            stateTimer = 0;
        }
    }
    // A grid solved just above gets here in the same call, a skip in the next one. The state moves
    // on at once, so the interaction is completed only once.
    if (state == 2) {
        state = 5;
        stateTimer = 0;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.open", 0);
    }
    if (state == 5 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    for (std::int32_t i = 0; i < tiles.count; ++i)
        UpdateTile(i, seconds);
    for (std::int32_t i = 0; i < sparkles.count; ++i)
        sparkles[i].Update(seconds);
    background.Commit();
}

void CellarPuzzle::UpdateTile(std::int32_t i, float seconds)
{
    CellarTile& tile = tiles[i];
    TileSparkle& sparkle = sparkles[i];
    tile.timer += seconds;
    if (tile.state == CellarTile::appearing && tile.timer >= readySeconds) {
        tile.state = CellarTile::ready;
        tile.timer = 0;
    }
    if (tile.state == CellarTile::celebrating && tile.timer > celebrationReleaseSeconds)
        sparkle.Release(0);
    float highlight = i == hoveredTile ? hoverAlpha : 0;
    if (state > 1) {
        // Entered once per tile; setting the timer again on each update would keep it from ever
        // reaching the release time.
        if (tile.state != CellarTile::celebrating) {
            // The wave runs diagonally from the top left: tile 6, in column 2 of row 1, waits 0.3
            // seconds and tile 15 waits 0.6. With the release 0.4 seconds later, the last sparkle
            // is let go after about 1 second, within the 2 seconds of closing.
            const float delay = waveStep * static_cast<float>(i % side) + waveStep * static_cast<float>(i / side);
            tile.state = CellarTile::celebrating;
            tile.timer = -delay;
            sparkle.Start(tile.x, tile.y, TileScale(i), delay);
        }
        // Grows from the alpha of the last update, so a hovered tile goes on from 0.5 while an
        // unlit one needs half a second to reach 1.
        highlight = Clamped01(tile.sprite.GetAlpha(1) + 2 * seconds);
    }
    tile.sprite.SetFrame(tile.kind);
    tile.sprite.SetAlpha(0, 1);
    tile.sprite.SetAlpha(1, highlight);
    tile.sprite.SetPosition(tile.x, tile.y, 0);
    tile.sprite.Commit();
}
