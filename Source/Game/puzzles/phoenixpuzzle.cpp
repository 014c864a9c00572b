/*
 * Runs an egg-jumping puzzle on a row of pedestals and then lets the player open a book. Create
 * builds pedestals, eggs and particles, and SyncWithZones adjusts them to interactions already
 * done. HandleInput starts the jumps and Update carries them out, checks for the solution and
 * moves the states on. Occupancy is kept on both sides, in the egg's pedestal and in the
 * pedestal's egg, and the two differ on purpose during a jump: the pedestals change at take-off,
 * the egg's own number on landing.
 */
#include "Game/puzzles/phoenixpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/pieceoutline.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rect.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t pedestalColours[PhoenixPuzzle::pedestalCount] = {
    0xffddcc44, 0xff141414, 0xfff25c13, 0xff000000, 0xffa131f0, 0xffe62b2b, 0xff6d6d6d};
// The eggs start in reverse order: egg 0 stands on pedestal 6 and belongs on 0, egg 5 stands on 0
// and belongs on 6. Pedestal 3 is free both here and in the solution.
constexpr std::int32_t startPedestals[PhoenixPuzzle::eggCount] = {6, 5, 4, 2, 1, 0};
constexpr std::int32_t darkPedestal = 1; // drawn tinted, not additive

constexpr float pedestalLeft = 196;
constexpr float pedestalPitch = 144;
constexpr float pedestalY = 492;
constexpr float startRise = 56;
constexpr float riseFloor = 4;
constexpr std::int32_t eggWidth = 64;
constexpr std::int32_t eggHeight = 128;
constexpr std::int32_t eggFrames = 7;
constexpr std::int32_t splatterSize = 256;
constexpr std::int32_t splatterFrames = 4;

constexpr float eggDepth = 5;
constexpr float splatterDepth = 11;
constexpr float highlightDepth = 2;
constexpr float storybookDepth = 50;

constexpr float settleSeconds = 3;
constexpr float jumpSeconds = 0.75f;
constexpr float jumpHeight = 128;
constexpr float rockAngle = DegToRad(7);
constexpr float squash = 0.02f;
constexpr float firstSparkleDelay = 0.5f;
constexpr float hoverRepeatSeconds = 0.2f;
constexpr float jumpVolume = 0.65f;

constexpr FRect bookZone{534, 116, 160, 165};
constexpr FRect bookGlow{540, 100, 140, 170};
constexpr const char16_t* bookSearch = u"find15_gepetto";

// Adding a colour as dark as 0xff141414 to the picture would hardly show, so that pedestal's
// particles use the tinted blend.
std::int32_t PresetOf(std::int32_t pedestal) { return pedestal == darkPedestal ? tintedBlend : additiveTinted; }

// The pedestal that glows for the egg: the black middle one counts the third egg.
std::int32_t EggOf(std::int32_t pedestal) { return pedestal < 3 ? pedestal : pedestal - 1; }

} // namespace

PhoenixPuzzle::PhoenixPuzzle() = default;

PhoenixPuzzle::~PhoenixPuzzle() = default;

void PhoenixPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    bookHighlight.Stop();
    bookHighlight.SetDepth(highlightDepth);
    layers->Add(&bookHighlight);
    storybook.Stop();
    storybook.SetDepth(storybookDepth);
    layers->Add(&storybook);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    background.SetAlpha(0, 1);
    AddSprite(closed, "puzzle.closed", 129, 0, 4);
    AddSprite(table, "puzzle.table", 122, 512, 20);
    AddSprite(pedestalRow, "puzzle.pedestals", pedestalHome.x, pedestalHome.y + rise, 10);
    AddSprite(scepter, "puzzle.scepter", scepterHome.x, scepterHome.y + rise, 12);
    // Replaces the whole image that AddSprite has just set with a cut-out; position, alpha and
    // depth stay as given there.
    scepter.SetImageRect(FindTexture("puzzle.scepter"), 44, 12, 934, 102);
    AddSprite(book, "puzzle.book", 467, 79, 1);

    // The pools are emptied before they are filled again, because eggs, shaders and sparkles are
    // later found by index, and that index must match the egg or pedestal number.
    eggs.Clear();
    pedestals.count = 0;
    splatterShaders.Clear();
    sparkles.Clear();
    ImageInfo splash;
    splash.Set(FindTexture("splatter"), 0, splatterSize, splatterSize, splatterSize, splatterFrames, splatterFrames, 1);
    splatter.Reset();
    splatter.SetDepth(splatterDepth);
    layers->Add(&splatter);
    // The pedestals have to exist before the eggs, since AddEgg reads a pedestal's position and
    // enters the egg on it through PutEgg.
    for (std::int32_t i = 0; i < pedestalCount; ++i)
        AddPedestal(i, splash);

    ImageInfo frames;
    frames.Set(FindTexture("puzzle.eggs"), 0, 0, eggWidth, eggHeight, eggFrames, eggFrames, 1);
    for (std::int32_t e = 0; e < eggCount; ++e)
        AddEgg(e, startPedestals[e], frames);

    state = 0;
    stateTimer = 0;
    hovered = -1;
    rise = startRise;
    busyState = idle;
    solvedByPlay = 0;
    // Comes last because it overrides values set above, such as the rise, the state and the eggs'
    // places.
    SyncWithZones();
}

void PhoenixPuzzle::AddSprite(Sprite& sprite, const char* key, float x, float y, float depth)
{
    SetWholeImage(sprite, FindTexture(key));
    sprite.SetPosition(x, y, 0);
    sprite.SetAlpha(0, 1);
    sprite.SetDepth(depth);
    layers->Add(&sprite);
}

void PhoenixPuzzle::AddPedestal(std::int32_t i, const ImageInfo& splash)
{
    // The pedestals stand 144 pixels apart: number 0 at x 196, number 3 at 628 and number 6 at
    // 1060.
    pedestals.PushBack({pedestalLeft + pedestalPitch * static_cast<float>(i), pedestalY, -1});
    const PhoenixPedestal& pedestal = pedestals[i];

    ParticleShader0& shader = *splatterShaders.Add();
    if (splash.texture)
        shader.SetImageInfo(&splash);
    else
        SetWholeImage(shader, nullptr);
    shader.SetBlend(0, PresetOf(i));
    SetEmissionBox(shader, pedestal.x, pedestal.y + 64, 1, 1, true);
    shader.SetLife(2, 3);
    SetScreenSpin(shader, 0, twoPi, -0.31415927f, 0.31415927f);
    shader.SetSize(0.6f, 0.9f);
    shader.SetColors(pedestalColours[i], pedestalColours[i]);
    shader.SetPhase(0, 1);
    const float a = i == darkPedestal ? 0.8f : 0.5f;
    AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, a}, {0.6f, a}, {1, 0}});
    AddKeys(shader, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {1, 0.4f}});
    splatter.SetShader(i, &shader);

    EggSparkle& sparkle = *sparkles.Add();
    sparkle.SetDepth(sparkleDepth);
    layers->Add(&sparkle);
}

void PhoenixPuzzle::AddEgg(std::int32_t e, std::int32_t pedestal, const ImageInfo& frames)
{
    PhoenixPuzzleItem& egg = *eggs.Add();
    egg.settle = 1;
    egg.direction = 1;
    egg.state = PhoenixPuzzleItem::hidden;
    egg.timer = 0;
    PutEgg(e, pedestal);

    egg.sprite.SetImageInfo(&frames);
    egg.sprite.SetFrame(e);
    egg.sprite.SetBlend(1, additiveBlend);
    // In a frame of 64 by 128 the anchor lies at (32, 104), near the bottom, so the egg's position
    // is the point where it stands rather than its middle.
    egg.sprite.SetAnchor(0.5f, 0.8125f);
    egg.sprite.SetAlpha(0, 0);
    egg.sprite.SetScale(1, 1);
    egg.sprite.SetDepth(eggDepth);
    egg.outline.Setup(&egg.sprite, outlineRadius, outlineColour, additiveTinted);
    egg.outline.SetDepth(eggDepth - 1);
    layers->Add(&egg.sprite);
    layers->Add(&egg.outline);
}

// Links egg and pedestal in both directions without emptying the pedestal the egg stood on before;
// a caller that moves eggs must clear that entry itself.
void PhoenixPuzzle::PutEgg(std::int32_t e, std::int32_t pedestal)
{
    PhoenixPuzzleItem& egg = eggs[e];
    egg.x = pedestals[pedestal].x;
    egg.y = pedestals[pedestal].y;
    egg.pedestal = pedestal;
    egg.target = pedestal;
    pedestals[pedestal].egg = e;
}

void PhoenixPuzzle::SyncWithZones()
{
    if (IsActDone(*this, scepterAct))
        scepter.SetAlpha(0, 0);
    // With the alpha already at 1 the appearing state ends at the first update that has a positive
    // time step, so eggs brought earlier show without a fade. The puzzle's own state is left alone
    // here, and Update catches up with it one step at a time.
    if (IsActDone(*this, eggsAct)) {
        rise = 0;
        for (std::int32_t e = 0; e < eggs.count; ++e) {
            eggs[e].state = PhoenixPuzzleItem::appearing;
            eggs[e].timer = 0;
            eggs[e].sprite.SetAlpha(0, 1);
        }
    }
    if (IsActDone(*this, solvedAct)) {
        state = 4;
        stateTimer = 0;
        closed.SetAlpha(0, 0);
        // Every entry is cleared before the eggs are put home; otherwise a pedestal outside the
        // six homes could go on naming an egg that has left it.
        for (std::int32_t p = 0; p < pedestals.count; ++p)
            pedestals[p].egg = -1;
        for (std::int32_t e = 0; e < eggs.count; ++e)
            PutEgg(e, HomeOf(e));
    }
}

// Looks at distance 1 before distance 2, and within a distance the right side overwrites the left.
// With pedestal 3 empty, the egg on 1 gets 3, while the egg on 0 is three places away and gets -1.
std::int32_t PhoenixPuzzle::FindMove(std::int32_t e) const
{
    const std::int32_t from = eggs[e].pedestal;
    for (std::int32_t d = 1; d <= 2; ++d) {
        std::int32_t to = -1;
        if (from - d >= 0 && pedestals[from - d].egg < 0)
            to = from - d;
        if (from + d < pedestalCount && pedestals[from + d].egg < 0)
            to = from + d;
        if (to >= 0)
            return to;
    }
    return -1;
}

void PhoenixPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void PhoenixPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void PhoenixPuzzle::Skip()
{
    if (state != 2)
        return;
    // The next Update then finishes the puzzle as if it were solved, leaving the eggs where they
    // are. The solvedByPlay flag is still 0, because the play state is left at once when it turns
    // 1.
    state = 3;
    stateTimer = 0;
}

void PhoenixPuzzle::HandleInput()
{
    const std::int32_t previous = hovered;
    // Cleared before the guard, so an egg loses its glow when input is blocked; the old value is
    // passed on to tell a new hover from a continuing one.
    hovered = -1;
    if (!PassesInputGuard())
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const bool holding = owner && owner->GetInventoryPanel()->GetHeldItem();
    if (state == 2) {
        PointAtEggs(previous);
    } else if (state == 4 && !holding && bookZone.Contains(x, y)) {
        mouse->SetCursor(searchCursor, 0);
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            const WideString search(bookSearch);
            storybook.Open(&search);
            owner->SetVisible(false);
            state = 5;
        }
    }
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

void PhoenixPuzzle::PointAtEggs(std::int32_t previous)
{
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    // The first egg in index order that is resting, has a move and lies under the pointer takes
    // the hover and the click, and the search ends there.
    for (std::int32_t e = 0; e < eggs.count; ++e) {
        PhoenixPuzzleItem& egg = eggs[e];
        if (egg.state != PhoenixPuzzleItem::resting)
            continue;
        const std::int32_t to = FindMove(e);
        if (to < 0 || !egg.sprite.HitTest(x, y))
            continue;
        if (e != previous)
            PlaySfxOnce("sfx.mouseclick", hoverVolume, hoverRepeatSeconds);
        hovered = e;
        mouse->SetCursor(interactCursor, 0);
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            egg.timer = 0;
            egg.target = to;
            egg.state = PhoenixPuzzleItem::jumping;
            // The pedestals change hands at take-off, so no second egg can pick the same target,
            // and the one just left is open to others during the jump. The egg's own pedestal
            // number waits for the landing, as the flight path starts from it.
            pedestals[egg.pedestal].egg = -1;
            pedestals[to].egg = e;
            PlaySfxEx("sfx.eggsjump", jumpVolume, centrePan, 0);
        }
        return;
    }
}

void PhoenixPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0 && IsActDone(*this, scepterAct)) {
        state = 1;
        stateTimer = 0;
    }
    if (state == 1 && stateTimer > 0 && IsActDone(*this, eggsAct)) {
        state = 2;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
        for (std::int32_t e = 0; e < eggs.count; ++e) {
            eggs[e].state = PhoenixPuzzleItem::appearing;
            eggs[e].timer = 0;
        }
    }
    if (state == 2 && stateTimer > 0) {
        // The pedestals come up fast and slow down: 2 * (56 + 4) = 120 pixels a second at first, 8
        // near the end. The added 4 lets the rise reach 0, after about 1.35 seconds, and the
        // maximum keeps it from going below.
        rise = std::max(rise - seconds * 2 * (rise + riseFloor), 0.0f);
        // Taken as solved until an egg proves otherwise. An egg must also be resting, so the last
        // jump has to land before the puzzle counts as done.
        solvedByPlay = 1;
        for (std::int32_t e = 0; e < eggs.count; ++e)
            if (eggs[e].pedestal != HomeOf(e) || eggs[e].state != PhoenixPuzzleItem::resting)
                solvedByPlay = 0;
        if (solvedByPlay) {
            state = 3;
            stateTimer = 0;
        }
    }
    // Reached from a solution in this same update or from Skip, and left at once, so the
    // completion and the sound happen a single time.
    if (state == 3) {
        state = 4;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.open", 0);
    }
    if (state == 4 && stateTimer > 0) {
        closed.SetAlpha(0, Clamped01(closed.GetAlpha(0) - seconds / fadeSeconds));
        if (!bookHighlight.IsActive())
            bookHighlight.SetRect(bookGlow, 0);
    }

    for (std::int32_t e = 0; e < eggs.count; ++e)
        UpdateEgg(e, seconds);
    if (IsActDone(*this, scepterAct))
        scepter.SetAlpha(0, Clamped01(scepter.GetAlpha(0) - seconds / fadeSeconds));
    UpdateSparkles(seconds);
    bookHighlight.Update(seconds);
    storybook.Update(seconds);

    // Testing for missing sources starts the splatter once, whether the state was reached by play
    // or restored by SyncWithZones.
    if (state > 1 && splatter.GetSourceCount() == 0) {
        const Vector2 rate{4, 5};
        const Vector2 noDelay{0, 0};
        for (std::int32_t p = 0; p < pedestalCount; ++p)
            if (p != emptyPedestal)
                splatter.AddSource(p, &rate, &noDelay);
    }
    // The splatter rises with the pedestals it comes off, every group alike.
    splatter.SetAllGroupOffsets(0, rise, 0);
    splatter.Update(seconds);

    background.Commit();
    closed.Commit();
    table.Commit();
    pedestalRow.SetPosition(pedestalHome.x, pedestalHome.y + rise, 0);
    scepter.SetPosition(scepterHome.x, scepterHome.y + rise, 0);
    pedestalRow.Commit();
    scepter.Commit();
    book.Commit();
}

void PhoenixPuzzle::UpdateEgg(std::int32_t e, float seconds)
{
    PhoenixPuzzleItem& egg = eggs[e];
    egg.timer += seconds;
    switch (egg.state) {
    case PhoenixPuzzleItem::hidden:
        egg.sprite.SetAlpha(0, 0);
        break;
    case PhoenixPuzzleItem::appearing:
        if (egg.timer > 0) {
            egg.sprite.SetAlpha(0, egg.sprite.GetAlpha(0) + seconds / fadeSeconds);
            if (egg.sprite.GetAlpha(0) >= 1) {
                egg.state = PhoenixPuzzleItem::resting;
                egg.timer = 0;
            }
        }
        break;
    case PhoenixPuzzleItem::resting:
        if (egg.timer > 0)
            egg.settle = Clamped01(egg.settle + seconds / settleSeconds);
        break;
    case PhoenixPuzzleItem::jumping:
        if (egg.timer > 0) {
            const PhoenixPedestal& from = pedestals[egg.pedestal];
            const PhoenixPedestal& to = pedestals[egg.target];
            const float p = std::min(egg.timer / jumpSeconds, 1.0f);
            egg.x = from.x + (to.x - from.x) * p;
            // The sine lifts the egg by 128 pixels at half time and by nothing at either end. From
            // pedestal 1 to 3 the middle of the jump is at x 484, y 492 - 128 = 364.
            egg.y = from.y + (to.y - from.y) * p - std::sin(pi * p) * jumpHeight;
            egg.settle = 1;
            if (egg.timer >= jumpSeconds) {
                egg.state = PhoenixPuzzleItem::resting;
                egg.timer = 0;
                egg.pedestal = egg.target;
                // Starts the rocking that the resting state plays out over 3 seconds; during the
                // flight settle is held at 1, which keeps the egg upright.
                egg.settle = 0;
                egg.direction = to.x - from.x < 0 ? -1.0f : 1.0f;
            }
        }
        break;
    default:
        break;
    }

    // Rocking and squashing die away as settle goes from 0 to 1: two swings and seven squashes,
    // both scaled by k. At settle 0.125 after a jump to the right the angle is -0.875 * 7, about
    // -6.1 degrees; at 1 the egg is upright at full height.
    const float k = 1 - egg.settle;
    const float rotation = std::sin(4 * pi * egg.settle) * -egg.direction * k * rockAngle;
    const float scaleY = 1 - std::sin(14 * pi * egg.settle) * k * squash;
    const float glow = e == hovered ? hoveredGlow : 0;
    egg.sprite.SetRotation(rotation);
    egg.sprite.SetScale(1, scaleY);
    // The rise is added for drawing alone, so egg.x and egg.y remain comparable with the
    // pedestals' positions. The outline takes its centre from the sprite below and so needs this
    // position set first.
    egg.sprite.SetPosition(egg.x, egg.y + rise, 0);
    egg.sprite.SetAlpha(1, glow);
    egg.sprite.Commit();
    egg.outline.SetAlpha(glow);
    egg.outline.SetCentre(egg.sprite.x, egg.sprite.y);
    egg.outline.sprite.SetRotation(rotation);
    egg.outline.SetScale(1, scaleY);
    egg.outline.SetDepth(egg.sprite.GetDepth() - outlineBelow);
    egg.outline.Layout();
}

void PhoenixPuzzle::UpdateSparkles(float seconds)
{
    for (std::int32_t p = 0; p < sparkles.count; ++p) {
        EggSparkle& sparkle = sparkles[p];
        if (state > 1) {
            // The egg's pedestal number changes on landing, so a sparkle starts when the right egg
            // lands and fades when that egg has landed elsewhere. For pedestal 4 the egg is number
            // 3, whose home is 4.
            const bool home = eggs[EggOf(p)].pedestal == p;
            if (!sparkle.IsActive() && home)
                sparkle.Start(pedestalColours[p], pedestals[p].x, pedestals[p].y, 1,
                              state == 2 ? firstSparkleDelay : 0, PresetOf(p));
            else if (!home && sparkle.state == EggSparkle::running)
                sparkle.FadeOut();
        }
        // Runs in every state, so a sparkle that has begun to fade can finish.
        sparkle.Update(seconds);
    }
}
