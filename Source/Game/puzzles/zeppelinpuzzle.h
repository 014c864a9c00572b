#pragma once
// The zeppelin's engine frame: ten machine parts of odd shapes are dragged from the table
// onto a 15 x 11 grid of 28-pixel cells until they fill its free cells exactly. A part that
// sticks out or covers a blocked cell flies home; one dropped onto placed parts stays and
// knocks them home. Play waits for the scene's "Robot" (the tin dog, its head and eye
// beams) and "Parts" (the parts laid out). The part in hand is the current act.
#include "Engine/sprite.h"
#include "Game/effects/lightbeam.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/zeppelinpuzzleitem.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <array>
#include <cstdint>
#include <vector>

class ZeppelinPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t partCount = 10;
    static constexpr std::int32_t columns = 15;
    static constexpr std::int32_t rows = 11;
    static constexpr float gridX = 370;
    static constexpr float gridY = 228;
    static constexpr float cell = 28;
    static constexpr float clickSeconds = 0.2f; // a shorter press keeps the part in hand
    static constexpr float closingSeconds = 1.5f;
    static constexpr std::int32_t pickupCursor = 6;

    using Grid = std::array<std::int32_t, columns * rows>; // row by row; not 0 is taken

    // The frame's cells: 1 blocked, 0 free.
    static const Grid frame;

    Sprite background;
    Sprite cover0;
    Sprite cover1;
    Sprite dog;
    Sprite head;
    Sprite tail;
    Sprite tailMask;
    LightBeam leftBeam;
    LightBeam rightBeam;
    MemObjPoolFixed<ZeppelinPuzzleItem> parts;
    // 0 waiting for the robot and the parts, 1 playing, 2 solved, 3 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float clock = 0;    // drives the glows and the beams
    float holdTimer = 0; // since the last pick-up
    float headTarget = 0;
    float headCountdown = 1;
    float headAngle = 0;
    std::int32_t hoveredPart = -1;
    Vector2 grabOffset; // part position minus pointer at pick-up
    std::uint8_t solvedByPlay = 0;

    ZeppelinPuzzle() = default;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay != 0; }

    // Whether the part's box leaves the grid or a taken cell lies under a solid cell of it.
    static bool Collides(const Grid& grid, const ZeppelinPuzzleItem& part);
    // True with no overlaps when the part leaves the grid or covers a blocked cell; else
    // the placed parts it would cover go into the list, and true when there are any.
    bool FindOverlaps(std::int32_t part, std::vector<std::int32_t>& overlaps) const;

    // The part in hand, or -1.
    std::int32_t HeldPart() const { return busyState >= 0 && busyState < partCount ? busyState : -1; }

private:
    static constexpr float beamDepth = 30;
    static constexpr float heldDepth = 16;
    static constexpr float fadeSeconds = 0.2f;
    static constexpr float barkDelay = 1;
    static constexpr float hoverVolume = 0.2f;

    void AddPart(std::int32_t n);
    // Whether the scene's interaction of that name is done.
    bool ActDone(const char16_t* name) const;
    void ShowRobot();
    void LayOutParts(bool atHome);
    void HoverParts(float x, float y, std::int32_t lastHovered);
    void DropPart();
    void SendHome(ZeppelinPuzzleItem& part);
    void PlaceAt(ZeppelinPuzzleItem& part);
    // Moves and draws the part; true when it is placed.
    bool UpdatePart(std::int32_t n, float seconds);
    void UpdateDog(float seconds);
    void AimBeam(LightBeam& beam, float eyeX, float seconds);
    void UpdateCovers(float seconds);
};
