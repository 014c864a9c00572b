#pragma once
// A location's ambient decorations and story set pieces: what the scene definition's
// layers element and the built-in location table place on entry, the event triggers
// that start or stop them while the player is there, and the clicks that push a
// chandelier, release bats or work a set piece. Everything it places is drawn by the
// scene's layer manager at its own depth.
#include "Engine/effectmanager.h"
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Game/ambient/bats.h"
#include "Game/ambient/brazierflame.h"
#include "Game/ambient/candleflame.h"
#include "Game/ambient/chandelier.h"
#include "Game/ambient/chimneybats.h"
#include "Game/ambient/crow.h"
#include "Game/ambient/fairydust.h"
#include "Game/ambient/fallingleaves.h"
#include "Game/ambient/fireflies.h"
#include "Game/ambient/fireplace.h"
#include "Game/ambient/glowingeyes.h"
#include "Game/ambient/lampglow.h"
#include "Game/ambient/sceneanimation.h"
#include "Game/ambient/sceneflicker.h"
#include "Game/ambient/snowcaveentrance.h"
#include "Game/ambient/snowcoldpass.h"
#include "Game/ambient/snowstorm.h"
#include "Game/ambient/snowweststreet.h"
#include "Game/ambient/spider.h"
#include "Game/ambient/spiderling.h"
#include "Game/ambient/stormclouds.h"
#include "Game/ambient/tapestry.h"
#include "Game/ambient/vines.h"
#include "Game/effects/distortion.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/lightbeam.h"
#include "Game/effects/treeanimation.h"
#include "Game/effects/waterfall.h"
#include "Game/setpieces/castlewingpieces.h"
#include "Game/setpieces/castlecrash.h"
#include "Game/setpieces/castlezeppelin.h"
#include "Game/setpieces/caveexplosion.h"
#include "Game/setpieces/bogislandpieces.h"
#include "Game/setpieces/cottagepieces.h"
#include "Game/setpieces/foyerdiningpieces.h"
#include "Game/setpieces/guardianforestpieces.h"
#include "Game/setpieces/willowforgepieces.h"
#include "Game/setpieces/animalheads.h"
#include "Game/setpieces/keydrop.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;
class XmlNode;

// A flight from a screen point far away to one near the viewer, bent by two offsets:
// the camera it is seen through and the four points of its spline.
struct BatFlight {
    Camera camera;
    Vector3 points[4];
};

// start and end are screen points at the depth in z; the first offset bends the path
// near the start, the second near the end.
BatFlight MakeBatFlight(const Vector3& start, const Vector3& end, const Vector3& startOffset,
                        const Vector3& endOffset);

class SceneAmbientEffects : public IEffect {
public:
    static constexpr float chandelierPushSpeed = pi / 60; // rad/s per click
    static constexpr float chandelierCoolDownSeconds = 4;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    EffectManager mainEffects;
    EffectManager backgroundEffects;
    LayerManager ownLayers;
    LayerManager overlayLayers; // drawn by Render; nothing adds to it yet
    LayerManager* sceneLayers = nullptr;

    EffectList<FairyDust> fairyDust;
    EffectList<FallingLeaves> fallingLeaves;
    EffectList<CandleFlame> candleFlames;
    EffectList<BrazierFlame> brazierFlames;
    EffectList<LightBeam> lightBeams;
    EffectList<LampGlow> lampGlows;
    EffectList<Fireplace> fireplaces;
    EffectList<SceneFlicker> flickers;
    EffectList<Distortion> distortions;
    EffectList<TreeAnimation> treeAnimations;
    EffectList<Waterfall> waterfalls;
    EffectList<Chandelier> chandeliers;
    EffectList<Tapestry> tapestries;
    EffectList<Vines> vines;
    EffectList<GlowingEyes> glowingEyes;
    EffectList<Spider> spiders;
    EffectList<Crow> crows;
    EffectList<Fireflies> fireflies;
    EffectList<Bats> bats;
    EffectList<Spiderling> spiderlings;
    EffectList<SnowStorm> snowStorms;
    EffectList<PhoenixEgg> phoenixEggs;
    EffectList<SceneAnimation> sceneAnimations;

    MemObjPoolFixed<Sprite> maskSprites;

    SoulShard soulShard;
    SprayCloud sprayCloud;
    AcornDrop acornDrop;
    ScytheStuck scytheStuck;
    CottageEmbers cottageEmbers;
    CottageDoor cottageDoor;
    PhoenixRoseFire phoenixRoseFire;
    ChimneyBats chimneyBats;
    WillowTears willowTears[2];
    ForgeSmoke forgeSmoke;
    HoneyDrip honeyDrip;
    StormClouds stormClouds;
    Snow_WestStreet snowWestStreet;
    Snow_ColdPass snowColdPass;
    Snow_CaveEntrance snowCaveEntrance;
    AnimalHeads animalHeads;
    KeyDrop keyDrop;
    CaveExplosion caveExplosion;
    CastleCrash castleCrash;
    CrashSmoke crashSmoke;
    PaintingFire paintingFire;
    DinnerServed dinnerServed;
    FoyerLight foyerLight;
    FoyerWebBlast foyerWebBlast;
    ArmorySword armorySword;
    HedgeTrim hedgeTrim;
    KegExplosion kegExplosion;
    OwlFlight owlFlight;
    VarrokGhost varrokGhost;
    CastleZeppelin castleZeppelin;
    MoonstoneExplode moonstoneExplode;
    DeathOrb deathOrb;
    DeathOrbDrop deathOrbDrop;
    TreeFlame treeFlame;
    BogStones bogStones;
    BogTentacles bogTentacles;
    TempestuousAir tempestuousAir;
    TentaclePoison tentaclePoison;
    KiteStrike kiteStrike;

    Bats* pendingBats = nullptr; // the undercroft's, until "KegSmash1"
    WideString locationPath;     // lower case, '/' separators
    std::int32_t state = -1;     // -1 idle, 0 running
    float clock = 0;
    float chandelierCoolDown = 0; // a push needs it above 0

    SceneAmbientEffects();
    SceneAmbientEffects(const SceneAmbientEffects&) = delete;
    SceneAmbientEffects& operator=(const SceneAmbientEffects&) = delete;

    // Rebuilds the named scene's decorations into the layer manager, which the caller
    // has emptied. Stays idle without a scene record or with an empty path.
    void Setup(LayerManager* layers, const WideString& sceneName);
    void HandleInput();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

    bool IsAt(const char16_t* path) const { return locationPath.Equals(path); }
    // Gives the effect its depth and hands it to the manager.
    static void Show(IEffect& effect, float depth, EffectManager& manager);
    // Sets the bats flying along a bat flight, at that depth in the main manager.
    void FlyBats(Bats& flight, const Vector3& start, const Vector3& end, const Vector3& startOffset,
                 const Vector3& endOffset, std::int32_t count, float spread, float delay, float depth);

private:
    void CreatePools();
    void StopSetPieces();
    void LoadLayers(const XmlNode* layers);
    void LoadFlickers(const XmlNode* layers);
    void LoadDistortions(const XmlNode* layers);
    void LoadMasks(const XmlNode* layers);

    void RunTriggers(float seconds);
    void WatchCanopyEyes();
    void WatchWillowBeams(float seconds);
    void WatchForgeLightMap();
    void WatchAngelVines();
    void WatchCaveEyeBlinks();
    void WatchFoyerWebs();
    void WatchDiningFire();
    void WatchCourtyardMembrane(float seconds);
    void WatchUndercroftBats();
    void WatchForestTree();

    void PushChandelier(float x, float y);
};
