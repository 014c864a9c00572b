#pragma once
// The spiderling gallery: spiderlings drop in on threads and the player shoots them with
// a gun of three shots, each shot bursting every spiderling within 100 pixels of the
// reticle. When the shots run out first the gun reloads and the shot spiderlings drop in
// again. Four rounds of 4, 6, 6 and 7 spiderlings clear it.
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/ambient/spiderpop.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/spiderlingpuzzleitem.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class SpiderlingPuzzle : public IPuzzle {
public:
    static constexpr std::int32_t spiderlingCount = 15;
    static constexpr std::int32_t roundCount = 4;
    static constexpr std::int32_t shotCount = 3;
    static constexpr float hitReach = 100;
    static constexpr float panelTop = 624; // no shot at or below

    std::uint8_t savedByte = 0xFF; // read back, never used or stored
    TextBox8 reloadingText;
    TextBox8 nextRoundText;
    Sprite background;
    Sprite reticle;
    MemObjPoolFixed<Sprite> shotIcons;
    MemObjPoolFixed<Sprite> shotGlows;
    SpiderPop missPuff;
    MemObjPoolFixed<SpiderlingPuzzleItem> spiderlings;
    // 0 waiting, 1 next round, 2 shooting, 3 reloading, 4 solved, 5 closing, 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    std::int32_t shownRound = 0;
    std::int32_t currentRound = 0;
    std::int32_t shotsLeft = 0;
    bool solvedByPlay = false; // set when the last round is cleared in play

    SpiderlingPuzzle();
    ~SpiderlingPuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state >= 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

    // Puts the spiderlings of the current round on their threads, with three shots.
    void StartRound();

private:
    static constexpr std::int32_t startAct = 0;
    static constexpr float closingSeconds = 1;

    void AddSpiderling(std::int32_t i, const ImageInfo& frames);
    void FillRoundTables();
    void Shoot(float x, float y);
    void UpdateSpiderling(SpiderlingPuzzleItem& spiderling, float seconds);
    void EndRoundOrReload();
    void UpdateShotIcons(float seconds);
    void UpdateTexts(float seconds);
};
