// The castle's locations, the bonus chapter's and the hidden-object scenes with
// decorations of their own.
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/effects/effecthelpers.h"
#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/placements.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <optional>

namespace {

// Holds the fields in the order in which PhoenixEgg::Setup takes them, so that a location can
// write an egg as one braced row. The last two are names that PlaceEgg wraps in WideString.
struct EggPlace {
    const char* egg;
    Vector3 eggPosition;
    const char* mask;
    Vector3 maskPosition;
    const char16_t* created;
    const char16_t* acquired;
};

// Takes an egg from the pool, sets it up and shows it in the main list. The pool must have one
// free for each call; the courtyard, with three, asks for the most here.
void PlaceEgg(SceneAmbientEffects& s, const EggPlace& place)
{
    PhoenixEgg& egg = *s.phoenixEggs.Acquire();
    // The positions go in by address from a row that lives only as long as the calling statement,
    // so they have to be read before Setup returns.
    egg.Setup(place.egg, &place.eggPosition, place.mask, &place.maskPosition, WideString(place.created),
              WideString(place.acquired));
    SceneAmbientEffects::Show(egg, 100, s.mainEffects);
}

// The shard is a single member, not drawn from a pool, so a location can place just one: a second
// call would set up the same object again.
void PlaceShard(SceneAmbientEffects& s, const Vector3& point, float scale, const char16_t* reveal,
                const char16_t* acquire)
{
    s.soulShard.Setup(&point, scale, WideString(reveal), WideString(acquire));
    SceneAmbientEffects::Show(s.soulShard, 10, s.mainEffects);
}

// Joins the background list through plain Add, so unlike the effects that go through Show it is
// given no depth here.
void PlaceFire(SceneAmbientEffects& s, float x, float y, float width, float height, float scale, float rate)
{
    Fireplace& fire = *s.fireplaces.Acquire();
    fire.Setup(x, y, width, height, scale, rate);
    s.backgroundEffects.Add(&fire);
}

// Returns the candle so that a caller can change it after Setup, as PlaceThrone does with the
// colours.
CandleFlame& PlaceCandle(SceneAmbientEffects& s, float x, float y, float scale)
{
    CandleFlame& candle = *s.candleFlames.Acquire();
    candle.Setup(x, y, scale, 0);
    s.mainEffects.Add(&candle);
    return candle;
}

// A hanging chain (a chandelier without lamps) pivoted at x 16 of its image.
struct ChainPlace {
    const char* image;
    float pivotY;
    float x;
    float y;
    float length;
    float maxSwingDegrees;
    std::optional<float> gravity; // the chandelier's own without one
};

// Builds the chain as a chandelier and turns its swing from degrees into the radians that Setup
// takes: 1.5 degrees is about 0.026.
void HangChain(SceneAmbientEffects& s, const ChainPlace& place, float depth)
{
    Chandelier& chain = *s.chandeliers.Acquire();
    chain.Setup(FindTexture(place.image), 16, place.pivotY, place.x, place.y, place.length,
                DegToRad(place.maxSwingDegrees));
    // Asks whether a gravity was given, not whether it is zero, so a 0 would be applied as well.
    // It is written after Setup so that the row's value is the one that stands.
    if (place.gravity)
        chain.gravity = *place.gravity;
    SceneAmbientEffects::Show(chain, depth, s.backgroundEffects);
}

// Only sets the storm up. The caller still has to put stormClouds into a list, and as it is a
// single member a scene can have just one storm.
void PlaceStorm(SceneAmbientEffects& s, float tiltDegrees, const Vector3& point, std::uint32_t colourA,
                std::uint32_t colourB, float thunderVolume)
{
    // This camera ends with the function, so Setup has to be done with it when it returns. The
    // tilt is applied on top of the view that Reset leaves.
    Camera camera;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 760);
    camera.view.RotateAboutX(DegToRad(tiltDegrees));
    s.stormClouds.Setup(camera, point, colourA, colourB);
    s.stormClouds.thunderVolume = thunderVolume;
}

// Sets up each of the three effects before listing it. The crash is shown at depth 51 and the
// zeppelin at 5, while the smoke is added without a depth.
void PlaceCastleGrounds(SceneAmbientEffects& s)
{
    s.castleCrash.Setup();
    SceneAmbientEffects::Show(s.castleCrash, 51, s.mainEffects);
    s.crashSmoke.Setup();
    s.mainEffects.Add(&s.crashSmoke);
    s.castleZeppelin.Setup();
    SceneAmbientEffects::Show(s.castleZeppelin, 5, s.mainEffects);
}

void PlaceFoyer(SceneAmbientEffects& s)
{
    s.foyerLight.Setup();
    SceneAmbientEffects::Show(s.foyerLight, 1, s.mainEffects);
    PlaceEgg(s, {"nav.phoenixegg1", {278, 372, 0}, "nav.mask.phoenixcrest1", {233, 323, 0}, u"PurpleEggCreated",
                 u"PurpleEggAcquired"});
    PlaceEgg(s, {"nav.phoenixegg2", {1006, 374, 0}, "nav.mask.phoenixcrest2", {976, 322, 0}, u"WhiteEggCreated",
                 u"WhiteEggAcquired"});
    // The light and the eggs are placed on each call; the rule decides only about the spiderlings.
    // Anything added below this return would depend on it too.
    if (!VisitRuleHolds())
        return;
    HangSpiderling(s, {420, -32, 0}, 2, 0.2f, 0)->Start(240, 0, 5, 3);
    HangSpiderling(s, {800, -32, 0}, 2, 0.25f, 0)->Start(200, 0, 3, 1.8f);
    HangSpiderling(s, {1000, -32, 0}, 2, 0.2f, 0)->Start(280, 0, 4, 2.6f);
}

void PlaceDiningRoom(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 40, 0xFF2F2C3A, {{710, 128, 0.6f, 500, 0.7f, 0xFFFFCF9C}}, 200);
    PlaceBeam(s, {13, 2, {-150, 500, 0}, {-150, -100, 0}, {300, 768, 0}, {1030, 530, 0}, 0.1f, 0.4f, 0xFF549ECD}, 25,
              s.mainEffects);
    // The only chandelier the player can push.
    Chandelier& chandelier = *s.chandeliers.Acquire();
    // Made without HangChain because it needs another pivot column, a click area and the main
    // list. The last argument is already in radians: 0.011 is about 0.63 degrees.
    chandelier.Setup(FindTexture("nav.chandelier"), 128, 128, 644, -256, 384, 0.011f);
    const FRect clickRect{530, 100, 230, 110};
    chandelier.SetClickRect(&clickRect);
    s.mainEffects.Add(&chandelier);
    s.paintingFire.Setup();
    SceneAmbientEffects::Show(s.paintingFire, 10, s.mainEffects);
    s.dinnerServed.Setup();
    SceneAmbientEffects::Show(s.dinnerServed, 20, s.mainEffects);
}

void PlaceJewelryRoom(SceneAmbientEffects& s)
{
    PlaceEgg(s, {"nav.egg", {388, 486, 0}, "nav.mask.phoenixcrest", {330, 490, 0}, u"OrangeEggCreated",
                 u"OrangeEggAcquired"});
    // The armory sets up the same shard member, so the numbered names, 3 here and 4 there, are
    // what tell the two apart.
    PlaceShard(s, {620, 390, 20000}, 0.17f, u"RevealSoulShard3", u"AcquireSoulShard3");
}

void PlaceArmory(SceneAmbientEffects& s)
{
    s.armorySword.Setup();
    s.mainEffects.Add(&s.armorySword);
    PlaceFire(s, 215, 196, 20, 12, 0.8f, 30);
    PlaceFire(s, 1090, 196, 20, 12, 0.8f, 30);
    // In each row y is minus pivotY and the length is twice pivotY, as in 128, -128, 256, so a
    // chain of another size changes three numbers. Each row also gives a gravity, from 190 to 400,
    // in place of the chandelier's own.
    for (const ChainPlace& chain : {ChainPlace{"nav.chain1", 128, 348, -128, 256, 1.5f, 300},
                                    ChainPlace{"nav.chain2", 256, 580, -256, 512, 1, 350},
                                    ChainPlace{"nav.chain3", 128, 625, -128, 256, 1.5f, 260},
                                    ChainPlace{"nav.chain4", 256, 750, -256, 512, 1, 400},
                                    ChainPlace{"nav.chain5", 256, 878, -256, 512, 1.5f, 190},
                                    ChainPlace{"nav.chain6", 128, 1054, -128, 256, 1.5f, 350}})
        HangChain(s, chain, 10);
    PlaceShard(s, {680, 500, 20000}, 0.18f, u"RevealSoulShard4", u"AcquireSoulShard4");
}

void PlaceCourtyard(SceneAmbientEffects& s)
{
    const Vector3 hedge{715, 455, 16000};
    s.hedgeTrim.Setup(&hedge, 60);
    SceneAmbientEffects::Show(s.hedgeTrim, 20, s.mainEffects);
    // The eyes go to the background list, while the hedge and the eggs go to the main one.
    PlaceGlowingEyes(s, {182, 34, 13000}, 0xFF5969FF, s.backgroundEffects);
    PlaceGlowingEyes(s, {221, 102, 18000}, 0xFF59AFFF, s.backgroundEffects);
    PlaceGlowingEyes(s, {272, 75, 15000}, 0xFF7A90FF, s.backgroundEffects);
    PlaceEgg(s, {"nav.egg1", {569, 147, 0}, "nav.mask.phoenix1", {527, 107, 0}, u"GreenEggCreated",
                 u"GreenEggAcquired"});
    PlaceEgg(s, {"nav.egg2", {863, 592, 0}, "nav.mask.phoenix2", {817, 572, 0}, u"BlackEggCreated",
                 u"BlackEggAcquired"});
    PlaceEgg(s, {"nav.egg3", {1098, 161, 0}, "nav.mask.phoenix3", {1074, 94, 0}, u"RedEggCreated",
                 u"RedEggAcquired"});
    const SceneInfo* scene = GetGameState()->GetCurrentSceneInfo();
    // Asks for more than the foyer and the tower do: a known scene with more than one visit,
    // besides the rule. The scene is tested first so that a null is never read through.
    if (scene && scene->visits > 1 && VisitRuleHolds())
        HangSpiderling(s, {960, -64, 0}, 2, 0.2f, 30)->Start(564, 0, 5, 0.8f);
}

void PlaceUndercroft(SceneAmbientEffects& s)
{
    // Written on each call, so a pointer kept from an earlier setup is cleared once KegSmash1 is
    // set. Until then the bats are taken from the pool and only remembered; nothing in this
    // function sets them up or lists them.
    s.pendingBats = EventSet(u"KegSmash1") ? nullptr : s.bats.Acquire();
    const Vector3 keg{870, 510, 14000};
    s.kegExplosion.Setup(&keg, 50);
    SceneAmbientEffects::Show(s.kegExplosion, 20, s.mainEffects);
    PlaceBeam(s, {13, 2, {692, 122, 0}, {795, 145, 0}, {250, 595, 0}, {680, 690, 0}, 0.2f, 0.6f, 0xFF94AFC5}, 0,
              s.mainEffects);
    PlaceFire(s, 12, 264, 24, 5, 0.8f, 20);
    PlaceFire(s, 796, 214, 16, 5, 0.8f, 20);
    PlaceFire(s, 1153, 220, 16, 5, 0.8f, 20);
}

void PlaceThrone(SceneAmbientEffects& s)
{
    // Looked up once and shared by the four candles.
    ITexture* flame = FindTexture("candleflame_normal");
    // Two pairs mirrored about x 640: 589 + 691 and 604 + 676 both make 1280. The inner candles
    // are larger, 0.7 against 0.6.
    const struct {
        float x;
        float y;
        float scale;
    } candles[] = {{589, 112, 0.6f}, {604, 109, 0.7f}, {676, 109, 0.7f}, {691, 113, 0.6f}};
    for (const auto& candle : candles)
        PlaceCandle(s, candle.x, candle.y, candle.scale).SetColors(flame, 0xFFE487FF, 0xFFEE66F6, 0xFFE3B4FC);
    // The spiderlings hang only between two events: KillSpiderlings must be set and
    // SpiderlingPuzzleSolved must not. In the other three combinations the function ends here with
    // just the candles placed.
    if (!EventSet(u"KillSpiderlings") || EventSet(u"SpiderlingPuzzleSolved"))
        return;
    HangSpiderling(s, {610, -64, 0}, 0.3f, 0.15f, 30)->Start(384, 410, 4, 0);
    HangSpiderling(s, {640, -64, 0}, 0.4f, 0.17f, 30)->Start(364, 379, 4, 0);
    HangSpiderling(s, {685, -64, 0}, 0.5f, 0.13f, 30)->Start(364, 394, 4, 0);
}

void PlaceBedroom(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 40, 0xFF493642,
                   {{732, 175, 0.8f, 500, 0.8f, 0xFFFCD98A},
                    {100, 400, 0.9f, 400, 0.8f, 0xFF76D3FE},
                    {180, 530, 0.5f, 400, 1, 0xFF76D3FE},
                    {460, 370, 0.9f, 400, 0.8f, 0xFF76D3FE},
                    {680, 460, 0.5f, 400, 1, 0xFF76D3FE}},
                   10);
    PlaceBeam(s, {17, 1, {350, 560, 0}, {350, 80, 0}, {640, 820, 0}, {1140, 560, 0}, 0.4f, 0.8f, 0xFF78C9EB}, 20,
              s.mainEffects);
    PlaceBeam(s, {17, 1, {-20, 700, 0}, {-20, 80, 0}, {450, 1200, 0}, {300, 380, 0}, 0.3f, 0.8f, 0xFF78C9EB}, 20,
              s.mainEffects);
    // Stands at the point of the first dust entry above, 732, 175, so the two belong together when
    // either is moved.
    PlaceCandle(s, 732, 175, 1);
    s.varrokGhost.Setup();
    SceneAmbientEffects::Show(s.varrokGhost, 6, s.mainEffects);
}

void PlaceTower(SceneAmbientEffects& s)
{
    PlaceBeam(s, {15, 2, {920, 70, 0}, {975, 90, 0}, {510, 500, 0}, {800, 745, 0}, 0.2f, 0.6f, 0xFF98C4FF}, 0,
              s.mainEffects);
    PlaceCandle(s, 427, 390, 1);
    // The returned eyes let this one set alone have its maxOpenness changed, to 0.75; the three
    // below keep the value they come with.
    PlaceGlowingEyes(s, {334, 615, 11000}, 0xFFA3DB38, s.backgroundEffects)->maxOpenness = 0.75f;
    for (const Vector3& eyes : {Vector3{368, 642, 17000}, Vector3{1176, 612, 10000}, Vector3{1113, 636, 14000}})
        PlaceGlowingEyes(s, eyes, 0xFFAC2424, s.backgroundEffects);
    s.owlFlight.Setup();
    SceneAmbientEffects::Show(s.owlFlight, 10, s.mainEffects);
    // Covers the one spiderling only; the beam, the candle, the eyes and the owl don't depend on
    // the rule.
    if (VisitRuleHolds())
        HangSpiderling(s, {300, -32, 0}, 2, 0.2f, 15, 0.9f, 0.4f)->Start(282, 0, 5, 2);
}

// Clicking these eyes releases bats.
void PlaceGuardian(SceneAmbientEffects& s)
{
    // The three points lie close together, x 1072 to 1089 and y 319 to 333, and differ mainly in
    // their third value, so shifting the cluster means shifting all three.
    for (const Vector3& eyes : {Vector3{1079, 333, 13000}, Vector3{1072, 324, 15000}, Vector3{1089, 319, 18000}})
        PlaceGlowingEyes(s, eyes, 0xFFFF3737, s.backgroundEffects);
    s.moonstoneExplode.Setup();
    SceneAmbientEffects::Show(s.moonstoneExplode, 3, s.mainEffects);
    s.deathOrb.Setup();
    SceneAmbientEffects::Show(s.deathOrb, 2, s.mainEffects);
}

void PlaceForestEntrance(SceneAmbientEffects& s)
{
    // The first group has three sets and the next five, each group in its own colour. Together
    // that makes eight, the most of any location here.
    for (const Vector3& eyes : {Vector3{275, 335, 10000}, Vector3{265, 300, 16000}, Vector3{282, 282, 18000}})
        PlaceGlowingEyes(s, eyes, 0xFF673DE0, s.backgroundEffects);
    for (const Vector3& eyes : {Vector3{861, 60, 16000}, Vector3{929, 94, 20000}, Vector3{1090, 43, 16000},
                                Vector3{1045, 115, 16000}, Vector3{1022, 143, 20000}})
        PlaceGlowingEyes(s, eyes, 0xFFFF2116, s.backgroundEffects);
    // The empty braces give no gravity, so HangChain leaves the chandelier's own. Unlike in the
    // armory the length equals pivotY, and the last chain alone has a y other than 0, namely 205.
    for (const ChainPlace& chain : {ChainPlace{"nav.chain1", 128, 790, 0, 128, 1.5f, {}},
                                    ChainPlace{"nav.chain2", 406, 850, 0, 406, 1.5f, {}},
                                    ChainPlace{"nav.chain3", 216, 1000, 0, 216, 1.5f, {}},
                                    ChainPlace{"nav.chain4", 128, 1084, 205, 128, 1.5f, {}}})
        HangChain(s, chain, 8);
    s.treeFlame.Setup();
    SceneAmbientEffects::Show(s.treeFlame, 7, s.mainEffects);
}

void PlaceWitchBog(SceneAmbientEffects& s)
{
    PlaceStorm(s, 0, {670, 75, 65000}, 0xFF6DA2CA, 0xFF181010, 0.3f);
    // PlaceStorm hasn't listed the clouds, so this line is what brings them into the scene. They
    // get no depth here, whereas the island shows the same member at 0.5.
    s.mainEffects.Add(&s.stormClouds);
    s.bogStones.Setup();
    SceneAmbientEffects::Show(s.bogStones, 2, s.mainEffects);
    s.bogTentacles.Setup();
    SceneAmbientEffects::Show(s.bogTentacles, 5, s.mainEffects);
    s.deathOrbDrop.Setup();
    SceneAmbientEffects::Show(s.deathOrbDrop, 6, s.mainEffects);
}

void PlaceWitchIsland(SceneAmbientEffects& s)
{
    PlaceBeam(s, {16, 1, {680, 275, 0}, {680, 224, 0}, {550, 350, 0}, {550, 240, 0}, 0.3f, 0.65f, 0xFFBC0F15}, 2,
              s.mainEffects);
    PlaceBeam(s, {16, 1, {900, 296, 0}, {900, 225, 0}, {1020, 370, 0}, {1020, 230, 0}, 0.3f, 0.65f, 0xFFBC0F15}, 2,
              s.mainEffects);
    // Tilts the camera by -3 degrees and sets the thunder to 1, against no tilt and 0.3 at the
    // bog.
    PlaceStorm(s, -3, {640, 96, 54000}, 0xFF517C9D, 0xFF211515, 1);
    SceneAmbientEffects::Show(s.stormClouds, 0.5f, s.mainEffects);
    s.tempestuousAir.Setup();
    SceneAmbientEffects::Show(s.tempestuousAir, 10, s.mainEffects);
    s.kiteStrike.Setup();
    SceneAmbientEffects::Show(s.kiteStrike, 10, s.mainEffects);
    s.tentaclePoison.Setup();
    SceneAmbientEffects::Show(s.tentaclePoison, 10, s.mainEffects);
    Vines& vines = *s.vines.Acquire();
    // Read as a corner and a size, the four leading numbers span x 940 to 1080 and y 460 to 525.
    // The first point of each of the four vine entries lies within that area, so moving the vines
    // means moving both.
    SetUpVines(vines, {940, 460, 140, 65}, 1, WideString(u"TentaclePoisonUsed"),
               {{{1020, 525, 0}, {998, 416, 0}, 16},
                {{965, 490, 0}, {918, 455, 0}, 10},
                {{1069, 490, 0}, {1072, 438, 0}, 10},
                {{1029, 464, 0}, {1044, 422, 0}, 10}});
    SceneAmbientEffects::Show(vines, 9, s.mainEffects);
}

// Asks for no event and no visit rule, so each call requests the same dust and the same two beams.
void PlaceWitchHut(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 40, 0xFF504138,
                   {{180, 350, 0.6f, 500, 1, 0xFF95C2FB},
                    {970, 260, 0.5f, 600, 1, 0xFFFF4949},
                    {640, 670, 0.5f, 500, 0.8f, 0xFFAEA2E3}},
                   10);
    PlaceBeam(s, {14, 2, {-40, 190, 0}, {48, 190, 0}, {160, 740, 0}, {380, 690, 0}, 0.3f, 0.65f, 0xFF92B2E3}, 14,
              s.mainEffects);
    PlaceBeam(s, {14, 2, {960, 220, 0}, {1040, 240, 0}, {830, 570, 0}, {980, 570, 0}, 0.2f, 0.5f, 0xFF92B2E3}, 14,
              s.mainEffects);
}

void PlaceRootCellar(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 40, 0xFF504138, {{720, 400, 0.6f, 600, 0.9f, 0xFFD9C597}}, 10);
}

void PlaceFoxDen(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 50, 0xFF504138,
                   {{560, 120, 0.8f, 400, 0.9f, 0xFFFFCF5D},
                    {900, 220, 0.7f, 400, 0.9f, 0xFFFFCF5D},
                    {330, 430, 0.5f, 300, 0.9f, 0xFFF86A24}},
                   10);
    // Each candle draws its own scale between 0.78 and 0.92, so the row looks uneven and differs
    // from one setup to the next. The ten candles are the most that a location here takes from the
    // candle pool.
    for (const Vector2& candle : {Vector2{370, 119}, Vector2{519, 199}, Vector2{527, 217}, Vector2{535, 196},
                                  Vector2{601, 212}, Vector2{616, 195}, Vector2{744, 104}, Vector2{976, 110},
                                  Vector2{1013, 96}, Vector2{1041, 100}})
        PlaceCandle(s, candle.x, candle.y, globalRng.RandomFloat(0.78f, 0.92f));
    PlaceLampGlow(s, 282, 433, 40, 0.6f, 1.5f, 14, 0xFFFF8F3D, 0, s.mainEffects);
}

void PlaceBlacksmith(SceneAmbientEffects& s)
{
    // The second dust entry, at 965, 285, falls inside the beam below, whose corners run from
    // 1010, 80 and 1080, 100 to 720, 470 and 990, 510. Moving the beam alone would leave that dust
    // outside its light.
    PlaceFairyDust(s, 50, 0xFF504138,
                   {{450, 350, 0.7f, 500, 0.9f, 0xFFFFBE91}, {965, 285, 0.7f, 500, 1.2f, 0xFF5EA8F3}}, 10);
    PlaceBeam(s, {16, 2, {1010, 80, 0}, {1080, 100, 0}, {720, 470, 0}, {990, 510, 0}, 0.3f, 0.65f, 0xFF8BC6F4}, 2,
              s.mainEffects);
}

} // namespace

// The place functions can't be named outside this file, so this table is the way to them: a new
// location needs both a function and a row with its scene path.
std::span<const LocationEntry> CastleBonusHobLocations()
{
    // Static because the returned span only points at the rows; an ordinary local array would be
    // gone once the function returned.
    static constexpr LocationEntry entries[] = {
        {u"game/nav/castlegrounds", PlaceCastleGrounds},
        {u"game/nav/foyer", PlaceFoyer},
        {u"game/nav/diningroom", PlaceDiningRoom},
        {u"game/nav/jewelryroom", PlaceJewelryRoom},
        {u"game/nav/armory", PlaceArmory},
        {u"game/nav/courtyard", PlaceCourtyard},
        {u"game/nav/undercroft", PlaceUndercroft},
        {u"game/nav/throne", PlaceThrone},
        {u"game/nav/bedroom", PlaceBedroom},
        {u"game/nav/tower", PlaceTower},
        {u"bonus/nav/guardian", PlaceGuardian},
        {u"bonus/nav/forestentrance", PlaceForestEntrance},
        {u"bonus/nav/witchbog", PlaceWitchBog},
        {u"bonus/nav/witchisland", PlaceWitchIsland},
        {u"bonus/nav/witchhut", PlaceWitchHut},
        {u"game/hob/rootcellar", PlaceRootCellar},
        {u"game/hob/foxden", PlaceFoxDen},
        {u"game/hob/blacksmith", PlaceBlacksmith},
    };
    return entries;
}
