#pragma once
// The fight in the enchantress's lair. A ring of glowing orbs, each with a symbol, floats
// before her inside a cage of twelve rotating barrier rings. Every symbol is on two orbs
// but one; the orbs keep trading places and the player picks the orb without a twin.
// Each right pick dissolves three rings; with the cage gone "Battle" is complete and she
// flees through her portal, which sets "EchantressRooftopEscape". A wrong pick sends every
// orb to a new place. The rounds won are saved.
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/battles/forcefield.h"
#include "Game/battles/orbsymbol.h"
#include "Game/battles/portal.h"
#include "Game/director/actioninscene.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/lightning.h"
#include "Game/gameui/puzzleinfo.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <array>
#include <cstdint>

class IResource;

struct EnchantressLairItemA {
    static constexpr std::int32_t stateHidden = -1;
    static constexpr std::int32_t stateArriving = 0;
    static constexpr std::int32_t stateResting = 1;
    static constexpr std::int32_t stateMoving = 2;
    static constexpr std::int32_t stateLeaving = 3;

    Sprite baseSprite; // left untouched
    Sprite symbol;
    OrbSymbol orb;
    Vector3 target;   // its slot, relative to her
    Vector3 position; // relative to her
    float fade = 0;   // the symbol's alpha
    float glow = 0;   // the orb glow's alpha
    float size = 0;
    std::int32_t symbolIndex = 0;
    bool unique = false; // the one symbol without a twin
    std::int32_t state = stateHidden;
    float timer = 0;

    bool InPlay() const { return state == stateResting || state == stateMoving; }
};

class EnchantressLair : public Action_InScene {
public:
    enum State : std::int32_t {
        stateIdle = -1,
        stateWaiting = 0,
        stateRound = 1,
        stateArrive = 2,
        stateShuffleDue = 3,
        stateShuffling = 4,
        stateStruck = 5,
        stateRecover = 6,
        stateWrong = 8,
        stateDefeat = 10,
        stateEscaped = 11,
    };
    static constexpr std::int32_t orbCount = 32;
    static constexpr std::int32_t ringCount = 12;
    static constexpr std::int32_t ringsPerRound = 3;
    static constexpr std::int32_t boltCount = 12;
    static constexpr std::int32_t lastRound = 11;
    static constexpr std::int32_t roundsToWin = ringCount / ringsPerRound;
    static constexpr std::int32_t cursorAttack = 16;

    Camera camera;
    MemObjPoolFixed<EnchantressLairItemA> orbs;
    EffectList<Lightning> bolts;
    Lightning wandBolt;
    Portal portal;
    Sprite lightmap;
    Sprite enchantress;
    Sprite hitOverlay;
    Sprite wand;
    ParticleEmitter sparkEmitter; // the escape sparks, on the screen
    ParticleShader0 sparkShaders[2];
    MemObjPoolFixed<ForceField> rings;
    std::array<float, ringCount> ringAngles{}; // each ring's own turn about her
    PuzzleInfo info;
    LayerManager layers; // the 3-D view's layers
    Vector3 centre;      // where she floats
    std::int32_t state = stateIdle;
    float timer = 0;
    float clock = 0;
    float flashClock = 0;
    float shakeClock = 0;
    float shakeLength = 0;
    float barrierFade = 0;
    float ringAngle = 0;
    float ringSpeed = 0;
    std::int32_t round = 0; // rounds begun; saved
    std::int32_t orbsInPlay = 0;
    std::int32_t ringsLeft = ringCount;
    std::int32_t hoveredOrb = -1;
    IResource* portalOpen = nullptr;
    IResource* portalEmpty = nullptr;
    IResource* portalDark = nullptr;

    EnchantressLair();
    ~EnchantressLair() override;

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Update(float seconds) override;
    void Render() override;
    void RenderOverlay() override;
    void HandleInput() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;
    bool IsBusy() override { return info.IsBusy(); }

    void SaveProgress();
    void LoadProgress();
    void ActivateBarrierRings(std::int32_t count);
    Vector3 GetOrbPosition(std::int32_t index) const;

private:
    static constexpr float focalLength = 640;
    static constexpr float herDepth = 20000;
    static constexpr float farPlane = 200000;

    void SetUpSprites(float scale);
    void SetUpSparks();
    void SetUpRings();
    void SetUpOrbs();
    void ResumeEscaped();

    void StepState(float dt);
    void NewRound();
    void Shuffle();
    void StepDefeat();
    void StepOrbs(float dt);
    void StepOrb(EnchantressLairItemA& orb, std::int32_t index, float dt);
    void StepRings(float dt);
    void StepFigure(float dt);
    void StepShake();
    void PickRight(EnchantressLairItemA& orb);
    void PickWrong();
    void StrikeWith(Lightning& bolt, const Vector3& screenTarget);
    bool InteractionDone(std::int32_t index) const;
};
