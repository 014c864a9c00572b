/*
 * Runs a board of eight pieces that trade sockets and turn. HandleInput records what the player
 * wants as a target socket, a rotation count and the hovered and selected index; Update then eases
 * positions and angles towards these and redraws. Update also sets solved afresh each time and
 * lets the steps for each piece clear it, so a piece still on its way holds back the win.
 * Positions are kept as on the closed lid and turned about the hinge only for drawing. Create must
 * run first, as pieces take their places from the sockets it fills.
 */
#include "Game/puzzles/rabbitholepuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/pieceoutline.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzlecursors.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float lidX = 360;
constexpr float lidY = 63;
constexpr float lidSize = 580;
constexpr std::int32_t pieceSize = 128;
constexpr float pieceDepth = 5;
constexpr float movingDepth = 20;
constexpr float arrowDepth = 2;
constexpr float arrowTurn = -1.4f; // of the piece's angle

constexpr float turnStep = DegToRad(60); // a sixth of a turn
constexpr float moveSeconds = 1.4f;
constexpr float solvedPause = 1;
constexpr float shakePixels = 2;
constexpr float shakeZoom = 0.002f;

constexpr std::int32_t playAct = 0;
constexpr std::int32_t openedAct = 1;

// The point turned about the centre by the angle.
Vector2 TurnedAbout(const Vector2& point, const Vector2& centre, float angle)
{
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

} // namespace

void RabbitHolePuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetUpLid();

    bookHighlight.Stop();
    bookHighlight.SetDepth(1);
    layers->Add(&bookHighlight);
    book.Stop();
    book.SetDepth(50);
    layers->Add(&book);

    pieces.Clear();
    sockets.Clear();
    for (const Vector2& centre : socketCentres) {
        RabbitHoleSocket& socket = *sockets.Add();
        socket.x = centre.x;
        socket.y = centre.y;
    }
    ImageInfo frames;
    frames.Set(FindTexture("puzzle.lid"), 0, 0, pieceSize, pieceSize, pieceCount, pieceCount, 1);
    for (std::int32_t i = 0; i < pieceCount; ++i)
        AddPiece(i, frames);

    stateTimer = 0;
    state = 0;
    hovered = -1;
    busyState = idle;
    selected = -1;
    solved = 0;
    LoadState(savedBlock);
}

void RabbitHolePuzzle::SetUpLid()
{
    lid.SetImageRect(FindTexture("puzzle.lid"), 0, 256, lidSize, lidSize);
    lid.SetAlpha(0, 1);
    lid.SetPosition(lidX, lidY, 0);
    lid.SetDepth(0);
    layers->Add(&lid);
    // The anchor is the hinge as a fraction of the lid: (549 - 360) / 580, about 0.33 across, and
    // (120 - 63) / 580, about 0.1 down. Moving the position to the hinge as well keeps the closed
    // lid where it was while letting it turn about that point.
    lid.SetAnchor((hinge.x - lidX) / lidSize, (hinge.y - lidY) / lidSize);
    lid.SetPosition(hinge.x, hinge.y, 0);
}

void RabbitHolePuzzle::AddPiece(std::int32_t i, const ImageInfo& frames)
{
    RabbitHolePuzzleItem& piece = *pieces.Add();
    // startSockets names each socket once and gives no piece its own index, and the rotation falls
    // between 1 and 5 sixths, so no piece starts at home or upright.
    piece.socket = piece.target = startSockets[i];
    piece.rotation = 1 + static_cast<std::int32_t>(globalRng.NextUInt32() % 5);
    piece.angle = static_cast<float>(piece.rotation) * turnStep;
    piece.x = sockets[piece.socket].x;
    piece.y = sockets[piece.socket].y;
    piece.state = RabbitHolePuzzleItem::hidden;
    piece.timer = 0;

    piece.sprite.SetImageInfo(&frames);
    piece.sprite.SetBlend(1, additiveBlend);
    piece.sprite.SetFrame(i);
    piece.sprite.SetAnchor(0.5f, 0.5f);
    piece.sprite.SetAlpha(0, 0);
    piece.sprite.SetDepth(pieceDepth);
    layers->Add(&piece.sprite);
    sockets[piece.socket].piece = i;

    // Within the class outlineRadius means its own constant, 4, and not the 3 of pieceoutline.h;
    // the colour is the shared one.
    piece.outline.Setup(&piece.sprite, outlineRadius, outlineColour, additiveTinted);
    piece.outline.SetDepth(pieceDepth - 1);
    layers->Add(&piece.outline);
    piece.arrow.Setup();
    piece.arrow.SetDepth(arrowDepth);
    layers->Add(&piece.arrow);
}

void RabbitHolePuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void RabbitHolePuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void RabbitHolePuzzle::Skip()
{
    if (state != 1)
        return;
    // With the timer at 0 the lid opens on the next update, whereas a win by play starts it at
    // minus one second for a pause.
    state = 2;
    stateTimer = 0;
}

void RabbitHolePuzzle::HandleInput()
{
    const std::int32_t previous = hovered;
    // Cleared ahead of the guard, so that blocked input leaves no piece hovered and IsBusy is not
    // held by an old one.
    hovered = -1;
    if (!PassesInputGuard())
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    std::int32_t cursor = -1;
    if (state == 1) {
        // The first piece to take the pointer ends the search, so where areas overlap the lower
        // index wins. Moving pieces cannot be pointed at.
        for (std::int32_t i = 0; i < pieces.count; ++i) {
            pieces[i].arrow.SetHighlight(false);
            if (pieces[i].state == RabbitHolePuzzleItem::resting && PointAtPiece(i, previous, x, y, cursor))
                break;
        }
    }
    if (state == 4 && bookZone.Contains(x, y)) {
        // bookHover is 100, outside the piece indices 0 to 7, so no piece lights up for it.
        hovered = bookHover;
        cursor = searchCursor;
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            const WideString scene(bookScene);
            book.Open(&scene);
            owner->SetVisible(false);
            state = 5;
        }
    }
    if (cursor >= 0)
        mouse->SetCursor(cursor, 0);
    else
        mouse->ClearUnsetCursor();
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

bool RabbitHolePuzzle::PointAtPiece(std::int32_t i, std::int32_t previous, float x, float y, std::int32_t& cursor)
{
    RabbitHolePuzzleItem& piece = pieces[i];
    const float dx = x - piece.x;
    const float dy = y - piece.y;
    if (dx * dx + dy * dy <= pieceRadius * pieceRadius) {
        if (previous != i)
            PlaySfxOnce("sfx.select", selectVolume, selectRepeat);
        piece.arrow.Show();
        hovered = i;
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            ClickPiece(i);
        return true;
    }
    // Off the disc, a piece stays hovered while the pointer is on its shown arrow; otherwise
    // UpdatePiece would hide the arrow before it could be clicked.
    if (!piece.arrow.IsShown() || !piece.arrow.HitTest(x, y))
        return false;
    piece.arrow.SetHighlight(true);
    hovered = i;
    cursor = interactCursor;
    // Adding turns - 1 steps back by one without going negative: with six turns, 2 becomes 3 by
    // the left button and (2 + 5) % 6 = 1 by the right.
    const std::int32_t step = mouse->WasPressed(MouseDevice::buttonLeft)    ? 1
                              : mouse->WasPressed(MouseDevice::buttonRight) ? RabbitHolePuzzleItem::turns - 1
                                                                            : 0;
    if (step != 0) {
        piece.rotation = (piece.rotation + step) % RabbitHolePuzzleItem::turns;
        selected = -1;
        PlaySfx("sfx.rotate", 0);
    }
    return true;
}

void RabbitHolePuzzle::ClickPiece(std::int32_t i)
{
    if (selected < 0) {
        selected = i;
        PlaySfx("sfx.select", 0);
        return;
    }
    if (selected == i) {
        selected = -1;
        return;
    }
    RabbitHolePuzzleItem& first = pieces[selected];
    RabbitHolePuzzleItem& second = pieces[i];
    // Each piece keeps its own socket until it arrives, since MovePiece measures the path from
    // there. Both are resting here and simply exchange sockets, so no two pieces share a target.
    first.target = second.socket;
    second.target = first.socket;
    for (RabbitHolePuzzleItem* piece : {&first, &second}) {
        piece->state = RabbitHolePuzzleItem::moving;
        piece->timer = 0;
    }
    selected = -1;
    PlaySfx("sfx.swap", 0);
}

void RabbitHolePuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    if (state == 0) {
        // The second act is tested first, so a lid already opened is restored instead of played
        // again. With neither act done the pieces stay hidden and the state stays 0.
        if (IsActDone(*this, openedAct)) {
            RestoreSolvedBoard();
        } else if (IsActDone(*this, playAct)) {
            state = 1;
            stateTimer = 0;
            owner->ShowSkipMeter(true);
            for (std::int32_t i = 0; i < pieces.count; ++i) {
                pieces[i].state = RabbitHolePuzzleItem::resting;
                pieces[i].timer = 0;
            }
        }
    }
    if (state == 1)
        lidAngle = 0;
    // State 3 follows at once, so the interaction is reported a single time. The timer is left
    // alone, because a negative value from a win is what delays OpenLid.
    if (state == 2) {
        state = 3;
        busyState = idle;
        selected = -1;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        PlaySfx("sfx.open", 0);
    }
    if (state == 3 && stateTimer > 0)
        OpenLid();
    if (state == 4 && stateTimer > 0 && !bookHighlight.IsActive())
        bookHighlight.SetRect(bookZone, 0);

    // Taken as solved until UpdatePiece or TurnPiece objects, so the test has to come after the
    // loop.
    solved = 1;
    for (std::int32_t i = 0; i < pieces.count; ++i)
        UpdatePiece(pieces[i], i, seconds);
    if (state == 1 && solved) {
        state = 2;
        stateTimer = -solvedPause;
    }

    lid.SetRotation(lidAngle);
    lid.Commit();
    background.Commit();
    bookHighlight.Update(seconds);
    book.Update(seconds);
}

void RabbitHolePuzzle::RestoreSolvedBoard()
{
    // Entering at state 4 with every target, rotation and angle already final means nothing eases,
    // sounds or is reported again.
    state = 4;
    stateTimer = 0;
    lidAngle = openAngle;
    owner->ShowSkipMeter(false);
    for (std::int32_t i = 0; i < pieces.count; ++i) {
        RabbitHolePuzzleItem& piece = pieces[i];
        piece.state = RabbitHolePuzzleItem::resting;
        piece.socket = piece.target = i;
        piece.rotation = 0;
        piece.angle = 0;
        piece.x = sockets[i].x;
        piece.y = sockets[i].y;
        sockets[i].piece = i;
    }
}

void RabbitHolePuzzle::OpenLid()
{
    const float p = std::min(stateTimer / openSeconds, 1.0f);
    lidAngle = EaseInOut(p) * openAngle;
    // Halfway, at 1.25 s, a quarter of the shake is left, 0.5 of the 2 pixels. In the last call it
    // is 0, so the transform ends at offset 0 and scale 1.
    const float fade = (1 - p) * (1 - p);
    const float k = shakePixels * fade;
    const float z = shakeZoom * fade;
    const float t = stateTimer;
    const float zx = (1 - std::cos(20 * pi * t)) * z;
    const float zy = (1 - std::cos(23 * pi * t)) * z;
    // Half of the added size comes off the offset to keep the zoom centred: for a width of 1000
    // and zx of 0.002, one pixel.
    const float offsetX = std::sin(27 * pi * t) * k - static_cast<float>(GameProcess::GetDisplayWidth()) * zx / 2;
    const float offsetY = std::cos(33 * pi * t) * k - static_cast<float>(GameProcess::GetDisplayHeight()) * zy / 2;
    ShaderManager::Instance()->SetScreenTransform(offsetX, offsetY, 1 + zx, 1 + zy);
    if (stateTimer >= openSeconds) {
        state = 4;
        stateTimer = 0;
    }
}

void RabbitHolePuzzle::UpdatePiece(RabbitHolePuzzleItem& piece, std::int32_t i, float seconds)
{
    piece.timer += seconds;
    // Tested before the move below, so a piece arriving in this frame counts as home from the
    // next.
    if (piece.rotation != 0 || piece.socket != i || piece.state != RabbitHolePuzzleItem::resting ||
        piece.socket != piece.target)
        solved = 0;
    if (piece.state == RabbitHolePuzzleItem::resting && piece.timer > 0) {
        piece.sprite.SetAlpha(0, 1);
        piece.sprite.SetDepth(pieceDepth);
    } else if (piece.state == RabbitHolePuzzleItem::moving && piece.timer > 0) {
        MovePiece(piece, i);
    }
    TurnPiece(piece, seconds);
    piece.sprite.SetAlpha(1, i == selected ? 1 : i == hovered ? hoveredGlow : 0);
    if (i != hovered || piece.state != RabbitHolePuzzleItem::resting || state >= 2) {
        piece.arrow.SetHighlight(false);
        piece.arrow.Hide();
    }
    DrawPiece(piece, seconds);
}

void RabbitHolePuzzle::MovePiece(RabbitHolePuzzleItem& piece, std::int32_t i)
{
    const RabbitHoleSocket& from = sockets[piece.socket];
    const RabbitHoleSocket& to = sockets[piece.target];
    Vector2 d{from.x - to.x, from.y - to.y};
    const float r0 = std::sqrt(d.x * d.x + d.y * d.y);
    // With equal sockets the distance is 0; the guard then avoids a division by zero.
    if (r0 > 0)
        d = {d.x / r0, d.y / r0};
    const float q = std::min(piece.timer / moveSeconds, 1.0f);
    // The piece spirals in: its distance shrinks with e while its direction swings through a
    // quarter turn. From socket 0 to socket 1, 194 pixels, q is 0.5 at 0.7 s and e is 0.25, so
    // 48.5 pixels remain and the direction has turned 67.5 degrees. At q = 1 it lies exactly on
    // the target.
    const float e = (1 - q) * (1 - q);
    const Vector2 spiral = TurnedAbout(d, {0, 0}, (1 - e) * pi / 2);
    piece.x = to.x + r0 * e * spiral.x;
    piece.y = to.y + r0 * e * spiral.y;
    piece.sprite.SetDepth(movingDepth);
    if (piece.timer >= moveSeconds) {
        sockets[piece.target].piece = i;
        piece.timer = 0;
        piece.state = RabbitHolePuzzleItem::resting;
        piece.socket = piece.target;
    }
}

void RabbitHolePuzzle::TurnPiece(RabbitHolePuzzleItem& piece, float seconds)
{
    const float target = static_cast<float>(piece.rotation) * turnStep;
    float d = target - piece.angle;
    // Takes the short way round: going from 0 to 300 degrees, the angle is first rewritten as 360,
    // which leaves -60 to turn.
    if (std::fabs(d) > pi) {
        piece.angle += twoPi * SignOf(d);
        d = target - piece.angle;
    }
    if (std::fabs(d) > uprightTolerance)
        solved = 0;
    // At 60 degrees away the speed is 6 * 60 + 20 = 380 degrees a second. The constant part keeps
    // the end from slowing to a crawl, and a change of sign shows that the target was passed, so
    // the angle snaps to it.
    piece.angle += seconds * (SignOf(d) * turnCreep + turnFollowRate * d);
    if (SignOf(target - piece.angle) != SignOf(d))
        piece.angle = target;
}

void RabbitHolePuzzle::DrawPiece(RabbitHolePuzzleItem& piece, float seconds)
{
    // piece.x and piece.y stay in closed-lid coordinates. They match the screen while pieces take
    // the pointer, since lidAngle is 0 in state 1.
    const Vector2 drawn = TurnedAbout({piece.x, piece.y}, hinge, -lidAngle);
    piece.sprite.SetPosition(drawn.x, drawn.y, piece.sprite.z);
    piece.sprite.SetRotation(piece.angle + lidAngle);
    piece.sprite.Commit();

    piece.outline.SetAlpha(piece.sprite.GetAlpha(1));
    piece.outline.SetCentre(drawn.x, drawn.y);
    piece.outline.sprite.SetRotation(piece.sprite.rotation);
    piece.outline.Layout();

    // Points outward from the board's centre, which puts the arrow on the piece's outer side: at
    // socket 0 the offset is about (-24, -55).
    const Vector3 away = Normalized({drawn.x - boardCentre.x, drawn.y - boardCentre.y, 0});
    piece.arrow.Place(away.x * arrowReach, away.y * arrowReach, static_cast<float>(pieceSize));
    piece.arrow.SetPivot(drawn.x, drawn.y);
    piece.arrow.SetAngle(arrowTurn * (piece.angle + lidAngle));
    piece.arrow.Update(seconds);
}
