/*
 * Plays a board of twelve pairs and one wanted object, where clicking two of a kind removes them
 * until the wanted one is left. Create finds the board of the scene, deals its kinds and places
 * the objects. HandleInput sets the hover and the selection and marks matched objects; the next
 * Update turns that into alpha, scale and glow. Update also drives the state: 0 created, 1
 * playing, 2 just solved or skipped, 3 waiting for the pick-up, 4 closing, 10 finished.
 */
#include "Game/puzzles/matchingpuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/gamerecords.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/shufflearray.h"
#include "Strevan/Resources/isurface.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <array>

// One board of the puzzle: its object grid, its kinds and where the objects lie.
struct MatchingVariant {
    const char16_t* path;
    std::int32_t frameWidth, frameHeight, frames, columns, rows;
    bool shadows, nails, mirrored;
    std::int32_t wantedKind;
    const char16_t* wantedItem;
    // Kinds kept out of the deal. What remains must cover the twelve pairs: the key board has 23
    // frames, less the wanted one and these four, so 18 candidates.
    std::array<std::int32_t, 4> unusedKinds; // -1 fills the rest
    // Fractions of the frame size: 0.171875 of a height of 128 puts the anchor 22 pixels below the
    // top edge.
    float anchorX, anchorY;
    const float (*positions)[2]; // null: a grid of five by five
};

namespace {

constexpr float keyPositions[MatchingPuzzle::objectCount][2] = {
    {413, 145}, {522, 150}, {629, 145}, {743, 146}, {828, 149}, {441, 230}, {562, 228}, {668, 226}, {773, 230},
    {864, 226}, {406, 319}, {522, 318}, {622, 320}, {737, 312}, {830, 312}, {444, 400}, {560, 404}, {656, 406},
    {757, 406}, {859, 401}, {404, 490}, {516, 490}, {617, 491}, {719, 490}, {808, 493}};

constexpr MatchingVariant variants[] = {
    {u"Game/Puzzle/Keys", 64, 128, 23, 8, 3, false, true, true, 11, u"inv_towerkey", {3, 4, 7, 22}, 0.5f,
     0.171875f, keyPositions},
    {u"Game/Puzzle/Thread", 128, 112, 25, 5, 5, true, false, false, 23, u"inv_redthread", {7, -1, -1, -1}, 0, 0,
     nullptr},
};

constexpr std::int32_t gridColumns = 5;
constexpr float gridLeft = 332;
constexpr float gridTop = 56;

constexpr float nailsX = 256;
constexpr float nailsDepth = 30;
constexpr float objectDepth = 5;
constexpr float glowDepth = 40;

constexpr std::int32_t kindShuffles = 5;
constexpr std::int32_t boardShuffles = 7;
constexpr float mirrorChance = 0.5f;

constexpr float vanishSeconds = 0.3f;
constexpr float growth = 0.5f;
constexpr float glowRiseSeconds = 0.3f;
constexpr float selectRepeatSeconds = 0.2f;
constexpr std::int32_t maskThreshold = 64;

constexpr std::int32_t pickUpAct = 1;

// Null without a scene or when no board has its path; Create then leaves the puzzle without
// objects and nails.
const MatchingVariant* VariantOf(const SceneInfo* scene)
{
    if (!scene)
        return nullptr;
    for (const MatchingVariant& board : variants)
        if (scene->path.Equals(board.path))
            return &board;
    return nullptr;
}

// The kinds of the board: the candidates shuffled, the first twelve twice, the wanted one.
MemPodPool<std::int32_t> DealKinds(const MatchingVariant& board)
{
    MemPodPool<std::int32_t> candidates;
    for (std::int32_t kind = 0; kind < board.frames; ++kind)
        if (kind != board.wantedKind && std::ranges::find(board.unusedKinds, kind) == board.unusedKinds.end())
            candidates.PushBack(kind);
    // Decides which kinds take part, since only the first twelve are dealt. Where they lie is
    // settled by the second shuffle, in SetUpBoard.
    ShuffleArray(globalRng, candidates, kindShuffles);
    MemPodPool<std::int32_t> kinds;
    for (std::int32_t i = 0; i < MatchingPuzzle::pairCount; ++i) {
        kinds.PushBack(candidates[i]);
        kinds.PushBack(candidates[i]);
    }
    // Dealt once and kept out of the candidates, so no other object can ever match it.
    kinds.PushBack(board.wantedKind);
    return kinds;
}

// The picture the masks are cut from; null, with a note, when it is missing or too small.
ISurface* MaskSheet(const MatchingVariant& board)
{
    // The cast gives null both for a missing resource and for one that is not a surface, so one
    // test covers both.
    auto* sheet = dynamic_cast<ISurface*>(ResourceLoader::Instance()->Find("puzzle.mask.items"));
    if (!sheet) {
        DebugPrint("MatchingPuzzle > no picture \"puzzle.mask.items\"; the objects cannot be clicked\n");
        return nullptr;
    }
    // The masks are cut by column and row, so the whole grid has to fit: the key board needs 64 *
    // 8 = 512 by 128 * 3 = 384 pixels.
    if (sheet->GetWidth() < board.frameWidth * board.columns || sheet->GetHeight() < board.frameHeight * board.rows) {
        DebugPrint("MatchingPuzzle > \"puzzle.mask.items\" is smaller than the object grid; the objects cannot be "
                   "clicked\n");
        return nullptr;
    }
    return sheet;
}

} // namespace

MatchingPuzzle::MatchingPuzzle() = default;

MatchingPuzzle::~MatchingPuzzle() = default;

void MatchingPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    nails.SetAlpha(0, 0);

    variant = VariantOf(GetGameState()->GetCurrentSceneInfo());
    if (variant && variant->nails) {
        SetWholeImage(nails, FindTexture("puzzle.nails"));
        nails.SetPosition(nailsX, 0, 0);
        nails.SetAlpha(0, 1);
        nails.SetDepth(nailsDepth);
        layers->Add(&nails);
    }
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    items.Clear();
    if (variant)
        SetUpBoard(*variant);
    SetUpGlow();

    stateTimer = 0;
    state = 0;
    hovered = -1;
    selected = -1;
    busyState = idle;
    solvedByPlay = 0;

    LoadState(savedByte);
    // A puzzle whose first interaction is already done skips play and enters at state 2, so the
    // next Update still sets the origin and waits for the pick-up. The other objects get alpha 0
    // here, or they would be seen fading out on entry.
    if (IsActDone(*this, 0)) {
        state = 2;
        stateTimer = 0;
        solvedByPlay = 1;
        for (std::int32_t i = 0; i < items.count; ++i)
            if (!items[i].wanted) {
                items[i].state = MatchingPuzzleItem::vanishing;
                items[i].sprite.SetAlpha(0, 0);
            }
    }
}

void MatchingPuzzle::SetUpBoard(const MatchingVariant& board)
{
    wantedKind = board.wantedKind;
    wantedItem.Assign(board.wantedItem);
    MemPodPool<std::int32_t> kinds = DealKinds(board);
    ShuffleArray(globalRng, kinds, boardShuffles);

    ImageInfo objects;
    objects.Set(FindTexture("puzzle.items"), 0, 0, board.frameWidth, board.frameHeight, board.frames, board.columns,
                board.rows);
    ImageInfo shadows;
    if (board.shadows)
        shadows.Set(FindTexture("puzzle.shadows"), 0, 0, board.frameWidth, board.frameHeight, board.frames,
                    board.columns, board.rows);
    ISurface* maskSheet = MaskSheet(board);

    for (std::int32_t i = 0; i < objectCount; ++i) {
        MatchingPuzzleItem& item = *items.Add();
        item.anchorX = board.anchorX;
        item.anchorY = board.anchorY;
        if (board.positions) {
            item.x = board.positions[i][0];
            item.y = board.positions[i][1];
        } else {
            // The grid fills row by row: object 7 is in column 2 of row 1, and with frames of 128
            // by 112 lies at 332 + 256 = 588, 56 + 112 = 168.
            item.x = gridLeft + static_cast<float>(board.frameWidth * (i % gridColumns));
            item.y = gridTop + static_cast<float>(board.frameHeight * (i / gridColumns));
        }
        item.kind = kinds[i];
        item.state = MatchingPuzzleItem::present;
        item.timer = 0;
        item.wanted = item.kind == board.wantedKind ? 1 : 0;

        item.sprite.SetImageInfo(&objects);
        item.sprite.SetBlend(1, additiveBlend);
        item.sprite.SetAnchor(item.anchorX, item.anchorY);
        item.sprite.SetFrame(item.kind);
        // The random number is drawn first, so a board without mirroring uses up as many numbers
        // as one with it.
        const bool mirrored = globalRng.NextFloat() < mirrorChance && board.mirrored;
        item.sprite.SetFlipX(mirrored);
        item.sprite.SetAlpha(0, 1);
        item.sprite.SetDepth(objectDepth);
        layers->Add(&item.sprite);

        // Update goes by this flag to decide whether a shadow has to follow its object.
        item.shadow.SetVisible(false);
        if (board.shadows) {
            item.shadow.SetVisible(true);
            item.shadow.SetImageInfo(&shadows);
            item.shadow.SetAnchor(item.anchorX, item.anchorY);
            item.shadow.SetFrame(item.kind);
            item.shadow.SetFlipX(mirrored);
            item.shadow.SetDepth(shadowDepth);
            layers->Add(&item.shadow);
        }

        if (maskSheet) {
            // The cell of the kind in the mask sheet: on the key board kind 11 is column 3, row 1,
            // so the cut starts at 192, 128.
            const std::int32_t column = item.kind % board.columns;
            const std::int32_t row = (item.kind / board.columns) % board.rows;
            item.mask.Build(maskSheet, column * board.frameWidth, row * board.frameHeight, board.frameWidth,
                            board.frameHeight);
        }
    }
}

void MatchingPuzzle::SetUpGlow()
{
    SetShaderImage(glow, "star6");
    glow.SetBlend(0, additiveTinted);
    SetEmissionBox(glow, 0, 0, 1, 1, true);
    glow.SetLife(2, 2);
    glow.SetOrbit(60, 60, -8, 0, 0, twoPi, 0.47123894f, 0.47123894f);
    glow.SetSize(0.8f, 1.1f);
    glow.SetColors(0xff48ff84, 0xff6a48ff);
    AddKeys(glow, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.5f}, {0.8f, 0.5f}, {1, 0}});
    glowEmitter.Reset();
    glowEmitter.SetShader(0, &glow);
    const Vector2 rate{60, 60};
    const Vector2 noDelay{0, 0};
    glowEmitter.AddSource(0, &rate, &noDelay);
    // The emitter runs from the start but stays invisible until UpdateGlow finds a selection.
    glowEmitter.SetGroupAlpha(0, 0);
    glowEmitter.SetDepth(glowDepth);
    layers->Add(&glowEmitter);
}

// The top left corner of the unscaled frame, found by going back from the anchor. The first key,
// at 413, 145 with a frame of 64 by 128, has its corner at 413 - 32 = 381, 145 - 22 = 123.
Vector2 MatchingPuzzle::FrameCorner(std::int32_t i) const
{
    const MatchingPuzzleItem& item = items[i];
    return {item.x - item.anchorX * static_cast<float>(item.sprite.image.frameWidth),
            item.y - item.anchorY * static_cast<float>(item.sprite.image.frameHeight)};
}

// Draws the background alone; the nails, objects, shadows and glow were handed to the layer
// manager during Create.
void MatchingPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void MatchingPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// Works only during play. The next Update handles state 2 as it does after a win, but solvedByPlay
// stays 0.
void MatchingPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void MatchingPuzzle::HandleInput()
{
    const std::int32_t previous = hovered;
    // Cleared before the guard, so a frame whose input is refused leaves no object lit. The old
    // value is kept to tell a new hover from a lasting one.
    hovered = -1;
    if (!PassesInputGuard())
        return;
    if (state == 1)
        for (std::int32_t i = 0; i < items.count; ++i) {
            const MatchingPuzzleItem& item = items[i];
            const Vector2 corner = FrameCorner(i);
            const float centreX = corner.x + static_cast<float>(item.sprite.image.frameWidth) / 2;
            const float centreY = corner.y + static_cast<float>(item.sprite.image.frameHeight) / 2;
            // Objects already vanishing or fading are passed over, so they can be neither hovered
            // nor clicked again. The first hit ends the search, which leaves one hovered object
            // where masks overlap.
            if (item.state == MatchingPuzzleItem::present &&
                item.mask.HitTestEx(static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                                    static_cast<float>(mouse->GetAxis(MouseDevice::axisY)), centreX, centreY, 1, 1,
                                    0, false, maskThreshold)) {
                PointAt(i, previous);
                break;
            }
        }
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

void MatchingPuzzle::PointAt(std::int32_t i, std::int32_t previous)
{
    // Sounds on entering an object, not while resting on it; the repeat limit also thins out the
    // sounds of a quick sweep over several.
    if (i != previous)
        PlaySfxOnce("sfx.select", selectVolume, selectRepeatSeconds);
    hovered = i;
    mouse->SetCursor(interactCursor, 0);
    if (mouse->WasPressed(MouseDevice::buttonLeft))
        ClickObject(i);
}

void MatchingPuzzle::ClickObject(std::int32_t i)
{
    // This test has to come first: an object has the same kind as itself, so a second click on it
    // would otherwise pass as a match and remove it without its partner.
    if (selected == i) {
        selected = -1;
    } else if (selected >= 0 && items[selected].kind == items[i].kind) {
        for (MatchingPuzzleItem* item : {&items[selected], &items[i]}) {
            item->state = MatchingPuzzleItem::vanishing;
            item->timer = 0;
        }
        selected = -1;
        PlaySfx("sfx.match", 0);
    } else {
        // A different kind does not cost anything; the new object simply replaces the old
        // selection.
        selected = i;
        PlaySfx("sfx.select", 0);
    }
}

void MatchingPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    // Passes on the first update with time above zero, and from then on the player can click
    // objects and skip.
    if (state == 0 && stateTimer > 0) {
        state = 1;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
        for (std::int32_t i = 0; i < items.count; ++i)
            items[i].state = MatchingPuzzleItem::present;
    }
    if (state == 2) {
        state = 3;
        stateTimer = 0;
        owner->ShowSkipMeter(false);
        for (std::int32_t i = 0; i < items.count; ++i)
            if (items[i].wanted) {
                const Vector2 corner = FrameCorner(i);
                const float origin[2] = {corner.x, corner.y};
                // The origin is stored before the interaction completes, so it is already in place
                // for whatever the completion sets off.
                GetGameState()->SetInteractionOrigin(GetGameState()->GetCurrentScene(), origin);
            }
        CompleteInteraction(u"Puzzle");
    }
    // The timer was zeroed on entering state 3, so this cannot pass in the same update, even if
    // the pick-up was done on an earlier visit.
    if (state == 3 && stateTimer > 0 && IsActDone(*this, pickUpAct)) {
        state = 4;
        stateTimer = 0;
        for (std::int32_t i = 0; i < items.count; ++i)
            if (items[i].wanted) {
                items[i].state = MatchingPuzzleItem::fading;
                items[i].timer = 0;
            }
    }
    if (state == 4 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    std::int32_t present = 0;
    for (std::int32_t i = 0; i < items.count; ++i) {
        MatchingPuzzleItem& item = items[i];
        present += UpdateObject(item, seconds) ? 1 : 0;
        // Vanishing beats selected and selected beats hovered, so a matched object loses its
        // highlight at once, even with the pointer still on it.
        item.sprite.SetAlpha(1, item.state == MatchingPuzzleItem::vanishing ? 0
                                : i == selected                            ? selectedGlow
                                : i == hovered                             ? hoveredGlow
                                                                           : 0);
        item.sprite.Commit();
        if (item.shadow.IsVisible()) {
            // Copied after UpdateObject has run, so the shadow fades, grows and shifts in step
            // with its object.
            item.shadow.SetAlpha(0, item.sprite.GetAlpha(0));
            item.shadow.SetPosition(item.sprite.x, item.sprite.y, 0);
            item.shadow.SetScale(item.sprite.scaleX, item.sprite.scaleY);
            item.shadow.Commit();
        }
    }
    // Matched objects stop counting from the click on, so the win is noticed while the last pair
    // is still vanishing. The one left is the wanted object, as it has no partner.
    if (state == 1 && present == 1) {
        stateTimer = 0;
        solvedByPlay = 1;
        state = 2;
    }
    UpdateGlow(seconds);
    background.Commit();
    nails.Commit();
}

// Moves one object on by a step and tells whether it was still present at its start. The result
// feeds the count that detects the win.
bool MatchingPuzzle::UpdateObject(MatchingPuzzleItem& item, float seconds)
{
    item.timer += seconds;
    bool stays = false;
    float scale = 1;
    switch (item.state) {
    case MatchingPuzzleItem::present:
        item.sprite.SetAlpha(0, 1);
        stays = true;
        // After a skip the unmatched objects leave this way; the wanted one stays until the
        // pick-up is done.
        if (state > 1 && !item.wanted) {
            item.state = MatchingPuzzleItem::fading;
            item.timer = 0;
        }
        break;
    case MatchingPuzzleItem::vanishing:
        if (item.timer > 0) {
            item.sprite.SetAlpha(0, Clamped01(item.sprite.GetAlpha(0) - seconds / vanishSeconds));
            // The scale follows from the alpha, not from the timer: at alpha 0.4 it is 1 + 0.5 *
            // 0.6 = 1.3, and it reaches 1.5 as the object disappears.
            scale = 1 + growth * (1 - item.sprite.GetAlpha(0));
        }
        break;
    case MatchingPuzzleItem::fading:
        if (item.timer > 0)
            item.sprite.SetAlpha(0, Clamped01(item.sprite.GetAlpha(0) - seconds / fadeSeconds));
        break;
    default:
        break;
    }
    const float width = static_cast<float>(item.sprite.image.frameWidth);
    const float height = static_cast<float>(item.sprite.image.frameHeight);
    item.sprite.SetScale(scale, scale);
    // Growth happens about the anchor, so the position is shifted to hold the centre of the frame
    // still. For a key at scale 1.5 the shift in y is 0.5 * (0.171875 - 0.5) * 128 = -21 pixels.
    item.sprite.SetPosition(item.x + (scale - 1) * (item.anchorX - 0.5f) * width,
                            item.y + (scale - 1) * (item.anchorY - 0.5f) * height, 0);
    return stays;
}

void MatchingPuzzle::UpdateGlow(float seconds)
{
    if (selected >= 0) {
        const MatchingPuzzleItem& item = items[selected];
        const Vector2 corner = FrameCorner(selected);
        // Centred on the bounds of the mask instead of the frame, so the glow surrounds the
        // visible shape even if it sits off centre in its cell.
        glowEmitter.SetAllGroupOffsets(corner.x + static_cast<float>(item.mask.left) +
                                           static_cast<float>(item.mask.width) / 2,
                                       corner.y + static_cast<float>(item.mask.top) +
                                           static_cast<float>(item.mask.height) / 2,
                                       0);
        // Rises to full in 0.3 seconds. Changing straight from one object to another keeps the
        // strength reached, as the selection is never empty in between.
        glowEmitter.SetGroupAlpha(0, std::min(glowEmitter.GetGroupAlpha(0) + seconds / glowRiseSeconds, 1.0f));
    } else {
        // Drops at once, so the next selection starts its rise from zero.
        glowEmitter.SetGroupAlpha(0, 0);
    }
    // Updated even while hidden, so the particles are already in motion when a selection makes
    // them visible.
    glowEmitter.Update(seconds);
}
