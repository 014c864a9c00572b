#pragma once
// The rooftop fight against the enchantress. She hovers in a 3-D view of her own; the
// wand strikes her, then she casts spells: one to four symbols shown at the top of the
// screen, then 24 orbs spiralling into a bowed wall around her. Clicking every orb that
// bears a spell symbol bursts her barriers and the wand strikes again; after the seventh
// spell she turns to stone and the conclusion follows. A wrong orb makes the unhit spell
// orbs strike the player and the spell is cast again; the eighth strike sends the player
// to "lair". The spell in progress and the strikes taken are saved.
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/battles/enchantressbattleitems.h"
#include "Game/battles/forcefield.h"
#include "Game/director/actioninscene.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/lightning.h"
#include "Game/gameui/puzzleinfo.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class EnchantressBattle : public Action_InScene {
public:
    // Particles drawn as streaks along their motion.
    class ChargeShader : public ParticleShader0 {
    public:
        void OnVertices(Particle* p, Sprite* sprite) override;
    };

    enum State : std::int32_t {
        stateIdle = -1,
        stateWaiting = 0,
        stateCast = 1,
        stateShowSpell = 2,
        statePlaceOrbs = 3,
        stateChoose = 4,
        stateSuccess = 5,
        stateBarriersGone = 7,
        stateHit = 8,
        stateWrong = 10,
        stateFailed = 11,
        stateDefeated = 13,
        stateStone = 14,
        stateConcluded = 15,
        stateToLair = 50,
    };
    static constexpr std::int32_t orbCount = 32;
    static constexpr std::int32_t placedOrbs = 24;
    static constexpr std::int32_t spellCount = 5;
    static constexpr std::int32_t barrierCount = 3;
    static constexpr std::int32_t lastSpell = 7;
    static constexpr std::int32_t strikesToLair = 8;
    static constexpr std::int32_t cursorAttack = 16;

    Camera camera;
    MemObjPoolFixed<EnchantressBattleItemA> orbs;
    MemObjPoolFixed<EnchantressBattleItemB> spells;
    MemObjPoolFixed<ForceField> forceFields;
    EffectList<Lightning> lightnings;
    Sprite lightmapSprite;
    Sprite enchantressSprite;
    Sprite hitSprite;
    Sprite stoneSprite;
    Sprite wandSprite;
    Sprite damageSprite;
    ParticleEmitter auraEmitter; // group 1 bolt glow, group 2 aura, group 3 sparks
    ParticleEmitter puffEmitter; // group 0
    ParticleEmitter ringEmitter; // groups 0, 1, 2: the victory ring
    ParticleShader0 puffShader;
    ParticleShader0 boltGlowShader;
    ParticleShader0 auraShader;
    ParticleShader0 sparkShader;
    ParticleShader0 ringCloudShader;
    ParticleShader0 ringGlowShader;
    ChargeShader chargeShader;
    PuzzleInfo info;
    LayerManager layers; // the 3-D view's layers
    Vector3 position;    // where she rests
    std::int32_t state = stateIdle;
    float timer = 0;
    float clock = 0;
    float shakeClock = 0;
    float shakeDuration = 0;
    float shakeAmplitude = 1;
    float stoneReveal = 0;
    float zoomEase = 0;
    float zoomStrength = 1;
    Vector3 zoomFocus;
    bool repeatSpell = false;
    std::int32_t spellNumber = 0;
    std::int32_t symbolCount = 0;
    std::int32_t hits = 0;
    std::int32_t hoveredOrb = -1;

    EnchantressBattle();
    ~EnchantressBattle() override;

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Update(float seconds) override;
    void Render() override;
    void RenderOverlay() override;
    void HandleInput() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;
    bool IsBusy() override { return info.IsBusy(); }

    void SuperHit();
    void SaveProgress();
    void LoadProgress();
    void GetOrbBasePosition(Vector3* out, std::int32_t orb) const;

private:
    void SetUpSprites();
    void SetUpShaders();
    void SetUpRecords();

    void StepState();
    void StepHit();
    void StepFailed();
    void StepStone();
    void NewCast();
    void PlaceOrbs();
    bool StepSpells(float dt);
    void StepOrbs(float dt);
    void StepOrb(EnchantressBattleItemA& orb, std::int32_t index, float dt);
    void Strike(EnchantressBattleItemA& orb);
    bool StepBarriers(float dt);
    void StepOverlays(float dt);
    void StepScreen();
    // A free bolt from the wand to the world point at depth 40000 under that screen point;
    // null when all are busy.
    Lightning* WandBolt(const Vector3& screenTarget, float jag, float hold, float delay);
};
