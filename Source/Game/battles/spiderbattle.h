#pragma once
// The fight against the giant spider of the throne room. A click in the zone (or any item
// dropped on it) opens a zoomed view of the room, left through a strip along the bottom.
// Once the sword has been used there the spider drops on four ropes. Strikes on its head
// bring rounds of spiderlings to slash before they reach the end of their threads (those
// that do leap at the player and are replaced); every later strike exposes the next rope,
// and each cut makes the spider jump across the room. With the four ropes cut the next
// strike kills it and completes "Battle". The ropes cut are saved, so that a broken-off
// fight resumes in its last phase. The battle cannot be lost.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/battles/giantspider.h"
#include "Game/battles/spiderbattleitems.h"
#include "Game/battles/spiderhighlight.h"
#include "Game/director/actioninscene.h"
#include "Game/gameui/puzzleinfo.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class SpiderBattle : public Action_InScene {
public:
    enum State : std::int32_t {
        stateIdle = -1,
        stateArmed = 0,
        stateViewOpen = 1,
        stateViewClosing = 2,
        stateDescent = 3,
        stateStrike = 4,
        stateStrikeLands = 5,
        stateAfterStrike = 6,
        stateRound = 7,
        stateSlash = 8,
        stateAfterSlash = 9,
        stateRope = 10,
        stateRopeCut = 11,
        stateAfterCut = 12,
        stateLeap = 13,
        stateAfterLeap = 14,
        stateWon = 20,
    };
    static constexpr std::int32_t ropeCount = 4;
    static constexpr std::int32_t groupCount = 10;
    static constexpr float slashReach = 46; // pixels from a spiderling's body
    static constexpr std::int32_t cursorSearch = 5;
    static constexpr std::int32_t cursorLeave = 11;
    static constexpr std::int32_t cursorAttack = 16;

    Camera camera;
    ParticleEmitter effectEmitter; // group 0 impact smoke, group 1 splatter
    ParticleEmitter ropeEmitter;   // group i sparkles over rope i
    ParticleShader0 splatterShader;
    ParticleShader0 smokeShader;
    PuzzleInfo info;
    GiantSpider spider;
    SpiderHL headHighlight;
    MemObjPoolFixed<SpiderBattleItemA> groups;
    MemObjPoolFixed<SpiderBattleItemB> ropes;
    Sprite zoomSprite;
    Sprite shadowSprite;
    Sprite swordSprite;
    Sprite strokeSprite;
    Vector3 strokePosition;
    float strokeScale = 1;
    float strokeTilt = 0;  // radians, about the horizontal axis
    float strokeAngle = 0; // radians, in the screen plane
    std::int32_t strokeState = 0; // 0 none, 1 drawing, 2 fading
    float strokeTimer = 0;
    std::int32_t ropesCut = 0; // the saved progress
    std::int32_t hits = 0;
    std::int32_t state = stateIdle;
    float timer = 0;
    float clock = 0;
    float tauntTimer = 0;
    std::int32_t reactionState = -1;
    float reactionTimer = 0;
    float steadiness = 1; // 1 no shake, 0 full shake
    float viewZoom = 0;
    float zoomFactor = 1;
    float viewRoll = 0; // radians
    Vector3 focus;
    std::int32_t slashedGroup = 0;

    SpiderBattle();
    ~SpiderBattle() override;

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Update(float seconds) override;
    void Render() override;
    void RenderOverlay() override;
    // The help text is drawn with the zoomed room.
    void RenderHelpText() override {}
    void HandleInput() override;
    bool CanUseItem(const HeldItem& item) override;
    std::int32_t UseItem(const HeldItem& item) override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;
    bool IsBusy() override;

    void LaunchSpiderlings(std::int32_t count, float delay);
    void SaveProgress();
    void LoadProgress();

private:
    static constexpr float focalLength = 700;

    // The spider's facing for its head: dir and the edge X of its body on that side.
    struct Facing {
        float dir;
        float edgeX;
        Vector3 body;
    };
    Facing GetFacing() const;
    bool AttackRunning() const;

    void SetUpSprites();
    void SetUpRopes();
    void SetUpShaders();
    void Resume();

    void StartFight();
    void HandleStrikeInput(float x, float y, bool pressed, std::int32_t& cursor);
    void HandleRoundInput(float x, float y, bool pressed, std::int32_t& cursor);
    void HandleRopeInput(float x, float y, bool pressed, std::int32_t& cursor);
    void Strike();
    void Slash(std::int32_t group);
    void CutRope();
    // The stroke at the angle over the target, shown after the delay.
    void StartStroke(float delay, float scale, float angle, const Vector3& target);
    bool RopeHit(const SpiderBattleItemB& rope, float x, float y) const;

    void StepState(float seconds);
    void StepDescent();
    void StepAfterStrike();
    void StepTaunts(float seconds);
    void StepReaction();
    void StepJump(float s);
    void Impact();
    // The calm of the running attacks multiplied.
    float StepSpiderlings(float seconds);
    void StepStroke();
    void StepSword(float seconds);
    void StepView(float calm);
    void EnterBattleSound(float fade);
};
