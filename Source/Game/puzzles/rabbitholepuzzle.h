#pragma once
// The rabbit hole's lid: eight round pieces lie in the wrong sockets, turned. The player
// swaps two by clicking one and then the other and turns one with the arrow beside it
// (the left button one way, the right the other). With every piece home and upright the
// lid swings open on its hinge with the screen shaking, and the book inside opens the
// storybook at the rabbit hole's search. The puzzle never ends by itself: the storybook
// takes the player on.
#include "Engine/sprite.h"
#include "Game/ambient/shardbook.h"
#include "Game/effects/minigamehl.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/rabbitholepuzzleitem.h"
#include "Game/puzzles/rabbitholesocket.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class RabbitHolePuzzle : public IPuzzle {
public:
    static constexpr std::int32_t pieceCount = 8;
    static constexpr std::int32_t bookHover = 100;
    static constexpr float openAngle = DegToRad(150);
    static constexpr float pieceRadius = 62;
    static constexpr Vector2 boardCentre{650, 353};
    static constexpr FRect bookZone{550, 220, 175, 265};
    static constexpr const char16_t* bookScene = u"find15_alice";

    std::uint8_t savedBlock[2] = {}; // read back, never stored
    Sprite background;               // "puzzle.background"
    Sprite lid;
    MinigameHL bookHighlight;
    ShardBook book;
    MemObjPoolFixed<RabbitHolePuzzleItem> pieces;
    MemObjPoolFixed<RabbitHoleSocket> sockets;
    Vector2 hinge{549, 120};
    float lidAngle = 0; // radians, 0 closed
    // -1 idle, 0 waiting, 1 playing, 2 solved, 3 lid opening, 4 open, 5 storybook
    std::int32_t state = -1;
    float stateTimer = 0;
    std::int32_t hovered = -1; // a piece, bookHover or -1
    std::int32_t selected = -1;
    std::uint8_t solved = 0; // every piece home and upright, as of the last update

    RabbitHolePuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 5 || hovered >= 0; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solved != 0; }

private:
    static constexpr Vector2 socketCentres[pieceCount] = {{549, 120}, {743, 120}, {880, 255}, {880, 446},
                                                          {744, 583}, {553, 584}, {417, 449}, {417, 257}};
    static constexpr std::int32_t startSockets[pieceCount] = {3, 4, 6, 0, 7, 1, 2, 5};
    static constexpr float outlineRadius = 4; // wider than the other puzzles' outlines
    static constexpr float arrowReach = 60;
    static constexpr float uprightTolerance = DegToRad(10);
    static constexpr float turnCreep = DegToRad(20); // radians a second beside the proportional turn
    static constexpr float turnFollowRate = 6; // of the angle still to turn, a second
    static constexpr float openSeconds = 2.5f;
    static constexpr float hoveredGlow = 0.25f;
    static constexpr float selectVolume = 0.1f;
    static constexpr float selectRepeat = 0.2f;

    void SetUpLid();
    void AddPiece(std::int32_t i, const ImageInfo& frames);
    void RestoreSolvedBoard();
    void OpenLid();
    void UpdatePiece(RabbitHolePuzzleItem& piece, std::int32_t i, float seconds);
    void MovePiece(RabbitHolePuzzleItem& piece, std::int32_t i);
    void TurnPiece(RabbitHolePuzzleItem& piece, float seconds);
    void DrawPiece(RabbitHolePuzzleItem& piece, float seconds);
    // Whether the piece took the pointer (and ended the search).
    bool PointAtPiece(std::int32_t i, std::int32_t previous, float x, float y, std::int32_t& cursor);
    void ClickPiece(std::int32_t i);
};
