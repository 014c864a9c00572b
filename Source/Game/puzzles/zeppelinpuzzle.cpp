/*
 * Runs a packing puzzle in which a part follows the pointer, snaps to a cell and then stays, flies
 * home or pushes others out. HandleInput decides what is hovered, held or dropped and writes
 * busyState, which HeldPart reads back for the other methods. Update steps through the states,
 * then moves and draws the parts, the dog with its beams and the two covers. Create must come
 * first: it fills the pool in the shape table's order, and a part's index also sets its resting
 * depth and names it in busyState. Two placed parts never overlap, so the win is a plain count.
 */
#include "Game/puzzles/zeppelinpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/gamerecords.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

using Grid = ZeppelinPuzzle::Grid;

// Each string must hold 15 characters. The dots come to 115 cells, as many as the solid cells of
// the ten shapes below, so ten placed parts leave no free cell.
constexpr const char* frameRows[ZeppelinPuzzle::rows] = {
    "###########...#", "##...######....", "##...##........", "##.#.##........", "##.#.#..#....##", "..##.....#.....",
    "..##...........", ".........#.....", "...##...#####..", "...#...........", "...............",
};

// Cell (c, r) goes to index r * 15 + c: row 1, column 2 is a dot, so grid[17] becomes 0.
constexpr Grid FrameFromRows()
{
    Grid grid{};
    for (std::int32_t r = 0; r < ZeppelinPuzzle::rows; ++r)
        for (std::int32_t c = 0; c < ZeppelinPuzzle::columns; ++c)
            grid[static_cast<std::size_t>(r * ZeppelinPuzzle::columns + c)] = frameRows[r][c] == '#' ? 1 : 0;
    return grid;
}

struct ZeppelinPartRow {
    const char* mask; // rows top to bottom, split by spaces
    float homeX, homeY; // centre
    // Counts 28-pixel cells to the mask's top-left cell; the picture itself starts half a cell
    // earlier.
    std::int32_t sourceX, sourceY; // cell in "puzzle.parts"
};

// The solid cells add up to 10 + 17 + 14 + 11 + 19 + 11 + 6 + 9 + 8 + 10 = 115. With more than the
// frame has free the ten could not all be placed; with fewer the puzzle would be won with gaps
// left.
constexpr ZeppelinPartRow partShapes[ZeppelinPuzzle::partCount] = {
    {"### ### #.# #.#", 350, 150, 1, 1},
    {"###### ###### #.####", 580, 150, 5, 1},
    {"....## ###### ######", 800, 150, 12, 1},
    {"###. #### ..## ..##", 320, 300, 1, 7},
    {"..#.. ##### ##### ##### .###.", 580, 610, 6, 6},
    {".##### ######", 350, 610, 12, 6},
    {"## ## ##", 320, 450, 1, 12},
    {"### ### ###", 840, 300, 4, 12},
    {"##.. ##.. ####", 800, 610, 8, 12},
    {".### #### .###", 840, 450, 13, 12},
};

constexpr std::uint32_t beamColour = 0xff8bfbff;
constexpr std::uint32_t glowColour = 0xff98f7ff;
constexpr std::uint32_t blockedColour = 0xffff0000;
constexpr std::uint32_t shadowColour = 0xff000000;
// Part 0 rests at 15 and part 9 at 6, all below heldDepth 16, so a part in hand or in flight has
// the greatest depth of the parts.
constexpr float restDepth = 15; // minus the part's index
constexpr float hoverGuard = 0.2f;
// Radians a second: a full pulse takes 2 / 0.9, about 2.2 s.
constexpr float pulseSpeed = 0.9f * pi;
constexpr float dimmedAlpha = 0.4f; // placed parts while another is in hand
constexpr float landDistance = 0.4f;
constexpr float minFlySpeed = 2;
constexpr float maxFlySpeed = 1000;
constexpr float minHeadTurn = DegToRad(1); // radians a second
constexpr float maxHeadTurn = DegToRad(120);
constexpr float headLow = DegToRad(-40);
constexpr float headRange = DegToRad(110);
constexpr float eyeX = 40;
constexpr float eyeY = -60;
constexpr float eyeHalfWidth = 16;

constexpr std::size_t At(std::int32_t c, std::int32_t r)
{
    return static_cast<std::size_t>(r * ZeppelinPuzzle::columns + c);
}

// A space starts the next mask row, so a shape may have at most 6 rows of 6 characters, or the
// writes leave the array. With "#.####" as third row, cells 12 and 14 to 17 become 1 and 13 stays
// 0.
void ReadMask(const char* rows, ZeppelinPuzzleItem& part)
{
    std::fill(std::begin(part.mask), std::end(part.mask), 0);
    std::int32_t i = 0, j = 0;
    for (const char* p = rows; *p; ++p) {
        if (*p == ' ') {
            ++j;
            i = 0;
            continue;
        }
        part.mask[j * ZeppelinPuzzleItem::maskSide + i] = *p == '#' ? 1 : 0;
        ++i;
    }
    part.MeasureMask();
}

void SetLayer(Sprite& sprite, const char* name, float x, float y, float depth)
{
    SetWholeImage(sprite, FindTexture(name));
    sprite.SetPosition(x, y, 0);
    sprite.SetDepth(depth);
}

// The head's offset (x, y) turned with the head by its angle.
Vector3 TurnedWithHead(float angle, float x, float y)
{
    Rotate2D(angle, x, y);
    return {x, y, 0};
}

} // namespace

const Grid ZeppelinPuzzle::frame = FrameFromRows();

// Sets pictures, parts and timers to their starting values, then catches up with acts that are
// already done, so that their entrances aren't played again.
void ZeppelinPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetLayer(cover0, "puzzle.cover0", 281, 68, 1);
    layers->Add(&cover0);
    SetLayer(cover1, "puzzle.cover1", 273, 0, 2);
    cover1.SetVisible(false);
    layers->Add(&cover1);
    SetLayer(dog, "puzzle.dog", 880, 0, 1);
    dog.SetVisible(false);
    layers->Add(&dog);
    SetLayer(head, "puzzle.head", 1039, 311, 2);
    // The anchor is a fraction of the frame, so the pixel 86, 112 is divided by its size. The test
    // avoids dividing by zero when the image has no frame.
    if (head.image.frameWidth > 0 && head.image.frameHeight > 0)
        head.SetAnchor(86.0f / static_cast<float>(head.image.frameWidth),
                       112.0f / static_cast<float>(head.image.frameHeight));
    layers->Add(&head);
    SetLayer(tail, "puzzle.tail", 1044, 620, 2);
    tail.SetAnchor(0.5f, 0);
    layers->Add(&tail);
    SetLayer(tailMask, "puzzle.tailmask", 1009, 593, 3);
    layers->Add(&tailMask);

    for (LightBeam* beam : {&leftBeam, &rightBeam}) {
        // These unit corners are only a start; AimBeam sets the real edges in each Update.
        beam->Setup(7, 2, Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0});
        beam->SetBlend(additiveTinted);
        beam->SetColour(beamColour);
        beam->SetIntensityRange(0.4f, 0.8f);
        beam->SetDepth(beamDepth);
        layers->Add(beam);
    }

    // Emptied first, so that each part's index matches its row in partShapes when Create runs
    // again.
    parts.Clear();
    for (std::int32_t n = 0; n < partCount; ++n)
        AddPart(n);

    state = 0;
    stateTimer = 0;
    clock = 0;
    holdTimer = 0;
    headTarget = 0;
    headCountdown = 1;
    headAngle = 0;
    hoveredPart = -1;
    busyState = idle;
    solvedByPlay = 0;

    // Puts the fades at their end. With the dog already visible, Update skips the bark too.
    if (ActDone(u"Robot")) {
        ShowRobot();
        dog.SetAlpha(0, 1);
        cover1.SetAlpha(0, 1);
        cover0.SetAlpha(0, 0);
    }
    if (ActDone(u"Parts"))
        LayOutParts(true);
}

void ZeppelinPuzzle::AddPart(std::int32_t n)
{
    const ZeppelinPartRow& row = partShapes[n];
    ZeppelinPuzzleItem& part = *parts.Add();
    part.timer = 0;
    ReadMask(row.mask, part);
    part.position = Vector2{gridX, gridY};
    part.state = ZeppelinPuzzleItem::hidden;
    // The table gives the centre, while home is a top-left corner. Part 0 is 3 x 4 cells, so its
    // home is 350 - 14 * 3 = 308 and 150 - 14 * 4 = 94.
    part.home = Vector2{row.homeX - cell / 2 * static_cast<float>(part.width),
                        row.homeY - cell / 2 * static_cast<float>(part.height)};

    // The picture has a margin of half a cell on each side, hence the extra cell in width and
    // height. Part 0 is cut from 14, 14 at 112 x 140 pixels. UpdatePart takes off the same half
    // cell when drawing.
    const float x = cell * static_cast<float>(row.sourceX) - cell / 2;
    const float y = cell * static_cast<float>(row.sourceY) - cell / 2;
    const float w = cell * static_cast<float>(part.width + 1);
    const float h = cell * static_cast<float>(part.height + 1);
    part.sprite.SetImageRect(FindTexture("puzzle.parts"), x, y, w, h);
    part.sprite.SetAlpha(0, 1);
    part.sprite.SetDepth(restDepth - static_cast<float>(n));
    // Copies the part's picture before tinting it black, so the sprite's image has to be set by
    // now.
    part.shadow.CopyFrom(part.sprite);
    part.shadow.SetBlend(0, tintedBlend);
    part.shadow.SetColor(shadowColour);
    part.shadow.SetAlpha(0, 0);
    part.shadow.SetDepth(2);
    part.glow.SetImageRect(FindTexture("puzzle.partglows"), x, y, w, h);
    part.glow.SetBlend(0, additiveTinted);
    part.glow.SetDepth(4);
    layers->Add(&part.sprite);
    layers->Add(&part.shadow);
    layers->Add(&part.glow);
}

bool ZeppelinPuzzle::ActDone(const char16_t* name) const
{
    for (std::int32_t i = 0; i < acts.count; ++i) {
        const InteractionInfo* interaction = acts[i].interaction;
        if (interaction && interaction->done && interaction->name.Equals(name))
            return true;
    }
    return false;
}

void ZeppelinPuzzle::ShowRobot()
{
    dog.SetVisible(true);
    cover1.SetVisible(true);
}

// Both ways go through flyingHome and leave it to UpdatePart to free the parts: after a flight
// from the grid's corner, or on its next pass when atHome has put them in place.
void ZeppelinPuzzle::LayOutParts(bool atHome)
{
    for (std::int32_t n = 0; n < parts.count; ++n) {
        parts[n].state = ZeppelinPuzzleItem::flyingHome;
        if (atHome)
            parts[n].position = parts[n].home;
    }
}

void ZeppelinPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void ZeppelinPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void ZeppelinPuzzle::Skip()
{
    // Only play can be skipped, so a second call can't restart the closing. solvedByPlay stays 0,
    // which tells a skip from a win.
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

bool ZeppelinPuzzle::Collides(const Grid& grid, const ZeppelinPuzzleItem& part)
{
    // Comes before the loops because they index the grid unchecked. A part 6 wide at column 10
    // would end at 16, past 15, and is refused before a cell is read.
    if (part.gx < 0 || part.gx + part.width > columns || part.gy < 0 || part.gy + part.height > rows)
        return true;
    for (std::int32_t j = 0; j < part.height; ++j)
        for (std::int32_t i = 0; i < part.width; ++i)
            if (part.Solid(i, j) && grid[At(part.gx + i, part.gy + j)] != 0)
                return true;
    return false;
}

bool ZeppelinPuzzle::FindOverlaps(std::int32_t part, std::vector<std::int32_t>& overlaps) const
{
    overlaps.clear();
    const ZeppelinPuzzleItem& dropped = parts[part];
    // The list is still empty here, which is how DropPart tells a blocked spot from placed parts
    // in the way.
    if (Collides(frame, dropped))
        return true;
    for (std::int32_t n = 0; n < parts.count; ++n) {
        const ZeppelinPuzzleItem& other = parts[n];
        if (n == part || other.state != ZeppelinPuzzleItem::placed)
            continue;
        // Each placed part is tried alone on a fresh copy of the frame. The dropped part is known
        // to clear the frame, so a collision can only come from the other part's cells.
        Grid grid = frame;
        for (std::int32_t j = 0; j < other.height; ++j)
            for (std::int32_t i = 0; i < other.width; ++i) {
                const std::int32_t c = other.gx + i, r = other.gy + j;
                if (other.Solid(i, j) && c >= 0 && c < columns && r >= 0 && r < rows)
                    grid[At(c, r)] = 1;
            }
        if (Collides(grid, dropped))
            overlaps.push_back(n);
    }
    return !overlaps.empty();
}

void ZeppelinPuzzle::HandleInput()
{
    const std::int32_t lastHovered = hoveredPart;
    hoveredPart = -1;
    if (!PassesInputGuard())
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    // Skip can come while a part is in hand, so it is let go here.
    if (state >= 2) {
        busyState = idle;
        return;
    }
    std::int32_t cursor = mouse->RequestedCursor();

    // Nothing is hovered while a part is in hand, so a press can't pick up a second one.
    if (state == 1 && HeldPart() < 0) {
        HoverParts(x, y, lastHovered);
        if (hoveredPart >= 0)
            cursor = pickupCursor;
    }
    if (hoveredPart >= 0 && mouse->WasPressed(MouseDevice::buttonLeft)) {
        ZeppelinPuzzleItem& part = parts[hoveredPart];
        holdTimer = 0;
        busyState = hoveredPart;
        // Keeps the pointer on the spot it took hold of. With the part at 454, 340 and the pointer
        // at 470, 350 the offset is -16, -10.
        grabOffset = Vector2{part.position.x - x, part.position.y - y};
        // Lifting a placed part takes it out of the win count and frees its cells for others.
        part.state = ZeppelinPuzzleItem::free;
        PlaySfx("sfx.pickup", 0);
    }
    if (const std::int32_t held = HeldPart(); held >= 0)
        parts[held].position = Vector2{x + grabOffset.x, y + grabOffset.y};
    // Serves both dragging and clicking: a release within 0.2 s of the pick-up leaves the part in
    // hand, and the release of a later click drops it.
    if (mouse->WasReleased(MouseDevice::buttonLeft) && holdTimer > clickSeconds && HeldPart() >= 0)
        DropPart();

    if (cursor != 0)
        mouse->SetCursor(cursor, 0);
    else
        mouse->ClearUnsetCursor();
}

// Takes the part of greatest depth under the pointer. Hidden parts are passed over, while placed
// and flying ones can be picked up.
void ZeppelinPuzzle::HoverParts(float x, float y, std::int32_t lastHovered)
{
    float topDepth = 0;
    for (std::int32_t n = 0; n < parts.count; ++n) {
        ZeppelinPuzzleItem& part = parts[n];
        if (part.state < ZeppelinPuzzleItem::free || part.state > ZeppelinPuzzleItem::flyingHome ||
            !part.sprite.HitTest(x, y))
            continue;
        if (hoveredPart < 0 || part.sprite.GetDepth() > topDepth) {
            hoveredPart = n;
            topDepth = part.sprite.GetDepth();
        }
    }
    // Compared with the previous call's part, so the sound comes on entering a part and not on
    // each frame spent over it.
    if (hoveredPart >= 0 && hoveredPart != lastHovered)
        PlaySfxOnce("sfx.drop", hoverVolume, hoverGuard);
}

void ZeppelinPuzzle::DropPart()
{
    PlaySfx("sfx.drop", 0);
    const std::int32_t n = HeldPart();
    ZeppelinPuzzleItem& part = parts[n];
    // The position has just followed the pointer, and both FindOverlaps and PlaceAt work from gx
    // and gy.
    part.SnapCell(gridX, gridY, cell);
    busyState = idle;
    std::vector<std::int32_t> overlaps;
    if (FindOverlaps(n, overlaps) && overlaps.empty()) {
        SendHome(part);
        return;
    }
    // The newcomer keeps its cells and the parts it covers go home, so no cell is taken twice.
    PlaceAt(part);
    for (const std::int32_t other : overlaps)
        SendHome(parts[other]);
}

void ZeppelinPuzzle::SendHome(ZeppelinPuzzleItem& part)
{
    part.timer = 0;
    part.state = ZeppelinPuzzleItem::flyingHome;
}

void ZeppelinPuzzle::PlaceAt(ZeppelinPuzzleItem& part)
{
    part.timer = 0;
    part.state = ZeppelinPuzzleItem::placed;
    // Column 3 gives 370 + 28 * 3 = 454. From such an exact corner SnapCell finds the same cell
    // again in each later Update.
    part.position = Vector2{gridX + cell * static_cast<float>(part.gx), gridY + cell * static_cast<float>(part.gy)};
}

void ZeppelinPuzzle::Update(float seconds)
{
    IPuzzle::Update(seconds);
    if (!IsActive())
        return;
    clock += seconds;
    stateTimer += seconds;
    holdTimer += seconds;

    // The acts may finish in either order. LayOutParts must not run once play has begun, or it
    // would send placed parts home.
    if (state == 0 && stateTimer > 0) {
        std::int32_t ready = 0;
        if (ActDone(u"Robot")) {
            // ShowRobot makes the dog visible, so the sound starts once though the act is tested
            // in each pass.
            if (!dog.IsVisible())
                PlaySfx("sfx.tinbotbark", barkDelay);
            ShowRobot();
            ++ready;
        }
        if (ActDone(u"Parts")) {
            LayOutParts(false);
            ++ready;
        }
        if (ready == 2) {
            state = 1;
            stateTimer = 0;
            owner->ShowSkipMeter(true);
        }
    }
    // Lasts a single pass, so the interaction is completed once, after a win or a skip alike.
    if (state == 2) {
        state = 3;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.engine", 0);
    }
    // stateTimer has run since state 2 was set; IsSolved turns true only at 10.
    if (state == 3 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    std::int32_t placed = 0;
    for (std::int32_t n = 0; n < parts.count; ++n)
        placed += UpdatePart(n, seconds) ? 1 : 0;
    // A part in hand is free, so the count can't reach ten before the last one is dropped.
    if (state == 1 && placed == partCount) {
        state = 2;
        stateTimer = 0;
        solvedByPlay = 1;
    }
    background.Commit();
    UpdateDog(seconds);
    UpdateCovers(seconds);
}

bool ZeppelinPuzzle::UpdatePart(std::int32_t n, float seconds)
{
    ZeppelinPuzzleItem& part = parts[n];
    part.timer += seconds;
    const bool held = n == HeldPart();
    float alpha = 1;
    if (part.state == ZeppelinPuzzleItem::hidden)
        alpha = 0;
    else if (part.state == ZeppelinPuzzleItem::placed && HeldPart() >= 0)
        alpha = dimmedAlpha;

    if (part.state == ZeppelinPuzzleItem::flyingHome) {
        const Vector2 way{part.home.x - part.position.x, part.home.y - part.position.y};
        const float length = std::hypot(way.x, way.y);
        bool landed = length < landDistance;
        // Also keeps a length of 0 away from the division below.
        if (!landed) {
            // Speed is eight times the distance left, up to 1000 pixels a second. At 100 pixels
            // and a frame of 0.02 s, step is 800 * 0.02 / 100 = 0.16, a move of 16 pixels.
            const float step = std::clamp(8 * length, minFlySpeed, maxFlySpeed) * seconds / length;
            part.position = Vector2{part.position.x + way.x * step, part.position.y + way.y * step};
            // Compares the way left with the way before the move. A frame of 0.15 s can give a
            // step of 1.2, past home; the two then point opposite ways, the product is negative
            // and the part is set down.
            const float ahead = (part.home.x - part.position.x) * way.x + (part.home.y - part.position.y) * way.y;
            landed = ahead < 0;
        }
        if (landed) {
            part.timer = 0;
            part.position = part.home;
            part.state = ZeppelinPuzzleItem::free;
        }
    }

    // Swings between 0 and 0.5 while the part isn't placed; holding or hovering replaces it with
    // 0.75.
    float pulse = part.state == ZeppelinPuzzleItem::placed ? 0 : 0.25f - 0.25f * std::cos(pulseSpeed * clock);
    float glow = 0;
    if (held) {
        pulse = 0.75f;
        glow = 0.7f;
    } else if (n == hoveredPart) {
        pulse = 0.75f;
        glow = 0.4f;
    }
    if (part.state == ZeppelinPuzzleItem::flyingHome)
        glow = 0;
    const float depth =
        held || part.state == ZeppelinPuzzleItem::flyingHome ? heldDepth : restDepth - static_cast<float>(n);

    part.sprite.SetAlpha(0, alpha);
    part.sprite.SetAlpha(1, pulse);
    part.sprite.SetPosition(part.position.x - cell / 2, part.position.y - cell / 2, 0);
    part.sprite.SetDepth(depth);
    part.sprite.Commit();

    // Refreshed for each part in each pass, so that the glow marks the cell where a drop would
    // land.
    part.SnapCell(gridX, gridY, cell);
    if (part.gx < 0 || part.gx + part.width > columns || part.gy < 0 || part.gy + part.height > rows)
        glow = 0;
    // Only the frame turns it red. Over placed parts the colour stays, since a drop there is
    // allowed.
    part.glow.SetColor(Collides(frame, part) ? blockedColour : glowColour);
    part.glow.SetAlpha(0, glow * alpha);
    part.glow.SetPosition(gridX + cell * static_cast<float>(part.gx) - cell / 2,
                          gridY + cell * static_cast<float>(part.gy) - cell / 2, 0);
    part.glow.SetDepth(depth - 1);
    part.glow.Commit();

    // A held part's shadow lies 14 pixels right and 8 down of it, otherwise 7 and 4, which makes
    // it look lifted.
    const float lift = held ? 1 : 0.5f;
    part.shadow.SetAlpha(0, alpha / 2);
    part.shadow.SetPosition(part.position.x - cell / 2 + cell / 2 * lift, part.position.y - cell / 2 + 8 * lift, 0);
    part.shadow.SetDepth(depth - 2);
    part.shadow.Commit();
    return part.state == ZeppelinPuzzleItem::placed;
}

void ZeppelinPuzzle::UpdateDog(float seconds)
{
    float alpha = 0;
    if (dog.IsVisible()) {
        alpha = Clamped01(dog.GetAlpha(0) + seconds / fadeSeconds);
        headCountdown -= seconds;
    }
    // Must precede AimBeam, which gives the beams the dog's alpha.
    dog.SetAlpha(0, alpha);
    // A draw of 0.5 gives a target of 15 degrees and a wait of 5.5 s. The countdown stands still
    // until the dog is visible.
    if (headCountdown <= 0) {
        headTarget = headLow + headRange * globalRng.NextFloat();
        headCountdown = 3 + 5 * globalRng.NextFloat();
    }
    const float left = headTarget - headAngle;
    // Turns at four times the angle left: 80 degrees a second at 20, capped at 120 from 30 up. The
    // floor of 1 degree a second lets the head arrive instead of creeping ever closer.
    const float step = std::clamp(4 * std::fabs(left), minHeadTurn, maxHeadTurn) * seconds;
    // Takes the target itself when the step would reach it, so the head doesn't swing to and fro
    // around it.
    headAngle = step >= std::fabs(left) ? headTarget : headAngle + std::copysign(step, left);

    AimBeam(leftBeam, -eyeX, seconds);
    AimBeam(rightBeam, eyeX, seconds);

    head.SetRotation(headAngle);
    for (Sprite* sprite : {&head, &tail, &tailMask})
        sprite->SetAlpha(0, alpha);
    for (Sprite* sprite : {&dog, &head, &tail, &tailMask})
        sprite->Commit();
}

void ZeppelinPuzzle::AimBeam(LightBeam& beam, float eyeOffsetX, float seconds)
{
    Vector3 headAt;
    head.GetPosition(&headAt);
    const Vector3 eye = headAt + TurnedWithHead(headAngle, eyeOffsetX, eyeY);
    const Vector3 direction = TurnedWithHead(headAngle, 0, -1);
    // Square to the direction: at angle 0 the direction is 0, -1 and across is 1, 0.
    const Vector3 across{-direction.y, direction.x, 0};
    // Length sways between 270 and 310 pixels over 10 s, and the far end's half width between 40
    // and 56 over about 6.7 s.
    const float length = 290 + 20 * std::sin(0.2f * pi * clock);
    const float halfWidth = 48 + 8 * std::sin(0.3f * pi * clock);
    const Vector3 far = eye + direction * length;
    beam.SetEdges(eye - across * eyeHalfWidth, eye + across * eyeHalfWidth, far - across * halfWidth,
                  far + across * halfWidth);
    beam.SetAlpha(dog.GetAlpha(0));
    beam.Update(seconds);
}

void ZeppelinPuzzle::UpdateCovers(float seconds)
{
    if (cover1.IsVisible()) {
        cover1.SetAlpha(0, Clamped01(cover1.GetAlpha(0) + seconds / fadeSeconds));
        // The two alphas add up to 1, so one cover fades out exactly as the other fades in.
        cover0.SetAlpha(0, 1 - cover1.GetAlpha(0));
    } else {
        cover0.SetAlpha(0, 1);
        cover1.SetAlpha(0, 0);
    }
    cover0.Commit();
    cover1.Commit();
}
