/*
 * Runs a puzzle in which the birds must be sent home in the order of their indices. State 0 is the
 * opening, 1 waits for a click, 2 has birds in flight, 3 is solved, 4 waits for the key to be
 * taken, 5 closes and 10 is closed. HandleInput sends a clicked bird off, and Update moves the
 * birds and calls JudgeOrder when they have settled. Create restores a saved solution and goes
 * straight to state 4.
 */
#include "Game/puzzles/birdpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstdio>

namespace {

struct BirdRow {
    float sourceX, sourceY;
    std::int32_t frameWidth;
    float anchorX, anchorY;
    float startX, startY;
    float homeX, homeY;
    float depth;
    float shadowScale;
};

// A row's place in the table is the bird's place in the required order, and also numbers its mask
// and its sound. Reordering rows changes the solution.
constexpr BirdRow birdTable[BirdPuzzle::birdCount] = {
    {360, 340, 256, 186, 120, 530, 505, 275, 455, 5, 1.3f},
    {0, 340, 180, 64, 120, 710, 530, 812, 608, 5, 1.0f},
    {360, 170, 180, 60, 110, 820, 465, 984, 546, 5, 0.85f},
    {360, 0, 180, 84, 84, 740, 220, 1090, 180, 8, 1.2f},
    {0, 0, 180, 128, 140, 650, 395, 605, 289, 5, 1.3f},
    {0, 170, 180, 86, 110, 840, 380, 803, 245, 5, 1.3f},
};

constexpr float maxStartDelay = 0.2f;

// Drawn anew for each bird, so a group does not take off in step.
float StartDelay() { return maxStartDelay * globalRng.NextFloat(); }

} // namespace

BirdPuzzle::BirdPuzzle() = default;

BirdPuzzle::~BirdPuzzle() = default;

void BirdPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);

    ITexture* sheet = FindTexture("puzzle.birds");
    textPanel.SetImageRect(sheet, 768, 0, 256, 140);
    textPanel.SetAnchor(0.5f, 0.5f);
    textPanel.SetAlpha(0, 1);
    textPanel.SetPosition(690, 430, 0);
    textPanel.SetDepth(2);
    layers->Add(&textPanel);

    SetWholeImage(key, FindTexture("puzzle.key"));
    key.SetAlpha(0, 0);
    key.SetPosition(756, 331, 0);
    key.SetDepth(1);
    layers->Add(&key);

    // The pool is emptied first so that the bird count matches birdCount, which JudgeOrder
    // compares against.
    birds.Clear();
    for (std::int32_t i = 0; i < birdCount; ++i)
        AddBird(i);

    stateTimer = 0;
    totalTime = 0;
    state = 0;
    hovered = -1;
    busyState = idle;
    solvedByPlay = false;
    PlaySfx("sfx.enter", 0);

    // The saved acts must be loaded before solvedAct is tested. A solved puzzle shows its key at
    // once instead of fading it in, with the birds already at home.
    LoadState(savedBlock);
    if (IsActDone(*this, solvedAct)) {
        key.SetAlpha(0, 1);
        stateTimer = 0;
        state = 4;
    }
}

void BirdPuzzle::AddBird(std::int32_t i)
{
    const BirdRow& row = birdTable[i];
    BirdPuzzleItem& bird = *birds.Add();
    ImageInfo frames;
    frames.Set(FindTexture("puzzle.birds"), static_cast<std::int32_t>(row.sourceX),
               static_cast<std::int32_t>(row.sourceY), row.frameWidth, static_cast<std::int32_t>(BirdPuzzleItem::frameHeight),
               2, 2, 1);
    bird.sprite.SetImageInfo(&frames);
    bird.anchor = {row.anchorX, row.anchorY};
    // The table gives anchors in pixels and the sprite takes fractions of a frame: 186 in a frame
    // 256 wide becomes about 0.73.
    bird.sprite.SetAnchor(row.anchorX / static_cast<float>(row.frameWidth), row.anchorY / BirdPuzzleItem::frameHeight);
    bird.sprite.SetDepth(row.depth);
    layers->Add(&bird.sprite);

    SetWholeImage(bird.shadow, FindTexture("puzzle.shadow"));
    bird.shadow.SetAnchor(0.5f, 0.6f);
    bird.shadow.SetScale(row.shadowScale, row.shadowScale);
    bird.shadow.SetDepth(shadowDepth);
    layers->Add(&bird.shadow);

    char maskName[32];
    std::snprintf(maskName, sizeof maskName, "puzzle.mask%d", i);
    bird.mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find(maskName));
    if (!bird.mask)
        DebugPrint("BirdPuzzle > no mask \"%s\"; that bird cannot be clicked\n", maskName);

    bird.stateTimer = 0;
    bird.frameTimer = 0;
    bird.state = BirdPuzzleItem::resting;
    bird.start = {row.startX, row.startY};
    bird.home = {row.homeX, row.homeY};
    // Birds begin at home, the solved picture; the first Update of an unsolved puzzle sends them
    // to their start places.
    bird.position = bird.home;
    bird.homeBound = true;
}

void BirdPuzzle::Render()
{
    // The other sprites were given to the layer manager in Create, so just the background is drawn
    // here.
    if (IsActive())
        background.Render();
}

void BirdPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

bool BirdPuzzle::IsBusy() { return busyState >= 0 || state >= 5; }

void BirdPuzzle::Skip()
{
    // Skipping works only while the puzzle is in play. State 3 is then carried out by the next
    // Update, and solvedByPlay stays false.
    if (state != 1 && state != 2)
        return;
    state = 3;
    stateTimer = 0;
}

void BirdPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    hovered = -1;
    if (state == 1) {
        PickBird();
        // This asks where the birds are bound, not whether they have landed, so the last click
        // completes the puzzle while that bird is still flying. The other five are home by then,
        // so the last one cannot be out of order.
        if (AllHomeBound())
            CompleteInteraction(u"Puzzle");
    }
    // Taking the key starts the closing, and the timer restarts because Update measures
    // closingSeconds from here.
    if (state == 4 && IsActDone(*this, keyAct)) {
        state = 5;
        stateTimer = 0;
    }
    if (hovered >= 0)
        mouse->SetCursor(interactCursor, 1);
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

void BirdPuzzle::PickBird()
{
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    for (std::int32_t i = 0; i < birds.count; ++i) {
        BirdPuzzleItem& bird = birds[i];
        // A bird can be picked when it rests away from home and lies under the pointer. Where
        // birds overlap, the lowest index wins, as the loop returns at the first hit.
        if (bird.state != BirdPuzzleItem::resting || bird.homeBound || !bird.HitTest(x, y))
            continue;
        hovered = i;
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            bird.SetOff(true, i == hoveringBird, 0);
            // Leaving state 1 blocks further picks until the flight has been judged.
            state = 2;
            char sound[32];
            std::snprintf(sound, sizeof sound, "sfx.bird%d", i);
            PlaySfx(sound, 0);
        }
        return;
    }
}

bool BirdPuzzle::AllHomeBound() const
{
    for (std::int32_t i = 0; i < birds.count; ++i)
        if (!birds[i].homeBound)
            return false;
    return true;
}

void BirdPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    totalTime += seconds;
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0) {
        stateTimer = 0;
        // The birds now fly out to their start places. When they settle, JudgeOrder finds none at
        // home and moves to state 1, which opens the puzzle to clicks.
        state = 2;
        owner->ShowSkipMeter(true);
        for (std::int32_t i = 0; i < birds.count; ++i)
            birds[i].SetOff(false, false, StartDelay());
    }
    // State 3 lasts until this one step. After a skip the birds still away are sent home here;
    // after a solution by play there are none.
    if (state == 3) {
        state = 4;
        owner->ShowSkipMeter(false);
        PlaySfx("sfx.enter", 0);
        CompleteInteraction(u"Puzzle");
        for (std::int32_t i = 0; i < birds.count; ++i)
            if (!birds[i].homeBound)
                birds[i].SetOff(true, false, 0);
    }
    if (state == 5 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    bool allResting = true;
    for (std::int32_t i = 0; i < birds.count; ++i) {
        // Resting is read before the bird moves, so one that lands in this frame is judged in the
        // next at the earliest.
        allResting = allResting && birds[i].state == BirdPuzzleItem::resting;
        birds[i].Update(seconds, totalTime, i == hoveringBird);
    }
    if (state == 2 && allResting)
        JudgeOrder();

    background.Commit();
    textPanel.Commit();
    if (IsActDone(*this, solvedAct)) {
        // The key fades in during states 1 to 4 and out once closing begins, over keyFadeSeconds.
        // Until the act is done its alpha stays at the 0 set in Create.
        const float direction = state >= 1 && state <= 4 ? 1.0f : -1.0f;
        key.SetAlpha(0, Clamped01(key.GetAlpha(0) + direction * seconds / keyFadeSeconds));
    }
    key.Commit();
}

// The order holds when the birds at home form an unbroken run from index 0. Birds 0, 1 and 2 at
// home pass and lead back to state 1; birds 0, 1 and 3 fail, because 3 is home without 2. Bird 0
// has no predecessor to check.
void BirdPuzzle::JudgeOrder()
{
    std::int32_t home = 0;
    bool broken = false;
    for (std::int32_t i = 0; i < birds.count; ++i) {
        if (!birds[i].homeBound)
            continue;
        ++home;
        broken = broken || (i > 0 && !birds[i - 1].homeBound);
    }
    stateTimer = 0;
    if (broken) {
        for (std::int32_t i = 0; i < birds.count; ++i)
            if (birds[i].homeBound)
                birds[i].SetOff(false, false, StartDelay());
        // The state stays 2 while the birds fly back, so they are judged again on landing, with
        // none at home, and play resumes in state 1.
        return;
    }
    state = home == birdCount ? 3 : 1;
    solvedByPlay = state == 3;
}
