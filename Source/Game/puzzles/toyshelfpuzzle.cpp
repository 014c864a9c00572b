/*
 * Runs the swapping of halves between places and the closing scene once every toy is formed.
 * Create builds compartments, then places, then halves, each worked out from the one before.
 * HandleInput finds the half under the mouse and ClickHalf sends two halves to each other's place;
 * UpdateHalf takes every half through its own states, and FormToyWithPartner makes matching
 * neighbours dissolve. Update counts the dissolved halves and moves the puzzle's own state on, up
 * to 10. A half's position and the half entry of its place name each other and have to agree while
 * the half rests.
 */
#include "Game/puzzles/toyshelfpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/pieceoutline.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Game/puzzles/wantedcursor.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::int32_t compartmentX[] = {180, 432, 680}; // by column
constexpr std::int32_t compartmentWidth[] = {234, 230, 234};
constexpr std::int32_t compartmentTop = 72;
constexpr std::int32_t compartmentPitch = 138;
constexpr std::int32_t compartmentHeight = 112;
constexpr float leftPlace = 0.27f;
constexpr float rightPlace = 0.73f;

constexpr std::int32_t halfHeight = 160;
constexpr std::int32_t sheetColumns = 8;

constexpr float toyLeft = 170;
constexpr float toyWidth = 250;
// Each top is the one before plus its height, as in 50 + 160 = 210 and 210 + 136 = 346. The first
// row is taller, so the rows have no common pitch.
constexpr float toyTop[4] = {50, 210, 346, 482};
constexpr float toyHeight[4] = {160, 136, 136, 136};

constexpr float wandX = 979;
constexpr float wandY = 213;
constexpr float glassX = 994;
constexpr float glassY = 258;
constexpr float glassWidth = 120;
constexpr float glassTravel = 108;
constexpr float glassHeight = 174;

constexpr float firstMovingDepth = 30;
// A moving half's outline lies outlineBelow under it, so a step of 10 keeps halves and outlines
// apart: 30 with 28, then 40 with 38.
constexpr float movingDepthStep = 10;
constexpr float effectDepth = 50;

constexpr float swingSeconds = 1.4f;
constexpr float dissolveDelay = 0.4f;
constexpr float dissolveRate = 2;
constexpr float glassSeconds = 1;
constexpr float closeSeconds = 1.5f;

// Both indices are odd, and UpdateScenery relies on that: it takes a toy's alpha from the even
// half, so an absent even half would show the finished toy.
constexpr std::int32_t firstMissing = 15;
constexpr std::int32_t secondMissing = 17;
constexpr std::int32_t firstHalfAct = 0;
constexpr std::int32_t secondHalfAct = 1;
constexpr std::int32_t wandAct = 3;

} // namespace

ToyShelfPuzzle::ToyShelfPuzzle() = default;

ToyShelfPuzzle::~ToyShelfPuzzle() = default;

std::int32_t ToyShelfPuzzle::StartPosition(std::int32_t half)
{
    // Even halves take the odd places and odd halves the even ones, each place once: half 0 goes
    // to 5, half 20 to 25 % 24 = 1, half 1 to 22. Half 2k starts two compartments past its own,
    // wrapping round, so no toy is formed at the start. A new formula has to keep both properties.
    return half % 2 == 0 ? (half + 5) % halfCount : halfCount - 1 - half;
}

FRect ToyShelfPuzzle::ToyRect(std::int32_t k)
{
    // Toy 4 is in row 1, column 1, which gives x 170 + 250 = 420, y 210 and a size of 250 by 136.
    const std::int32_t row = k / columns;
    return {toyLeft + toyWidth * static_cast<float>(k % columns), toyTop[row], toyWidth, toyHeight[row]};
}

void ToyShelfPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetWholeImage(wand, FindTexture("puzzle.wand"));
    wand.SetPosition(wandX, wandY, 0);
    wand.SetDepth(1);
    layers->Add(&wand);
    SetWholeImage(glass, FindTexture("puzzle.glass"));
    glass.SetPosition(glassX, glassY, 0);
    glass.SetDepth(2);
    layers->Add(&glass);
    SetUpSparkles();

    // The lists are emptied first, so that a repeated Create doesn't add to the old entries.
    halves.Clear();
    positions.count = 0;
    toys.Clear();
    toyEffects.Clear();
    compartments.count = 0;
    for (std::int32_t k = 0; k < toyCount; ++k) {
        const std::int32_t column = k % columns;
        compartments.PushBack({compartmentX[column], compartmentTop + compartmentPitch * (k / columns),
                               compartmentWidth[column], compartmentHeight});
    }
    AddPlaces();
    AddHalves();
    AddToys();

    state = 0;
    stateTimer = 0;
    glowClock = 0;
    glassSlide = 0;
    hovered = -1;
    selected = -1;
    busyState = idle;
    solvedByPlay = 0;
    // Comes last because it overrides the half states and the puzzle state set above.
    TakeDoneActs();
}

void ToyShelfPuzzle::SetUpSparkles()
{
    StartPictureShader(sparkleShader, "star5", additiveTinted, 0.8f, 1.2f);
    SetEmissionBox(sparkleShader, 1005, 270, 80, 150, true);
    sparkleShader.SetAcceleration(0, 0, 10, 30);
    sparkleShader.SetOscillationX(1, 4, 0.4f * pi, pi, 0, twoPi, 0, 0);
    sparkleShader.SetColors(0xffff81f2, 0xffffa581);
    sparkleShader.SetSize(0.3f, 0.8f);
    AddKeys(sparkleShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.6f, 1}, {1, 0}});
    sparkles.Reset();
    sparkles.SetShader(0, &sparkleShader);
    sparkles.SetDepth(effectDepth);
    layers->Add(&sparkles);
}

void ToyShelfPuzzle::AddPlaces()
{
    for (std::int32_t p = 0; p < halfCount; ++p) {
        // Places 0 and 1 share compartment 0: x is 180 + 234 * 0.27 = 243.18 and 350.82, y is 72 +
        // 56 - 4 = 124 for both.
        const ToyShelfCompartment& c = compartments[p / 2];
        positions.PushBack({static_cast<float>(c.x) + static_cast<float>(c.width) * (p % 2 == 0 ? leftPlace : rightPlace),
                            static_cast<float>(c.y) + static_cast<float>(c.height) / 2 - 4, -1});
    }
}

void ToyShelfPuzzle::AddHalves()
{
    ImageInfo frames;
    frames.Set(FindTexture("puzzle.parts"), 0, 0, halfWidth, halfHeight, halfCount, sheetColumns, sheetRows);
    ImageInfo shadowFrames;
    shadowFrames.Set(FindTexture("puzzle.parts_shadows"), 0, 0, halfWidth, halfHeight, halfCount, sheetColumns,
                     sheetRows);
    for (std::int32_t i = 0; i < halfCount; ++i) {
        ToyShelfPuzzleItem& half = *halves.Add();
        const std::int32_t p = StartPosition(i);
        half.position = p;
        // A target equal to the position means that no swap is under way.
        half.target = p;
        half.x = positions[p].x;
        half.y = positions[p].y;
        half.state = ToyShelfPuzzleItem::appearing;
        half.timer = 0;
        // The link back from the place, by which FormToyWithPartner finds a neighbour.
        positions[p].half = i;

        half.sprite.SetImageInfo(&frames);
        half.sprite.SetFrame(i);
        half.sprite.SetBlend(1, additiveBlend);
        half.sprite.SetAnchor(0.5f, 0.5f);
        half.sprite.SetAlpha(0, 1);
        half.sprite.SetScale(1, 1);
        half.sprite.SetDepth(restingDepth);
        layers->Add(&half.sprite);

        half.shadow.SetImageInfo(&shadowFrames);
        half.shadow.SetFrame(i);
        half.shadow.SetAnchor(0.5f, 0.5f);
        half.shadow.SetAlpha(0, 1);
        half.shadow.SetScale(1, 1);
        half.shadow.SetDepth(shadowDepth);
        layers->Add(&half.shadow);

        half.outline.Setup(&half.sprite, outlineRadius, outlineColour, additiveTinted);
        half.outline.SetDepth(restingDepth - 1);
        layers->Add(&half.outline);
        // These two wait unseen in UpdateHalf until their interaction is done.
        if (i == firstMissing || i == secondMissing)
            half.state = ToyShelfPuzzleItem::missing;
    }
}

void ToyShelfPuzzle::AddToys()
{
    ITexture* sheet = FindTexture("puzzle.toys");
    for (std::int32_t k = 0; k < toyCount; ++k) {
        const FRect rect = ToyRect(k);
        Sprite& toy = *toys.Add();
        toy.SetImageRect(sheet, rect.x, rect.y, rect.width, rect.height);
        toy.SetPosition(rect.x, rect.y, 0);
        // the formed toy glows additively on its second pass
        toy.SetBlend(1, additiveBlend);
        // Hidden for now; UpdateScenery sets this alpha anew in each update.
        toy.SetAlpha(0, 0);
        toy.SetDepth(restingDepth);
        layers->Add(&toy);

        ToyEffect& effect = *toyEffects.Add();
        effect.SetDepth(effectDepth);
        layers->Add(&effect);
    }
}

void ToyShelfPuzzle::TakeDoneActs()
{
    for (const auto& [act, h] : {std::pair{firstHalfAct, firstMissing}, {secondHalfAct, secondMissing}})
        if (IsActDone(*this, act)) {
            // Half already put in on an earlier visit: with full alpha it skips the fade and rests
            // after the first update with time passed.
            halves[h].state = ToyShelfPuzzleItem::appearing;
            halves[h].sprite.SetAlpha(0, 1);
        }
    if (IsActDone(*this, solvedAct)) {
        // Two seconds is past glassSeconds, so the next Update works out a fully open glass
        // instead of sliding it again.
        stateTimer = 2;
        glassSlide = 1;
        solvedByPlay = 1;
        state = 3;
        for (std::int32_t h = 0; h < halves.count; ++h) {
            // Dissolving with alpha 0 hides the halves at once and lets UpdateScenery show every
            // toy in full.
            halves[h].state = ToyShelfPuzzleItem::dissolving;
            halves[h].sprite.SetAlpha(0, 0);
        }
    }
}

void ToyShelfPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void ToyShelfPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

bool ToyShelfPuzzle::IsBusy() { return busyState >= 0 || state >= 4; }

void ToyShelfPuzzle::Skip()
{
    // Works only in play. The halves stay as they are and solvedByPlay stays 0; Update does the
    // rest from state 2.
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void ToyShelfPuzzle::HandleInput()
{
    const std::int32_t previous = hovered;
    hovered = -1;
    if (!PassesInputGuard())
        return;
    std::int32_t wantedCursor = mouse->RequestedCursor();

    if (state == 1) {
        const auto px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
        const auto py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
        for (std::int32_t h = 0; h < halves.count; ++h) {
            const ToyShelfPuzzleItem& half = halves[h];
            // A half's x and y are its centre, so the box reaches 64 to each side and 80 up and
            // down.
            const FRect box{half.x - halfWidth / 2.0f, half.y - halfHeight / 2.0f, halfWidth, halfHeight};
            // Halves that move, fade or dissolve can't be picked, so a running swap can't be given
            // a new target.
            if (half.state != ToyShelfPuzzleItem::resting || !box.Contains(px, py))
                continue;
            // The sound comes only when the mouse reaches another half, not in each frame spent
            // over the same one.
            if (h != previous)
                PlaySfxOnce("sfx.select", selectVolume, selectRepeat);
            hovered = h;
            wantedCursor = interactCursor;
            if (mouse->WasPressed(MouseDevice::buttonLeft))
                ClickHalf(h);
            // Boxes may overlap; stopping at the first hit lets one click reach one half only.
            break;
        }
    }

    RequestWantedCursor(*mouse, wantedCursor);
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

void ToyShelfPuzzle::ClickHalf(std::int32_t h)
{
    // The selected half may have begun to dissolve when an earlier swap brought its partner beside
    // it. It can't be swapped then, and the clicked half becomes the new selection below.
    if (selected >= 0 && selected != h && halves[selected].state == ToyShelfPuzzleItem::resting) {
        ToyShelfPuzzleItem& first = halves[selected];
        ToyShelfPuzzleItem& second = halves[h];
        // Only the targets change here. Position and the places' entries follow in SwingHalf on
        // arrival, as the swing needs the starting place until then.
        first.target = second.position;
        second.target = first.position;
        for (ToyShelfPuzzleItem* half : {&first, &second}) {
            // Both timers start together, so both halves arrive within the same Update.
            half->state = ToyShelfPuzzleItem::moving;
            half->timer = 0;
        }
        selected = -1;
        PlaySfx("sfx.swap", 0);
    } else if (selected == h) {
        // A second click on the selected half drops the selection.
        selected = -1;
    } else {
        selected = h;
        PlaySfx("sfx.select", 0);
    }
}

void ToyShelfPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    glowClock += seconds;
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0 && IsActDone(*this, firstHalfAct) && IsActDone(*this, secondHalfAct)) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
        for (std::int32_t h = 0; h < halves.count; ++h)
            halves[h].state = ToyShelfPuzzleItem::appearing;
    }
    if (state == 2) {
        // Leaving state 2 at once makes the completion and the sound happen a single time.
        state = 3;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.slide", 0);
    }
    if (state == 3 && stateTimer > 0) {
        // Slides fast at first and slower towards the end: after 0.5 s left is 0.5 and the slide
        // already 0.75.
        const float left = 1 - std::min(stateTimer / glassSeconds, 1.0f);
        glassSlide = 1 - left * left;
        if (IsActDone(*this, wandAct)) {
            state = 4;
            stateTimer = 0;
        }
    }
    if (state == 4 && stateTimer > 0) {
        wand.SetAlpha(0, 1 - std::min(stateTimer / wandFadeSeconds, 1.0f));
        if (stateTimer >= wandFadeSeconds) {
            state = 5;
            stateTimer = 0;
        }
    }
    if (state == 5 && stateTimer > closeSeconds) {
        state = 10;
        stateTimer = 0;
    }
    if (state == 2 || state == 3) {
        // Without this test a further source would be added in every frame.
        if (sparkles.GetSourceCount() == 0) {
            const Vector2 rate{16, 20};
            const Vector2 noDelay{0, 0};
            sparkles.AddSource(0, &rate, &noDelay);
        }
    } else {
        sparkles.ClearSources();
    }

    // Shared by all halves of this frame: each moving one takes the current depth and raises it
    // for the next.
    float movingDepth = firstMovingDepth;
    std::int32_t gone = 0;
    for (std::int32_t h = 0; h < halves.count; ++h)
        gone += UpdateHalf(h, seconds, movingDepth) ? 1 : 0;
    // Halves count as gone only when dissolved, so missing ones at alpha 0 don't help to solve the
    // puzzle. The state test keeps a solved entry, where all are gone from the start, from running
    // this again.
    if (state == 1 && gone == halfCount) {
        solvedByPlay = 1;
        stateTimer = 0;
        state = 2;
    }
    UpdateScenery(seconds);
}

bool ToyShelfPuzzle::UpdateHalf(std::int32_t h, float seconds, float& movingDepth)
{
    ToyShelfPuzzleItem& half = halves[h];
    // The states below act only on a timer above zero, so a negative value works as a delay.
    half.timer += seconds;
    bool gone = false;
    switch (half.state) {
    case ToyShelfPuzzleItem::missing:
        half.sprite.SetAlpha(0, 0);
        if ((h == firstMissing && IsActDone(*this, firstHalfAct)) ||
            (h == secondMissing && IsActDone(*this, secondHalfAct))) {
            half.state = ToyShelfPuzzleItem::appearing;
            half.timer = 0;
        }
        break;
    case ToyShelfPuzzleItem::appearing:
        if (half.timer > 0) {
            const float alpha = std::min(half.sprite.GetAlpha(0) + seconds / appearSeconds, 1.0f);
            half.sprite.SetAlpha(0, alpha);
            if (alpha >= 1) {
                half.state = ToyShelfPuzzleItem::resting;
                half.timer = 0;
            }
        }
        break;
    case ToyShelfPuzzleItem::resting:
        if (half.timer > 0) {
            // The hovered depth wins over the selected one, whereas the glow further down puts the
            // selection first.
            half.sprite.SetDepth(h == hovered    ? hoveredDepth
                                 : h == selected ? selectedDepth
                                                 : restingDepth);
            FormToyWithPartner(h);
        }
        break;
    case ToyShelfPuzzleItem::moving:
        if (half.timer > 0)
            SwingHalf(h, movingDepth);
        break;
    case ToyShelfPuzzleItem::dissolving:
        if (half.timer > 0)
            half.sprite.SetAlpha(0, std::max(half.sprite.GetAlpha(0) - dissolveRate * seconds, 0.0f));
        // Tested even while the delay runs, so a half that enters this state at alpha 0 counts at
        // once.
        gone = half.sprite.GetAlpha(0) <= 0;
        break;
    default:
        break;
    }

    const float glow = h == selected ? selectedGlow : h == hovered ? hoveredGlow : 0;
    half.sprite.SetAlpha(1, glow);
    half.sprite.SetPosition(half.x, half.y, half.sprite.z);
    half.sprite.Commit();
    // The shadow copies the half's alpha after the switch has changed it, so both fade in the same
    // frame.
    half.shadow.SetAlpha(0, half.sprite.GetAlpha(0));
    half.shadow.SetPosition(half.x, half.y, half.shadow.z);
    half.shadow.Commit();
    half.outline.SetAlpha(half.state == ToyShelfPuzzleItem::dissolving ? 0 : glow);
    half.outline.SetCentre(half.sprite.x, half.sprite.y);
    half.outline.SetDepth(half.sprite.GetDepth() - outlineBelow);
    half.outline.Layout();
    return gone;
}

void ToyShelfPuzzle::FormToyWithPartner(std::int32_t h)
{
    const std::int32_t place = halves[h].position;
    // Flipping the lowest bit gives the other place of the compartment: 6 becomes 7 and 7 becomes
    // 6.
    const std::int32_t partner = positions[place ^ 1].half;
    const std::int32_t k = place / 2;
    // Both halves must rest and belong to this compartment's toy, on whichever side they lie:
    // halves 6 and 7 form toy 3 on places 7 and 6 too. The resting test also rules out a neighbour
    // that is just leaving, as its place still names it.
    if (partner < 0 || halves[partner].state != ToyShelfPuzzleItem::resting || h / 2 != k || partner / 2 != k)
        return;
    for (ToyShelfPuzzleItem* half : {&halves[h], &halves[partner]}) {
        // Both change together, so the partner's own update can't start the effect a second time.
        // They stay whole for 0.4 s under the burst, then fade in 0.5 s at dissolveRate.
        half->timer = -dissolveDelay;
        half->state = ToyShelfPuzzleItem::dissolving;
    }
    const FRect rect = ToyRect(k);
    toyEffects[k].Start(rect.x + rect.width / 2, rect.y + rect.height / 2, 0);
    PlaySfx("sfx.formed", 0);
}

void ToyShelfPuzzle::SwingHalf(std::int32_t h, float& movingDepth)
{
    ToyShelfPuzzleItem& half = halves[h];
    const ToyShelfPosition& from = positions[half.position];
    ToyShelfPosition& to = positions[half.target];
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Equal places would give a length of 0, and this keeps them from being divided by it.
    const float ux = length > 0 ? dx / length : dx;
    const float uy = length > 0 ? dy / length : dy;
    const float k = std::min(half.timer / swingSeconds, 1.0f);
    // The distance left shrinks as m while the direction turns by (1 - m) * 90 degrees. Halfway in
    // time k is 0.5 and m 0.25: a quarter of the way is left, turned by 67.5 degrees. Two swapped
    // halves stay opposite each other about the midpoint, so they pass without meeting.
    const float m = (1 - k) * (1 - k);
    const float turn = (1 - m) * pi / 2;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    half.x = to.x + (ux * c - uy * s) * length * m;
    half.y = to.y + (ux * s + uy * c) * length * m;
    if (half.timer >= swingSeconds) {
        // The place left behind isn't cleared, because the other half of the swap writes itself
        // there in the same Update. The timer of 0 puts off the search for a partner to the next
        // one, when both entries are right.
        to.half = h;
        half.timer = 0;
        half.state = ToyShelfPuzzleItem::resting;
        half.position = half.target;
    }
    half.sprite.SetDepth(movingDepth);
    movingDepth += movingDepthStep;
}

void ToyShelfPuzzle::UpdateScenery(float seconds)
{
    for (std::int32_t k = 0; k < toys.count; ++k) {
        Sprite& toy = toys[k];
        // The toy fades in exactly as its even half fades out; this runs after UpdateHalf, so both
        // use this frame's alpha.
        toy.SetAlpha(0, 1 - halves[2 * k].sprite.GetAlpha(0));
        // Swings between 0.9 and 0.1 with a period of 2 s.
        toy.SetAlpha(1, 0.5f + 0.4f * std::cos(pi * glowClock));
        toy.Commit();
    }
    for (std::int32_t k = 0; k < toyEffects.count; ++k)
        toyEffects[k].Update(seconds);
    sparkles.Update(seconds);
    wand.Commit();
    // The shift to the right equals the width cut off, so the right edge stays at 1114: at a slide
    // of 0.5 the glass starts at 1048 and is 66 wide, fully open at 1102 and 12 wide.
    glass.SetPosition(glassX + glassTravel * glassSlide, glassY, glass.z);
    glass.SetSourceRect(0, 0, glassWidth - glassTravel * glassSlide, glassHeight);
    glass.Commit();
    background.Commit();
}
