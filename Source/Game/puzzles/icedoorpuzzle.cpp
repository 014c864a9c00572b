/*
 * Lets the mouse carry stones between sockets until each lies in its target socket, which slides a
 * door open. Create sets up sprites, sockets and stones and ends with LoadState. HandleInput picks
 * up and drops stones by changing which socket each belongs to; UpdateStones does the moving,
 * letting a stone follow the mouse, fly to its socket or ride the door. Update drives the states:
 * 0 under ice, 1 playing, 3 solved, 4 opening, 5 doorway open, 6 leaving. Sockets and stones name
 * each other by index, so both sides must be changed together.
 */
#include "Game/puzzles/icedoorpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Engine/path.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

namespace {

struct Centre {
    float x, y;
};

// The order is the socket number: those below ringCount form the ring and the others the block.
constexpr Centre socketCentres[IceDoorPuzzle::socketCount] = {
    {644, 228}, {758, 232}, {822, 336}, {807, 471}, {722, 623}, {538, 606}, {515, 455}, {547, 325},
    {643, 323}, {715, 325}, {633, 389}, {706, 392}, {620, 463}, {694, 465}, {607, 533}, {682, 536},
};

struct SpriteRow {
    const char* image;
    float x, y;
    float alpha;
    float depth;
};

constexpr SpriteRow doorRow{"puzzle.door", 334, 133, 1, 1};
constexpr SpriteRow maskRow{"puzzle.doormask", 256, 0, 1, 12};
constexpr SpriteRow symbolsRow{"puzzle.symbols", 503, 202, 0, 1.5f};
constexpr SpriteRow sheetRows[IceDoorPuzzle::sheetCount] = {
    {"puzzle.sheet0", 0, 0, 1, 23}, {"puzzle.sheet1", 0, 0, 1, 22}, {"puzzle.sheet2", 0, 0, 1, 21}};

constexpr std::int32_t glowBlend = additiveBlend;
constexpr std::uint32_t symbolColour = 0xff93fffe;
constexpr std::int32_t lastIceAct = 2;
constexpr std::int32_t northCursor = 7;
constexpr float doorSlide = 480;
constexpr float ridingDepth = 10;
constexpr float lyingDepth = 13;
constexpr FRect doorway{435, 175, 490, 449};

bool OnRing(std::int32_t socket) { return socket < IceDoorPuzzle::ringCount; }

void PlaceFromRow(Sprite& sprite, const SpriteRow& row)
{
    SetWholeImage(sprite, FindTexture(row.image));
    sprite.SetPosition(row.x, row.y, 0);
    sprite.SetAlpha(0, row.alpha);
    sprite.SetDepth(row.depth);
}

} // namespace

void IceDoorPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    AddSprites();
    stones.Clear();
    sockets.Clear();
    SetUpGlitter();
    snow.Setup();
    snow.SetDepth(50);
    layers->Add(&snow);
    // The sockets are filled, each empty at -1, before AddStones writes the stones into them.
    // LoadState runs last because it may move the state to 1 and hide sheets that the steps before
    // it have reset.
    for (const Centre& centre : socketCentres)
        *sockets.Add() = IceDoorSocket{centre.x, centre.y, -1};
    AddStones();
    shatter.Stop();
    shatter.SetDepth(100);
    layers->Add(&shatter);

    state = 0;
    stateTimer = holdTimer = doorTimer = doorTravel = 0;
    hovered = held = -1;
    busyState = idle;
    solvedByPlay = false;
    LoadState();
}

void IceDoorPuzzle::AddSprites()
{
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    PlaceFromRow(door, doorRow);
    layers->Add(&door);
    PlaceFromRow(doorMask, maskRow);
    layers->Add(&doorMask);
    PlaceFromRow(symbols, symbolsRow);
    symbols.SetBlend(0, additiveTinted);
    symbols.SetColor(symbolColour);
    layers->Add(&symbols);
    for (std::int32_t n = 0; n < sheetCount; ++n) {
        PlaceFromRow(sheets[n], sheetRows[n]);
        layers->Add(&sheets[n]);
    }
}

void IceDoorPuzzle::SetUpGlitter()
{
    SetShaderImage(glitterShader, "snow");
    glitterShader.SetBlend(0, tintedBlend);
    glitterShader.SetLife(3, 5);
    glitterShader.SetCenter(0, 0, 0);
    Path arch;
    for (const Centre& p : {Centre{390, 560}, Centre{495, 230}, Centre{640, 120}, Centre{805, 130}, Centre{910, 225},
                            Centre{890, 550}})
        arch.AddPoint2(p.x, p.y);
    glitterShader.SetPath(&arch, 16, 16);
    SetScreenSpin(glitterShader, 0, twoPi, -0.15f * pi, 0.15f * pi);
    glitterShader.SetAcceleration(-10, 10, 20, 150);
    glitterShader.SetDrag(10, 1.5f);
    glitterShader.SetColors(0xffbedcff, 0xff4d717f);
    AddKeys(glitterShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.7f, 0.8f}, {1, 0}});
    AddKeys(glitterShader, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 1}});
    // No source is added here, so the emitter gives off nothing until Update adds one as the door
    // starts to open.
    glitter.Reset();
    glitter.SetShader(0, &glitterShader);
    glitter.SetDepth(15);
    layers->Add(&glitter);
}

void IceDoorPuzzle::AddStones()
{
    ImageInfo frames;
    frames.Set(FindTexture("puzzle.stones"), 0, 0, 64, 64, 8, 4, 2);
    for (std::int32_t k = 0; k < stoneCount; ++k) {
        IceDoorPuzzleItem& stone = *stones.Add();
        const std::int32_t socket = startSockets[k];
        sockets[socket].stone = k;
        stone.socket = socket;
        stone.x = sockets[socket].x;
        stone.y = sockets[socket].y;
        stone.mode = IceDoorPuzzleItem::loose;
        stone.clock = 0;
        stone.sprite.SetImageInfo(&frames);
        stone.sprite.SetBlend(1, glowBlend);
        stone.sprite.SetFrame(k);
        stone.sprite.SetAnchor(0.5f, 0.5f);
        stone.sprite.SetAlpha(0, 1);
        stone.sprite.SetScale(1, 1);
        stone.sprite.SetDepth(5);
        layers->Add(&stone.sprite);
    }
}

// Sheet n goes with act n, so a finished act leaves its sheet invisible from the start. When the
// last one is done the puzzle begins straight in state 1, and the shattering in Update is not
// played again.
void IceDoorPuzzle::LoadState()
{
    IPuzzle::LoadState(savedByte);
    for (std::int32_t n = 0; n < sheetCount; ++n)
        if (IsActDone(*this, n))
            sheets[n].SetAlpha(0, 0);
    if (IsActDone(*this, lastIceAct)) {
        for (std::int32_t k = 0; k < stones.count; ++k) {
            stones[k].sprite.SetAlpha(0, 1);
            stones[k].mode = IceDoorPuzzleItem::loose;
        }
        state = 1;
        stateTimer = 0;
    }
}

void IceDoorPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void IceDoorPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// Joins the solved path at state 3 without setting solvedByPlay; the stones then ride with the
// door from whatever sockets they hold.
void IceDoorPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 3;
    stateTimer = 0;
    doorTimer = 0;
}

void IceDoorPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    hovered = -1;
    busyState = held;
    std::int32_t cursor = -1;

    if (state == 1) {
        std::int32_t socket = -1;
        for (std::int32_t i = 0; i < sockets.count && socket < 0; ++i)
            if (std::hypot(sockets[i].x - x, sockets[i].y - y) < socketRadius)
                socket = i;
        // The hovered stone is found through its socket, so a stone flying home is hit at its
        // place and not where it is drawn. An empty socket gives -1.
        if (socket >= 0)
            hovered = sockets[socket].stone;
        if (hovered >= 0)
            cursor = interactCursor;
        // A stone can be carried by two clicks or by a drag. A press with a stone in hand drops
        // it; a release does so only after holdSeconds, so the quick release that ends the picking
        // click leaves the stone in hand. Take restarts that timer and Update advances it.
        if (held < 0) {
            if (hovered >= 0 && mouse->WasPressed(MouseDevice::buttonLeft)) {
                Take(hovered);
                PlaySfx("sfx.pickup", 0);
            }
        } else if (mouse->WasPressed(MouseDevice::buttonLeft) ||
                   (mouse->WasReleased(MouseDevice::buttonLeft) && holdTimer > holdSeconds)) {
            Drop(socket);
        }
    }
    if (state == 5 && doorway.Contains(x, y)) {
        cursor = northCursor;
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            // Leaving state 5 at once keeps a second click from asking for the navigation again.
            state = 6;
            stateTimer = 0;
            RequestNavigation(WideString(u"cave"));
        }
    }
    if (cursor >= 0)
        mouse->SetCursor(cursor, 0);
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

// The stone keeps its socket while in hand, on both sides of the link. That is why letting go away
// from the sockets needs no undoing: UpdateStones carries it back.
void IceDoorPuzzle::Take(std::int32_t stone)
{
    holdTimer = 0;
    held = stone;
    busyState = stone;
}

// A stone put on another stone trades places with it where the ring is involved and
// the displaced stone comes into the hand; within the block nothing moves.
void IceDoorPuzzle::Drop(std::int32_t socket)
{
    const std::int32_t from = stones[held].socket;
    const std::int32_t under = socket >= 0 ? sockets[socket].stone : -1;
    if (under >= 0 && under != held) {
        // If stone 2 comes from socket 3 and is dropped on stone 5 in ring socket 6, stone 2 now
        // belongs to 6 and stone 5 to 3, with 5 in the hand. Between two block sockets the links
        // stay as they are: stone 2 flies home and 5 is taken up.
        if (OnRing(socket) || OnRing(from)) {
            sockets[socket].stone = held;
            sockets[from].stone = under;
            stones[held].socket = socket;
            stones[under].socket = from;
            if (OnRing(socket))
                PlaySfx("sfx.drop", 0);
        } else {
            PlaySfx("sfx.pickup", 0);
        }
        Take(under);
        return;
    }
    if (socket >= 0 && under < 0) {
        if (OnRing(socket)) {
            MoveStone(held, socket);
            PlaySfx("sfx.drop", 0);
        } else if (OnRing(from)) {
            MoveStone(held, socket);
        } else {
            PlaySfx("sfx.pickup", 0);
        }
    }
    held = -1;
}

// The target socket must be empty, as Drop has checked, or the stone there would go on naming it.
// The old socket is cleared first because it is found through the stone's own link, which the last
// step overwrites.
void IceDoorPuzzle::MoveStone(std::int32_t stone, std::int32_t socket)
{
    sockets[stones[stone].socket].stone = -1;
    sockets[socket].stone = stone;
    stones[stone].socket = socket;
}

void IceDoorPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;
    holdTimer += seconds;

    if (state == 0 && stateTimer > 0 && IsActDone(*this, lastIceAct)) {
        stateTimer = 0;
        state = 1;
        shatter.Start();
        PlaySfx("sfx.shatter", 0);
        for (std::int32_t k = 0; k < stones.count; ++k)
            stones[k].mode = IceDoorPuzzleItem::loose;
    }
    // Asked for here and not in the change to state 1, since LoadState can set that state by
    // itself.
    if (state == 1 && !owner->IsSkipMeterActive())
        owner->ShowSkipMeter(true);
    // The state moves on to 4 at once, so the save, the sound and the glitter source come a single
    // time.
    if (state == 3) {
        state = 4;
        CompleteInteraction(u"Puzzle");
        GetGameState()->SceneComplete(GetSceneName());
        owner->ShowSkipMeter(false);
        SaveState(savedByte);
        PlaySfx("sfx.dooropen", 0);
        for (std::int32_t k = 0; k < stones.count; ++k)
            stones[k].mode = IceDoorPuzzleItem::riding;
        const Vector2 rate{20, 30};
        const Vector2 delay{0, 0.2f};
        glitter.AddSource(0, &rate, &delay);
    }
    if (state == 4 && stateTimer > 0 && doorTimer >= doorwaySeconds) {
        state = 5;
        stateTimer = 0;
        glitter.RemoveSources(0);
    }
    // Runs before UpdateStones so that the riding stones and the door, placed further down, use
    // the same doorTravel and move as one.
    if (state >= 3)
        OpenDoor(seconds);

    UpdateStones(seconds);
    // A stone in hand has to be ruled out here, because it still owns its socket and AllPlaced
    // looks at sockets, not positions.
    if (state == 1 && held < 0 && AllPlaced()) {
        solvedByPlay = true;
        stateTimer = 0;
        state = 3;
        doorTimer = 0;
    }

    shatter.Update(seconds);
    glitter.Update(seconds);
    snow.Update(seconds);
    for (std::int32_t n = 0; n < sheetCount; ++n)
        if (IsActDone(*this, n))
            sheets[n].SetAlpha(0, Clamped01(sheets[n].GetAlpha(0) - seconds / sheetFadeSeconds));
    // Swings between 0 and 0.6 once in 2.5 seconds: at 1.25 the cosine is -1 and the alpha 0.6. It
    // starts dark because stateTimer is set to 0 when state 1 begins.
    symbols.SetAlpha(0, state == 1 ? 0.3f - 0.3f * std::cos(0.8f * pi * stateTimer) : 0.0f);

    door.SetPosition(doorRow.x + doorSlide * doorTravel, doorRow.y, 0);
    for (Sprite* sprite : {&symbols, &door, &doorMask, &sheets[0], &sheets[1], &sheets[2], &background})
        sprite->Commit();
}

// The door slides on a square ease while the picture shakes and breathes, dying away
// over the slide.
void IceDoorPuzzle::OpenDoor(float seconds)
{
    doorTimer += seconds;
    const float s = doorTimer;
    // Halfway through the slide f is 0.5, so the door has gone a quarter of its 480 pixels, 120,
    // and the shaking is down to a quarter. Once the slide is over f stays 1, shake and zoom are 0
    // and the transform is neutral.
    const float f = s <= doorSeconds ? s / doorSeconds : 1.0f;
    doorTravel = f * f;
    const float g = (1 - f) * (1 - f);
    const float z = (1.7f - std::cos(20 * pi * s)) * 0.004f * g;
    const auto width = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto height = static_cast<float>(GameProcess::GetDisplayHeight());
    const float offsetX = std::sin(27 * pi * s) * 2 * g - width * z * 0.5f;
    const float offsetY = std::cos(33 * pi * s) * 2 * g - height * z * 0.5f;
    ShaderManager::Instance()->SetScreenTransform(offsetX, offsetY, 1 + z, 1 + z);
}

void IceDoorPuzzle::UpdateStones(float seconds)
{
    const auto px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    for (std::int32_t k = 0; k < stones.count; ++k) {
        IceDoorPuzzleItem& stone = stones[k];
        stone.clock += seconds;
        const IceDoorSocket& socket = sockets[stone.socket];
        if (stone.mode == IceDoorPuzzleItem::loose && stone.clock > 0) {
            if (k == held) {
                stone.x = px;
                stone.y = py;
                stone.sprite.SetDepth(heldDepth);
            } else {
                const float dx = socket.x - stone.x;
                const float dy = socket.y - stone.y;
                const float d = std::hypot(dx, dy);
                if (d > 0) {
                    // The speed falls with the distance: 100 pixels away it is 620 pixels a
                    // second, and close to the socket still above 20, so the stone arrives instead
                    // of creeping up for ever. A step that would reach or pass the socket is cut
                    // to it.
                    const float step = (6 * d + 20) * seconds;
                    if (step >= d) {
                        stone.x = socket.x;
                        stone.y = socket.y;
                    } else {
                        stone.x += dx / d * step;
                        stone.y += dy / d * step;
                    }
                }
                stone.sprite.SetDepth(lyingDepth);
            }
        } else if (stone.mode == IceDoorPuzzleItem::riding) {
            stone.x = socket.x + doorSlide * doorTravel;
            stone.y = socket.y;
            stone.sprite.SetDepth(ridingDepth);
        }
        stone.sprite.SetAlpha(1, k == held ? 0.8f : k == hovered ? 0.5f : 0.0f);
        stone.sprite.SetPosition(stone.x, stone.y, 0);
        stone.sprite.Commit();
    }
}

// Every stone has to be in the socket its own number asks for. One still flying there already
// counts, as only its link is read, while a riding stone makes the answer false.
bool IceDoorPuzzle::AllPlaced() const
{
    for (std::int32_t k = 0; k < stones.count; ++k)
        if (stones[k].mode != IceDoorPuzzleItem::loose || stones[k].clock <= 0 ||
            stones[k].socket != targetSockets[k])
            return false;
    return true;
}
