/*
 * Runs a five-token swapping puzzle from its set-up to the finished wand. Create fills the corners
 * and then the tokens that refer to them, Update moves a numbered state forward, and HandleInput
 * turns clicks into swaps. A token and its corner name each other by index, so Swap has to change
 * both sides together. Update settles the state first, then the props and tokens, and tests the
 * arrangement last, so a solution found in one update starts the forging in the next. Forge then
 * feeds particle streams from the tokens' positions until the wand is there.
 */
#include "Game/puzzles/wandpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/bspline.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/imageinfo.h"

#include <cmath>

namespace {

struct TokenRow {
    std::uint32_t colour;
    std::int32_t corner;
};

// The corners run in order round the pentagon from the top one, so neighbouring indices, and 4
// with 0, are neighbouring corners. Steps depends on that order.
constexpr Vector2 cornerTable[WandPuzzle::tokenCount] = {{640, 75}, {940, 262}, {820, 596}, {464, 596}, {344, 262}};
// The row index is the token and corner is where it starts. Tokens 0 to 4 start on corners 0, 3,
// 1, 4 and 2, which already puts every token two corners from its successor. This is why Update
// wants ringFormed before it accepts a star: without that the puzzle would be solved as soon as
// play began.
constexpr TokenRow tokenTable[WandPuzzle::tokenCount] = {
    {0xffc17dff, 0}, {0xffff322e, 3}, {0xffffa42e, 1}, {0xff40a8ff, 4}, {0xffdadada, 2}};

// The sprite is named by pointer to member, so one loop in SetUpSprites can fill a different
// member from each row.
struct PropRow {
    Sprite WandPuzzle::*sprite;
    const char* image;
    float x, y;
    float alpha;
    float depth;
};

// The ingredients start at alpha 1, so one placed earlier shows without fading in, while
// UpdateProps drops an unplaced one to 0 on the first update.
constexpr PropRow propTable[] = {
    {&WandPuzzle::ash, "puzzle.ash", 420, 178, 1, 1},
    {&WandPuzzle::feather, "puzzle.feather", 537, 203, 1, 1.5f},
    {&WandPuzzle::twig, "puzzle.twig", 388, 122, 1, 2},
    {&WandPuzzle::charr, "puzzle.charr", 383, 99, 0, 0.5f},
    {&WandPuzzle::wand, "puzzle.wand", 393, 170, 0, 3},
};

struct FlameRow {
    float x, y;
};
constexpr FlameRow flameTable[] = {{189, 427}, {295, 476}, {1032, 428}};
constexpr float flameScale = 2.5f;

constexpr std::uint32_t ringColour = 0xff62ffee;
constexpr std::uint32_t linkColour = 0xff6ae5ff;
constexpr float tokenDepth = 5;
constexpr float linkDepth = 1.1f;
constexpr float ringLift = 8;
constexpr std::int32_t tokenFrame = 128;

constexpr float selectGuard = 0.2f;
constexpr float beamGuard = 0.5f;
constexpr float tokenFadeSeconds = 0.3f;
constexpr float linkFadeSeconds = 0.2f;
constexpr float ringFadeSeconds = 0.1f;
constexpr float ingredientFadeSeconds = 0.3f;
constexpr float wandFadeSeconds = 0.15f;
constexpr float ringPulse = 4.712389f;

constexpr std::int32_t swapSamples = 32;
constexpr float forgingFocal = 720;
constexpr float forgingDepth = 10000;
constexpr float forgingViewDepth = 640;
constexpr float forgingFar = 100000;
// The tokens start to fade at 1.6 seconds and need 0.3, so they are gone at about 1.9, just before
// the wand appears at 2.
constexpr float dissolveAt = 1.6f;
constexpr float wandAt = 2;
constexpr float streamSeconds = 2; // the streams reach the eye plane
constexpr std::uint32_t streamColour = 0xffcc1aff;
constexpr std::uint32_t streamEdgeColour = 0xff16bbcf;

// Takes the shorter way round. Corners 0 and 4 differ by 4, which becomes 5 - 4 = 1; corners 0 and
// 3 differ by 3, which becomes 2. Both arguments must lie in 0 to 4.
std::int32_t Steps(std::int32_t a, std::int32_t b)
{
    const std::int32_t e = a > b ? a - b : b - a;
    return e >= 3 ? WandPuzzle::tokenCount - e : e;
}

// Counts the tokens that lie the given number of steps from their successor. The modulo makes
// token 0 the successor of token 4, so a complete match is 5 pairs, not 4.
std::int32_t CountPairs(const std::int32_t (&corners)[WandPuzzle::tokenCount], std::int32_t steps)
{
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < WandPuzzle::tokenCount; ++k)
        n += Steps(corners[k], corners[(k + 1) % WandPuzzle::tokenCount]) == steps ? 1 : 0;
    return n;
}

// Each of red, green and blue lowered by 128 and floored at 0, opaque.
std::uint32_t Darker(std::uint32_t colour)
{
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        // The subtraction is signed so that a channel below 128 goes negative and can be floored;
        // unsigned it would wrap to a huge value. 0xffffa42e becomes 0xff7f2400.
        const auto channel = static_cast<std::int32_t>((colour >> shift) & 0xFF) - 128;
        out |= static_cast<std::uint32_t>(channel > 0 ? channel : 0) << shift;
    }
    return out;
}

void AddSplinePoint(BSpline& spline, const Vector3& p) { spline.AddPointV3(&p); }

} // namespace

WandPuzzle::WandPuzzle() = default;

WandPuzzle::~WandPuzzle() = default;

std::int32_t WandPuzzle::CornerSteps(std::int32_t a, std::int32_t b) { return Steps(a, b); }

// Corners 1, 2, 3, 4, 0 pass and so do 4, 3, 2, 1, 0: neither the direction nor the starting
// corner matters.
bool WandPuzzle::IsRing(const std::int32_t (&corners)[tokenCount]) { return CountPairs(corners, 1) == tokenCount; }

// The starting corners 0, 3, 1, 4, 2 pass: they differ by 3, 2, 3, 2 and 2, and Steps turns each 3
// into 2.
bool WandPuzzle::IsStar(const std::int32_t (&corners)[tokenCount]) { return CountPairs(corners, 2) == tokenCount; }

// Can be called again for a new visit, since each list is cleared before it is filled. The puzzle
// begins in state 0, and the first update with a positive time reads the done flags to decide
// whether to wait, play or show the finished wand.
void WandPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    ownLayers.Clear();
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 forgingFocal);
    SetUpSprites();

    flames.Clear();
    for (const FlameRow& row : flameTable) {
        CandleFlame& flame = *flames.Add();
        flame.Setup(row.x, row.y, flameScale, 0);
        ownLayers.Add(&flame);
    }

    tokens.Clear();
    corners.Clear();
    beams.Clear();
    links.Clear();
    ImageInfo frames;
    frames.Set(FindTexture("puzzle.elements"), 0, 0, tokenFrame, tokenFrame, tokenCount, 4, 2);
    // All corners must exist before the first AddToken, because a token may start on a corner with
    // a higher index than its own: token 1 goes to corner 3. The -1 stands until AddToken writes a
    // token index there.
    for (const Vector2& corner : cornerTable)
        *corners.Add() = WandPuzzleSlot{corner.x, corner.y, -1};
    centre = Vector2{};
    for (std::int32_t i = 0; i < tokenCount; ++i)
        AddToken(i, frames);
    // AddToken has summed the five corners, so a fifth of that is their mean: 3208 / 5 and 1791 /
    // 5 give (641.6, 358.2).
    centre = Vector2{centre.x * 0.2f, centre.y * 0.2f};

    SetUpForge();

    state = 0;
    stateTimer = pulseClock = emissionCarry = shakeClock = shakeDuration = 0;
    hoveredCorner = selectedCorner = -1;
    busyState = idle;
    ringFormed = 0;
    wandMade = GetGameState()->IsEventSet(WideString(u"WandCreated")) ? 1 : 0;
}

void WandPuzzle::SetUpSprites()
{
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    background.SetPosition(0, 0, 0);
    for (const PropRow& row : propTable) {
        Sprite& sprite = this->*row.sprite;
        SetWholeImage(sprite, FindTexture(row.image));
        sprite.SetPosition(row.x, row.y, 0);
        sprite.SetAlpha(0, row.alpha);
        sprite.SetDepth(row.depth);
        ownLayers.Add(&sprite);
    }
    SetWholeImage(ring, FindTexture("ring2"));
    ring.SetBlend(0, additiveTinted);
    ring.SetBlend(1, additiveTinted);
    ring.SetColor(ringColour);
    ring.SetAnchor(0.5f, 0.5f);
    ring.SetAlpha(0, 0);
    ownLayers.Add(&ring);
}

// Adds one entry each to tokens, beams and links, so that index i means the same token in all
// three lists.
void WandPuzzle::AddToken(std::int32_t i, const ImageInfo& frames)
{
    const TokenRow& row = tokenTable[i];
    WandPuzzleSlot& corner = corners[row.corner];
    // This adds corner i, not the corner the token lies on; over the five calls each corner is
    // counted once.
    centre = Vector2{centre.x + corners[i].x, centre.y + corners[i].y};

    WandPuzzleItem& token = *tokens.Add();
    token.corner = row.corner;
    token.colour = row.colour;
    token.state = IsActDone(*this, tokensAct) ? WandPuzzleItem::resting : WandPuzzleItem::hidden;
    token.timer = 0;
    token.x = corner.x;
    token.y = corner.y;
    token.sprite.SetImageInfo(&frames);
    token.sprite.SetAnchor(0.5f, 0.5f);
    token.sprite.SetFrame(i);
    token.sprite.SetAlpha(0, 1);
    token.sprite.SetDepth(tokenDepth);
    ownLayers.Add(&token.sprite);
    corner.token = i;

    RuneBeam& beam = *beams.Add();
    beam.Stop();
    beam.SetDepth(beamDepth);
    ownLayers.Add(&beam);

    Sprite& link = *links.Add();
    SetWholeImage(link, FindTexture("hint_slash"));
    link.SetBlend(0, additiveTinted);
    link.SetColor(linkColour);
    link.SetAnchor(0.5f, 0.5f);
    link.SetAlpha(0, 0);
    link.SetDepth(linkDepth);
    ownLayers.Add(&link);
}

void WandPuzzle::SetUpForge()
{
    forge.Reset();
    forge.SetDepthSort(true);
    forgeShaders.Clear();
    for (std::int32_t i = 0; i < tokenCount; ++i) {
        ParticleShader0& shader = *forgeShaders.Add();
        StartPictureShader(shader, "lightningorb128", additiveTinted, 1.4f, 1.8f);
        SetScreenSpin(shader, twoPi, twoPi, -0.5340708f, 0.5340708f);
        // Size and colours are only starting values, as Forge sets both again on each forging
        // update.
        shader.SetSize(0.8f, 1);
        shader.SetColors(tokenTable[i].colour, tokenTable[i].colour);
        AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.7f}, {0.7f, 0.7f}, {1, 0}});
        AddEasedSizeKeys(shader, 10, 1, 1.5f, 2);
        forge.SetShader(i, &shader);
    }
}

void WandPuzzle::Render()
{
    if (!IsActive())
        return;
    // The background is not in ownLayers and has to be drawn before them; the particles come last
    // and lie over the whole table.
    background.Render();
    ownLayers.Sort(true);
    ownLayers.Render();
    // A copy is changed so that the member camera keeps forgingFocal for the unprojecting in
    // Forge.
    Camera view = camera;
    view.focalLength = forgingViewDepth;
    BeginCameraView(view, forgingFar);
    forge.Render();
    EndCameraView();
}

// State -1 makes IsActive false, which ends drawing and updating until Create sets state 0 again.
void WandPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// Works only during play. It enters the same state as a real solution, so a skipped puzzle gets
// the same forging, event and wand.
void WandPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void WandPuzzle::HandleInput()
{
    // Remembered so that the hover sound plays when the pointer enters a corner and not for as
    // long as it stays. As hoveredCorner is cleared before the guard, returning after blocked
    // input counts as entering again.
    const std::int32_t lastHovered = hoveredCorner;
    hoveredCorner = -1;
    if (!PassesInputGuard())
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const std::int32_t wantedCursor = mouse->RequestedCursor();

    for (std::int32_t i = 0; i < corners.count; ++i) {
        const WandPuzzleSlot& corner = corners[i];
        const FRect box{corner.x - cornerBox / 2, corner.y - cornerBox / 2, cornerBox, cornerBox};
        // A travelling token can be neither hovered nor clicked, so Swap is only handed resting
        // ones. The other tokens stay usable meanwhile.
        if (state != 1 || tokens[corner.token].state != WandPuzzleItem::resting || !box.Contains(x, y))
            continue;
        hoveredCorner = i;
        if (i != lastHovered)
            PlaySfxOnce("sfx.select", selectVolume, selectGuard);
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            ClickCorner(i);
    }

    if (wantedCursor != 0)
        mouse->SetCursor(wantedCursor, 0);
    else
        mouse->ClearUnsetCursor();
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

// selectedCorner carries the first click over to the second. Whether the second cancels or swaps,
// it ends at -1, so the next click starts a new pair.
void WandPuzzle::ClickCorner(std::int32_t i)
{
    if (selectedCorner < 0) {
        selectedCorner = i;
        PlaySfx("sfx.select", 0);
    } else if (selectedCorner == i) {
        selectedCorner = -1;
    } else {
        Swap(selectedCorner, i);
        selectedCorner = -1;
        PlaySfx("sfx.swap", 0);
    }
}

// The corner assignments change at once and only the pictures take swapSeconds to follow. The two
// corners must differ, which ClickCorner ensures.
void WandPuzzle::Swap(std::int32_t from, std::int32_t to)
{
    WandPuzzleItem& a = tokens[corners[from].token];
    WandPuzzleItem& b = tokens[corners[to].token];
    a.corner = to;
    b.corner = from;
    std::swap(corners[from].token, corners[to].token);

    const Vector3 p{corners[from].x, corners[from].y, 0};
    const Vector3 q{corners[to].x, corners[to].y, 0};
    const Vector3 m = (p + q) * 0.5f;
    // Points from the middle of the pair to the pentagon's centre. No two of the five corners have
    // their midpoint there, so there is a direction to normalise.
    const Vector3 d = Normalized(Vector3{centre.x, centre.y, 0} - m);
    // The curves bend to opposite sides, which keeps the two tokens apart. Corners 3 and 2 are 356
    // apart, so o is about 178 upwards: the first token's middle control points lie 44.5 below the
    // line between the corners, the second's 178 above it.
    const Vector3 o = d * (Length(q - p) / 2);

    BSpline spline;
    for (const Vector3& point : {p, p - o * 0.25f, q - o * 0.25f, q})
        AddSplinePoint(spline, point);
    a.path.SetFromSpline(&spline, swapSamples);
    a.timer = 0;
    a.state = WandPuzzleItem::moving;

    spline.Clear();
    for (const Vector3& point : {q, q + o, p + o, p})
        AddSplinePoint(spline, point);
    b.path.SetFromSpline(&spline, swapSamples);
    b.timer = 0;
    b.state = WandPuzzleItem::moving;
}

void WandPuzzle::Update(float seconds)
{
    IPuzzle::Update(seconds);
    if (!IsActive())
        return;
    pulseClock += seconds;
    stateTimer += seconds;
    shakeClock += seconds;

    // Each step zeroes stateTimer, and states 0, 3 and 7 act only when it is above 0, so a newly
    // entered state waits for the next update.
    if (state == 0 && stateTimer > 0) {
        // Solved on an earlier visit: go straight to the wand, with the tokens invisible from the
        // start instead of fading out.
        if (IsActDone(*this, solvedAct)) {
            state = 7;
            stateTimer = 0;
            wandMade = 1;
            for (std::int32_t k = 0; k < tokens.count; ++k) {
                tokens[k].timer = 0;
                tokens[k].state = WandPuzzleItem::dissolving;
                tokens[k].sprite.SetAlpha(0, 0);
            }
        } else if (IsActDone(*this, tokensAct) && IsActDone(*this, firstIngredientAct) &&
                   IsActDone(*this, firstIngredientAct + 1) && IsActDone(*this, firstIngredientAct + 2)) {
            state = 1;
            stateTimer = 0;
            owner->ShowSkipMeter(true);
        }
    }
    // Both the star test below and Skip lead here, so the one-time start of the forging is written
    // once. The interaction is completed now, but the WandCreated event waits until the forging
    // ends.
    if (state == 2) {
        stateTimer = 0;
        shakeClock = 0;
        state = 3;
        // The shake lasts 4 seconds and the forging 3, so the picture still trembles for a second
        // after state 7 is reached.
        shakeDuration = shakeSeconds;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.wand", 0);
    }
    if (state == 3 && stateTimer > 0) {
        Forge(seconds);
        if (stateTimer >= wandAt)
            wandMade = 1;
        if (stateTimer > forgingSeconds) {
            GetGameState()->SetEvent(WideString(u"WandCreated"), true);
            state = 7;
            stateTimer = 0;
        }
    }
    if (state == 7 && stateTimer > 0 && IsActDone(*this, takeWandAct)) {
        state = 8;
        stateTimer = 0;
    }
    if (state == 8 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    // Runs after the state steps so that a change of wandMade shows in the same update.
    UpdateProps(seconds);

    // Read before the tokens are updated, so it is still true in the update that ends a swap; new
    // links, beams and the star test follow one update later.
    bool anyMoving = false;
    for (std::int32_t k = 0; k < tokens.count; ++k)
        anyMoving = anyMoving || tokens[k].state == WandPuzzleItem::moving;
    for (std::int32_t k = 0; k < tokens.count; ++k)
        UpdateToken(k, anyMoving, seconds);

    std::int32_t placed[tokenCount];
    TokenCorners(placed);
    // Swap reassigns corners at once, so this can be set while tokens are still travelling.
    if (IsRing(placed))
        ringFormed = 1;
    // Unlike the ring, the star waits until nothing moves, so the forging starts with the tokens
    // in their corners.
    if (ringFormed && state == 1 && IsStar(placed) && !anyMoving) {
        state = 2;
        stateTimer = 0;
    }

    forge.Update(seconds);
    for (std::int32_t i = 0; i < flames.count; ++i)
        flames[i].Update(seconds);

    if (selectedCorner >= 0) {
        ring.SetAlpha(0, Clamped01(ring.GetAlpha(0) + seconds / ringFadeSeconds));
        ring.SetAlpha(1, RaisedCosine(ringPulse * pulseClock));
    } else {
        ring.SetAlpha(0, 0);
    }
    // Tokens and links were committed in UpdateToken; these are committed only now, after their
    // last change.
    for (Sprite* sprite : {&background, &ash, &feather, &twig, &charr, &wand, &ring})
        sprite->Commit();
    Shake();
}

void WandPuzzle::UpdateProps(float seconds)
{
    Sprite* ingredients[] = {&ash, &feather, &twig};
    for (std::int32_t i = 0; i < 3; ++i) {
        Sprite& sprite = *ingredients[i];
        if (IsActDone(*this, firstIngredientAct + i) && !wandMade)
            sprite.SetAlpha(0, Clamped01(sprite.GetAlpha(0) + seconds / ingredientFadeSeconds));
        else
            sprite.SetAlpha(0, 0);
    }
    // The wand jumps to full alpha when it is made but fades over 0.15 seconds when it is taken.
    // Before it is made, alpha is 0 and the clamp holds it there.
    if (IsActDone(*this, takeWandAct) || !wandMade)
        wand.SetAlpha(0, Clamped01(wand.GetAlpha(0) - seconds / wandFadeSeconds));
    else
        wand.SetAlpha(0, 1);
    charr.SetAlpha(0, wandMade ? 1 : 0);
}

// Index k picks the token and also the link and beam to its successor. The position is settled
// first because the link and beam use it. The dissolving block comes after them because it
// overrides the link's alpha and stops the beam.
void WandPuzzle::UpdateToken(std::int32_t k, bool anyMoving, float seconds)
{
    WandPuzzleItem& token = tokens[k];
    const WandPuzzleItem& next = tokens[(k + 1) % tokenCount];
    Sprite& link = links[k];
    RuneBeam& beam = beams[k];

    token.timer += seconds;
    if (token.state == WandPuzzleItem::hidden && IsActDone(*this, tokensAct)) {
        token.state = WandPuzzleItem::resting;
        token.timer = 0;
    }
    if (token.state == WandPuzzleItem::hidden) {
        token.sprite.SetAlpha(0, 0);
        link.SetAlpha(0, 0);
        beam.Stop();
    } else if (token.state < WandPuzzleItem::dissolving) {
        token.x = corners[token.corner].x;
        token.y = corners[token.corner].y;
        if (token.state == WandPuzzleItem::moving) {
            // The clamp makes the last step of a swap draw the curve's end; from the next update
            // the position comes from the corner again.
            const float t = Clamped01(token.timer / swapSeconds);
            Vector2 at;
            token.path.EvaluateV2(EaseInOut(t), &at);
            token.x = at.x;
            token.y = at.y;
            if (token.timer >= swapSeconds)
                token.state = WandPuzzleItem::resting;
        }
        token.sprite.SetAlpha(0, Clamped01(token.sprite.GetAlpha(0) + seconds / tokenFadeSeconds));
        token.sprite.SetAlpha(1, 0);
        token.sprite.SetPosition(token.x, token.y, 0);
        token.sprite.SetRotation(0);
        if (token.corner == selectedCorner) {
            token.sprite.SetAlpha(1, 1);
            ring.SetPosition(token.x, token.y - ringLift, 0);
        }
    }

    const bool valid = token.corner >= 0 && next.corner >= 0;
    // This goes by the assigned corners, so a link broken by a swap vanishes at once, while a new
    // one appears only when nothing moves.
    if (!valid || (CornerSteps(token.corner, next.corner) != 1 && !ringFormed)) {
        link.SetAlpha(0, 0);
    } else if (!anyMoving && state >= 1) {
        if (ringFormed) {
            // Once the ring has formed, links belong to corners instead of tokens. Link k joins
            // corner k to k + 2, so 0-2, 1-3, 2-4, 3-0 and 4-1 draw the pentagram and stay put
            // when tokens are swapped.
            const WandPuzzleSlot& from = corners[k];
            const WandPuzzleSlot& to = corners[(k + 2) % tokenCount];
            PlaceLink(k, {from.x, from.y}, {to.x, to.y}, seconds);
        } else {
            PlaceLink(k, {token.x, token.y}, {next.x, next.y}, seconds);
        }
    }

    if (valid && ringFormed) {
        if (!beam.IsActive() && !anyMoving && state >= 1) {
            beam.Start(token.colour, next.colour);
            // The five beams start in the same update, so the count keeps the sound from being
            // played once for each.
            if (CountPlayingSample("sfx.beam", beamGuard) == 0)
                PlaySfx("sfx.beam", 0);
        }
        const Vector2 a{token.x, token.y};
        const Vector2 b{next.x, next.y};
        beam.SetEnds(&a, &b);
    } else {
        beam.Stop();
    }

    if (token.state >= WandPuzzleItem::dissolving) {
        token.sprite.SetAlpha(0, Clamped01(token.sprite.GetAlpha(0) - seconds / tokenFadeSeconds));
        link.SetAlpha(0, token.sprite.GetAlpha(0));
        beam.Stop();
    }
    token.sprite.Commit();
    link.Commit();
    beam.Update(seconds);
}

void WandPuzzle::PlaceLink(std::int32_t k, const Vector2& start, const Vector2& end, float seconds)
{
    Sprite& link = links[k];
    const Vector2 v{end.x - start.x, end.y - start.y};
    const float length = std::hypot(v.x, v.y);
    link.SetPosition((start.x + end.x) / 2, (start.y + end.y) / 2, 0);
    // Two equal points have no direction, so the rotation is left alone and nothing is divided by
    // zero.
    if (length > 0)
        link.SetRotation(Atan2Safe(v.x / length, -v.y / length));
    const float scale = link.image.frameWidth > 0 ? length / static_cast<float>(link.image.frameWidth) : 0;
    link.SetScale(scale, scale);
    link.SetAlpha(0, Clamped01(link.GetAlpha(0) + seconds / linkFadeSeconds));
}

void WandPuzzle::Forge(float seconds)
{
    const float f = stateTimer > streamSeconds ? 1 : stateTimer / streamSeconds;
    // Each token's rate falls from 80 to 20 particles a second, and the fraction left over is
    // carried on. At the start a 1/60 second update owes 1.33: one is emitted and 0.33 waits, so
    // short updates lose nothing.
    const float owed = (80 - 60 * f) * seconds + emissionCarry;
    const auto n = static_cast<std::int32_t>(owed);
    emissionCarry = owed - static_cast<float>(n);

    Vector3 c{centre.x, centre.y, forgingDepth};
    const float s = camera.UnprojectToWorld(c);
    for (std::int32_t k = 0; k < tokens.count; ++k) {
        WandPuzzleItem& token = tokens[k];
        if (stateTimer >= dissolveAt && token.state < WandPuzzleItem::dissolving) {
            token.timer = 0;
            token.state = WandPuzzleItem::dissolving;
        }
        Vector3 p{token.x, token.y, forgingDepth};
        camera.UnprojectToWorld(p);
        Vector3 v = p - c;
        const float length = Length(v);
        if (length != 0)
            v = v * (1 / length);
        // The distance from the centre starts at 1.2 times the token's own, reaches 0 at f = 0.5
        // and ends at -0.5 times, on the far side. Meanwhile the direction makes one full turn and
        // the depth falls by forgingDepth.
        const float r = length * (1.2f - 0.7f * f) * std::cos(pi * f);
        Vector3::RotateAroundAxis(twoPi * f, Vector3{0, 0, 1}, v);
        Vector3 point = c + v * r;
        point.z -= forgingDepth * f;

        const std::uint32_t c1 = Color::Lerp(token.colour, streamColour, f);
        const std::uint32_t c2 = Color::Lerp(Darker(c1), streamEdgeColour, f);
        ParticleShader0& shader = forgeShaders[k];
        shader.SetColors(c1, c2);
        // The rectangle is 64 units wide and begins 32 before the point, so it straddles it.
        shader.SetCenter(point.x - 32 * s, point.y - 32 * s, point.z);
        shader.SetRectangle(64 * s, 64 * s, true);
        shader.SetSize(0.4f * s, 0.6f * s);
        // Spreads the particles over the update: two in 1/60 second get 0 and 1/120. With n at 0
        // the loop does not run, so there is no division by zero.
        for (std::int32_t j = 0; j < n; ++j)
            forge.AddParticle(k, static_cast<float>(j) * seconds / static_cast<float>(n));
    }
}

void WandPuzzle::Shake()
{
    const float t = shakeClock;
    // shakeDuration is 0 until the forging starts, so nothing shakes before then.
    if (!(t > 0 && t < shakeDuration))
        return;
    const float p = t / shakeDuration;
    // Squared so that the shake dies away quickly at first and gently at the end: after 2 of 4
    // seconds a quarter is left, a swing of 2 instead of 8.
    const float k = (1 - p) * (1 - p);
    const float a = 8 * k;
    const float zx = ((1 - std::cos(72.25663f * t)) * 0.003f + 0.02f) * k;
    const float zy = ((1 - std::cos(84.823006f * t)) * 0.003f + 0.02f) * k;
    const auto w = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto h = static_cast<float>(GameProcess::GetDisplayHeight());
    // Half of the growth is taken off the offset to keep the zoom centred: at width 1280 a zoom of
    // 0.02 adds 25.6, so the picture moves back by 12.8.
    ShaderManager::Instance()->SetScreenTransform(a * std::sin(69.11504f * t) - w * zx / 2,
                                                  a * std::cos(78.53982f * t) - h * zy / 2, 1 + zx, 1 + zy);
}

void WandPuzzle::TokenCorners(std::int32_t (&out)[tokenCount]) const
{
    for (std::int32_t k = 0; k < tokenCount; ++k)
        out[k] = tokens[k].corner;
}
