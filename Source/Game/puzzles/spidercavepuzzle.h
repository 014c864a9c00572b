#pragma once
// The spider cave: ten web threads strung in one ring between ten anchors on the cave's
// walls, five spiders on the anchors and a key swinging on its own thread. A click cuts a
// thread; after each cut the spiders decide whether to walk one thread further along the
// ring, and a cut thread between two anchors that a move just filled is spun again. With
// every thread cut at once the spiders flee and the key may be taken.
#include "Engine/sprite.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/puzzles/spidercavepuzzleitem.h"
#include "Game/puzzles/webnode.h"
#include "Game/puzzles/webthread.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class SpiderCavePuzzle : public IPuzzle {
public:
    static constexpr std::int32_t threadCount = 10;
    static constexpr std::int32_t spiderCount = 5;
    static constexpr std::uint32_t threadStart = 0xFF8ED700;
    static constexpr std::uint32_t threadEnd = 0xFF00C373;

    std::uint8_t savedByte = 0; // read back, never used or stored
    Sprite background;
    Sprite keyThread;
    Sprite key;
    MemObjPoolFixed<WebThread> threads;
    MemObjPoolFixed<WebNode> nodes;
    MemObjPoolFixed<SpiderCavePuzzleItem> spiders;
    // 0 created, 1 playing, 2 spiders walking, 3 solved, 4 key waiting, 5 key fading,
    // 10 done
    std::int32_t state = -1;
    float stateTimer = 0;
    float clock = 0;
    bool solvedByPlay = false;

    SpiderCavePuzzle();
    ~SpiderCavePuzzle() override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    void HandleInput() override;
    bool IsBusy() override { return busyState >= 0 || state > 4; }
    void Create(UIPanel* panel, LayerManager* layerManager) override;
    void Skip() override;
    bool IsSolved() override { return state > 9; }
    bool WasSolvedByPlay() override { return solvedByPlay; }

    void CutThread(WebThread& thread);
    // Spins a cut thread again, unless one of its anchors has both links whole.
    void RestoreThread(WebThread& thread);
    // Every spider rests or picks the anchor it walks to.
    void DecideMoves();
    // Steps from the anchor along link direction until a cut link (open: true) or a
    // blocked anchor (false); count is the number of anchors stepped onto.
    bool MeasureRun(std::int32_t anchor, std::int32_t direction, std::int32_t& count);

private:
    static constexpr std::int32_t solvedAct = 0;
    static constexpr std::int32_t keyAct = 1;
    static constexpr float keyFadeSeconds = 0.15f;

    void AddSpider(std::int32_t k, const ImageInfo frames[3]);
    bool IsBlocked(std::int32_t anchor) const;
    void Decide(SpiderCavePuzzleItem& spider);
    void WalkTowards(SpiderCavePuzzleItem& spider, std::int32_t anchor);
    // Places and animates one spider; true when it rests.
    bool UpdateSpider(SpiderCavePuzzleItem& spider, std::int32_t k, float seconds, const Vector2& fleeCentre);
    // After a move: cut threads between two anchors that the move filled come back.
    void RestoreFilledThreads();
    bool HasSpider(std::int32_t anchor, bool& moved) const;
    void UpdateKey(float seconds);
};
