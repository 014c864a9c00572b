/*
 * Drives the knight's walk as a state machine stepped by Update. HandleInput finds the hovered
 * plate and starts a step or the walk home; Update moves the knight from currentPlate to
 * targetPlate and calls the matching arrival method, which picks the next state. The use marks on
 * the plates decide what can be clicked, when the puzzle is solved and when the knight is stuck.
 * LayOutSprites runs last in Update, so the pictures show the state the frame ended in.
 */
#include "Game/puzzles/blacksmithpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"

#include <algorithm>
#include <cmath>

namespace {

// The row number is the plate's index, so the links are row numbers too. A new table must still
// allow a walk over all plates from 0 to 15; this one has 0, 1, 2, 3, 6, 8, 5, 4, 7, 9, 10, 11,
// 12, 13, 14, 15.
struct PlateRow {
    float x, y;
    std::int32_t links[BlacksmithPlate::linkSlots];
};

// Every link is listed from both ends; the slot order is the way home's.
constexpr PlateRow plateTable[BlacksmithPuzzle::plateCount] = {
    {251, 109, {1, 2, -1, -1}},   {274, 294, {0, 2, 4, -1}},  {429, 173, {0, 1, 3, 5}},
    {611, 194, {2, 6, -1, -1}},   {387, 412, {1, 5, 7, -1}},  {524, 318, {2, 4, 6, 8}},
    {737, 291, {3, 5, 8, -1}},    {486, 511, {4, 8, 9, -1}},  {586, 421, {5, 6, 7, -1}},
    {552, 578, {7, 10, -1, -1}},  {701, 578, {9, 11, 12, -1}}, {796, 607, {10, 12, 14, -1}},
    {799, 502, {10, 11, 13, -1}}, {922, 502, {12, 14, -1, -1}}, {913, 602, {11, 13, 15, -1}},
    {1007, 603, {14, -1, -1, -1}},
};

constexpr float lockDepth = 1.5f;
constexpr float ghostDepth = 9;
constexpr float knightDepth = 10;
constexpr float resetDepth = 1;
constexpr std::uint32_t ghostColour = 0xFFFF0000;
constexpr float ghostAlpha = 0.5f;
constexpr float unlinkedTint = 0.7f;
constexpr float moveSoundDelay = 0.15f;

const Vector3 sparkDirection{1, 0, 0};
const Vector3 sparkAxis{0, 0, -1};

void PlayMoveSound(std::uint32_t index)
{
    NarrowString name;
    name.Format("sfx.move%u", index);
    PlaySfx(name.data, moveSoundDelay);
}

} // namespace

void BlacksmithPuzzle::StartSparks(Sparks& effect, float x, float y)
{
    const Vector3 origin{x, y, sparkZ};
    effect.Start(&origin, &sparkDirection, &sparkAxis, sparkSpread, sparkTwist);
}

void BlacksmithPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    BuildBoard();

    ITexture* knightImage = FindTexture("puzzle.knight");
    SetWholeImage(knight, knightImage);
    knight.SetAnchor(0.5f, 0.5f);
    knight.SetDepth(knightDepth);
    layers->Add(&knight);
    knightPosition = Vector2{plates[0].x, plates[0].y};
    currentPlate = targetPlate = 0;

    SetWholeImage(ghost, knightImage);
    ghost.SetBlend(1, tintedBlend);
    ghost.SetColor(ghostColour);
    ghost.SetAnchor(0.5f, 0.5f);
    ghost.SetAlpha(0, 0);
    ghost.SetDepth(ghostDepth);
    layers->Add(&ghost);

    WideString caption;
    ExpandStringVar(u"Reset", caption);
    resetButton.Setup(caption.data, resetButtonId);
    resetButton.SetGears(false, 0);
    resetButton.SetRect(0, 0, 256, 64);
    // Half of the button's width of 256 is taken off the middle: a screen 1280 wide gives 512.
    resetButton.SetOffset(static_cast<float>(GameProcess::GetScreenWidth() / 2 - 128), 48);
    resetButton.Show(-1);
    resetButton.SetDepth(resetDepth);
    layers->Add(&resetButton);

    stateTimer = sparkTimer = 0;
    state = 0;
    hoveredPlate = -1;
    busyState = idle;
    hoverLinked = false;
    solvedByPlay = false;
    LoadState(savedBlock);
}

void BlacksmithPuzzle::BuildBoard()
{
    plates.Clear();
    for (std::int32_t i = 0; i < plateCount; ++i) {
        const PlateRow& row = plateTable[i];
        *plates.Add() = BlacksmithPlate{row.x, row.y, BlacksmithPlate::free, i,
                                        {row.links[0], row.links[1], row.links[2], row.links[3]}};
    }
    sparks.Clear();
    locks.Clear();
    for (std::int32_t i = 0; i < plateCount; ++i) {
        Sparks& trail = *sparks.Add();
        StartSparks(trail, plates[i].x, plates[i].y);
        trail.SetDepth(sparkDepth);
        layers->Add(&trail);
        // Locks share the plates' numbering: the step away from plate i sets up locks[i]. The
        // spark effects are only a pool of sixteen, used wherever the knight is.
        NodeLockEffect& lock = *locks.Add();
        lock.SetDepth(lockDepth);
        layers->Add(&lock);
    }
}

void BlacksmithPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void BlacksmithPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// The skip meter shows from state 1 on, so a skip also stops a step or the walk home.
void BlacksmithPuzzle::Skip()
{
    if (state < 1 || state > 3)
        return;
    // The next Update turns 5 into the closing state. solvedByPlay stays false, because only
    // ArriveAfterStep sets it.
    state = 5;
    stateTimer = 0;
}

void BlacksmithPuzzle::HandleInput()
{
    const std::int32_t lastHovered = hoveredPlate;
    hoveredPlate = -1;
    if (!PassesInputGuard())
        return;

    resetButton.HandleInput();
    // Plate 0 is left out because the knight is already home there.
    if (resetButton.WasClicked() && state == 1 && currentPlate != 0) {
        state = 3;
        stateTimer = 0;
        targetPlate = FindWayHome(currentPlate);
        for (std::int32_t i = 0; i < locks.count; ++i)
            locks[i].Release();
        PlayMoveSound(static_cast<std::uint32_t>(globalRng.RandomRange(0, 3)));
        return;
    }

    if (state == 1) {
        const auto px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
        const auto py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
        for (std::int32_t i = 0; i < plates.count; ++i) {
            const BlacksmithPlate& plate = plates[i];
            // The knight's own plate needs its own test: plate 0 is still marked free before the
            // first step and after a walk home.
            if (i != currentPlate && plate.use == BlacksmithPlate::free &&
                std::hypot(plate.x - px, plate.y - py) < plateRadius) {
                hoveredPlate = i;
                break;
            }
        }
        if (hoveredPlate >= 0) {
            if (hoveredPlate != lastHovered)
                PlaySfxEx("sfx.select", 0.03f, centrePan, 0);
            hoverLinked = plates[hoveredPlate].IsLinkedTo(currentPlate);
        }
    }

    if (hoveredPlate >= 0 && mouse->WasPressed(MouseDevice::buttonLeft)) {
        // Set for an unlinked plate as well, so such a click keeps the puzzle busy until the
        // button is let go, though the knight does not move.
        busyState = hoveredPlate;
        if (hoverLinked) {
            targetPlate = hoveredPlate;
            // The plate being left is marked too, as plate 0 has no mark until the first step.
            // After k steps k + 1 plates are used, so a full walk takes 15 steps.
            plates[currentPlate].use = BlacksmithPlate::used;
            plates[targetPlate].use = BlacksmithPlate::used;
            locks[currentPlate].Setup(plates[currentPlate]);
            stateTimer = 0;
            state = 2;
            PlayMoveSound(static_cast<std::uint32_t>(globalRng.RandomRange(0, 3)));
            PlaySfxEx("sfx.select", 0.3f, centrePan, 0);
        }
    }

    if (hoveredPlate >= 0)
        mouse->SetCursor(plateCursor, 0);
    else
        mouse->ClearUnsetCursor();
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

void BlacksmithPuzzle::Update(float seconds)
{
    IPuzzle::Update(seconds);
    if (!IsActive())
        return;
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
    }
    if (state == 2 && stateTimer > 0) {
        // Capped at 1, so a frame that overshoots still places the knight exactly on the target
        // before the arrival is handled.
        const float t = std::min(stateTimer / stepSeconds, 1.0f);
        PlaceKnight(EaseInOut(t));
        SparkTrail(seconds, {0.15f, 0.25f, {18, 28}, {0.1f, 0.15f}, {0.6f, 1.2f}},
                   200 + 400 * RaisedCosine(twoPi * t));
        if (stateTimer >= stepSeconds)
            ArriveAfterStep();
    }
    if (state == 3 && stateTimer > 0) {
        PlaceKnight(std::min(stateTimer / homeStepSeconds, 1.0f));
        SparkTrail(seconds, {0.05f, 0.05f, {10, 20}, {0.05f, 0.1f}, {0.5f, 0.8f}}, 600);
        if (stateTimer >= homeStepSeconds)
            ArriveOnWalkHome();
    }
    // Tested after the step, so a solving arrival starts closing in the same Update. State 5 lasts
    // for one pass, which keeps the completion and its sound from running twice.
    if (state == 5) {
        state = 6;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.puzzle.arrive", 0);
    }
    if (state == 6 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    for (std::int32_t i = 0; i < sparks.count; ++i)
        sparks[i].Update(seconds);
    for (std::int32_t i = 0; i < locks.count; ++i)
        locks[i].Update(seconds);
    resetButton.Update(seconds);
    LayOutSprites();
}

void BlacksmithPuzzle::PlaceKnight(float t)
{
    const BlacksmithPlate& from = plates[currentPlate];
    const BlacksmithPlate& to = plates[targetPlate];
    knightPosition = Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

void BlacksmithPuzzle::SparkTrail(float seconds, const Burst& burst, float maxSpeed)
{
    sparkTimer -= seconds;
    if (sparkTimer >= 0)
        return;
    // The pause is set before an idle effect is looked for, so a burst is dropped, not put off,
    // when all of them still have live sparks. The timer runs only while the knight moves.
    sparkTimer = burst.pauseMin + burst.pauseSpread * globalRng.NextFloat();
    for (std::int32_t i = 0; i < sparks.count; ++i) {
        Sparks& trail = sparks[i];
        if (trail.GetLiveCount() != 0)
            continue;
        StartSparks(trail, knightPosition.x, knightPosition.y);
        const Vector3 gravity{0, 400, 0};
        trail.SetGravity(&gravity);
        const float speed[2] = {60, maxSpeed};
        trail.Emit(burst.count, burst.spacing, burst.life, speed);
        return;
    }
}

void BlacksmithPuzzle::ArriveAfterStep()
{
    currentPlate = targetPlate;
    stateTimer = 0;
    state = 1;
    // Plate 15 links only to plate 14, so stepping on it early leaves no way on: the count is
    // short, IsStuck is true and the knight walks home.
    if (CountPlates(BlacksmithPlate::used) == plates.count && currentPlate == lastPlate) {
        state = 5;
        solvedByPlay = true;
    } else if (IsStuck()) {
        state = 3;
        stateTimer = 0;
        targetPlate = FindWayHome(currentPlate);
        for (std::int32_t i = 0; i < locks.count; ++i)
            locks[i].Release();
        PlayMoveSound(globalRng.NextUInt32() & 3);
    }
    // Hover and cursor are worked out again for the new state, so LayOutSprites later in this
    // Update does not show the ghost by an outdated hover.
    HandleInput();
}

void BlacksmithPuzzle::ArriveOnWalkHome()
{
    currentPlate = targetPlate;
    if (currentPlate != 0) {
        targetPlate = FindWayHome(currentPlate);
        // The overrun is carried into the next leg: arriving at 0.35 s leaves 0.05 s. One call
        // covers one leg, so a very long frame is caught up over the following Updates.
        stateTimer -= homeStepSeconds;
        return;
    }
    // Freed only on arrival, since FindWayHome leaves used every plate it touches, even those the
    // knight had not stepped on.
    for (std::int32_t i = 0; i < plates.count; ++i)
        plates[i].use = BlacksmithPlate::free;
    state = 1;
    stateTimer = 0;
}

std::int32_t BlacksmithPuzzle::CountPlates(std::int32_t use) const
{
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < plates.count; ++i)
        n += plates[i].use == use ? 1 : 0;
    return n;
}

bool BlacksmithPuzzle::IsStuck() const
{
    for (const std::int32_t link : plates[currentPlate].links)
        if (link >= 0 && plates[link].use == BlacksmithPlate::free)
            return false;
    // With all plates used the knight is not stuck, even with no free link. On this table that
    // happens only on plate 15, where ArriveAfterStep has already taken the walk as solved.
    return CountPlates(BlacksmithPlate::used) < plates.count;
}

// A depth-first search that returns only the first plate of the route; the walk home asks again at
// each plate. The searched mark keeps the recursion from circling back into its own path. From
// plate 8 it tries 5, from there 2, which links to 0, so it returns 5. In this table the first
// slot of plates 1 to 15 holds a lower number, so the first try leads home; from plate 15 the
// route is 14, 11, 10, 9, 7, 4, 1, 0, eight legs or 2.4 s.
std::int32_t BlacksmithPuzzle::FindWayHome(std::int32_t plate)
{
    BlacksmithPlate& from = plates[plate];
    from.use = BlacksmithPlate::searched;
    std::int32_t next = -1;
    for (const std::int32_t link : from.links) {
        if (link < 0)
            continue;
        if (link == 0 || (plates[link].use < BlacksmithPlate::searched && FindWayHome(link) != -1)) {
            next = link;
            break;
        }
    }
    from.use = BlacksmithPlate::used;
    return next;
}

void BlacksmithPuzzle::LayOutSprites()
{
    knight.SetPosition(knightPosition.x, knightPosition.y, 0);
    knight.Commit();
    // Hidden first on each pass, so the ghost goes as soon as no plate is hovered or the knight
    // sets off.
    ghost.SetAlpha(0, 0);
    if (state == 1 && hoveredPlate >= 0) {
        const BlacksmithPlate& plate = plates[hoveredPlate];
        ghost.SetPosition(plate.x, plate.y, 0);
        ghost.SetAlpha(0, ghostAlpha);
        ghost.SetAlpha(1, hoverLinked ? 0 : unlinkedTint);
    }
    ghost.Commit();
    background.Commit();
}
