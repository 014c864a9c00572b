// Every name the story set pieces and battles use, found in the demo's built media: events,
// interactions, places, strings, voice sets, sound settings, pictures, masks and sounds.
// An event the game definition lacks is silently never set, so each gap is named here.
#include "democontent.h"
#include "Strevan/Resources/rawresource.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Names = std::vector<std::u16string>;

// One row of the table: the names a piece depends on, sorted by where MissingNames looks them up.
// A list left out is empty and its check does nothing. The rows use designated initialisers, which
// must follow the order of declaration, so a field moved here has to move in the rows too.
struct PieceNames {
    // Opens each message about the row and is the key Row() compares in full, so the edit cases at
    // the end must repeat it letter for letter. If two rows had the same text, Row() would return
    // the first.
    const char* piece;  // the classes, and where one is set up twice, the place
    // Picks the loaded state through states.at(), which throws for a mode the first test has not
    // loaded.
    const char* mode;   // the game definition: "standard" or "bonus"
    // Paths below Resources/ in the index. Each group listed must hold all the row's resources:
    // PhoenixEgg, with three groups and three resources, makes nine checks. With no group the
    // names are looked for in what IndexedNames() returns.
    std::vector<const char16_t*> groups = {}; // the resource groups of the places it is set up at
    Names events = {};
    std::vector<std::pair<std::u16string, std::u16string>> interactions = {}; // scene, interaction
    // The count is a minimum: 5 for forge_pedestal passes with five interactions or more, whatever
    // their names.
    std::vector<std::pair<std::u16string, std::int32_t>> byPosition = {};     // scene, interactions read
    Names places = {};                                                       // navigation targets
    // The scene itself must award the event; finding the event in the definition is not enough.
    std::vector<std::pair<std::u16string, std::u16string>> awards = {};       // scene, event awarded
    Names items = {};
    Names strings = {};
    // The count is a minimum here too, but once it is met each line of the set is checked, also
    // those past the count.
    std::vector<std::pair<std::u16string, std::int32_t>> voiceSets = {}; // set, lines used
    Names soundSettings = {};
    // Narrow strings, unlike the names above, because the sets they are looked up in hold
    // std::string.
    std::vector<std::string> resources = {};
};

// These lists are copied into the rows when Table() is first called, from a test body, by which
// time the globals of the file are built. An initialiser of a global above this one that called
// Table() would read lists not yet constructed.
const std::vector<std::string> spiderResources = {
    "nav.giantspider", "nav.spiderslash", "nav.sfx.playerhit", "nav.sfx.battlesting", "nav.sfx.rope_hit",
    "nav.sfx.sword_hit1", "nav.sfx.sword_hit2", "nav.sfx.sword_hit3", "nav.sfx.jumpimpact", "nav.spidershadow",
    "nav.sword", "nav.swordslash", "nav.varrokzoom", "sfx.spiderling_aggro", "flare4", "spiderling", "splatter",
    "clouds", "rain", "snow"};
// Shared by the lair, cottage and hut rows, so a name added here is demanded of all three groups.
// The entry "null" is a resource name like the others, not an absent value.
const std::vector<std::string> portalResources = {"flare7", "null", "sfx.portal"};
const std::vector<std::string> appearanceResources = {"enchantress_bust", "nav.lightmap", "snow", "star5"};

// Appends the lists in the order given, since a braced list cannot take in the elements of an
// existing vector. Duplicates stay, and a missing one would be reported once for each time it is
// listed. The cottage row gets 5 + 4 + 3 = 12 names this way.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> lists)
{
    std::vector<std::string> all;
    for (const auto& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

// The title character's encounter and release at one place.
PieceNames VarrokAt(const char* piece, const char16_t* group, const char16_t* seen, const char16_t* shard,
                    const char16_t* freed, Names more = {})
{
    // The three events that differ by place come first, then the extras. Only the throne passes
    // one, so its row has four events and the other places have three. The events are copied into
    // strings, but piece and group stay pointers, so callers must pass literals or text that lives
    // as long as the table.
    Names events = {seen, shard, freed};
    events.insert(events.end(), more.begin(), more.end());
    // Voice sets and resources are the same for all four places, and each place's group is checked
    // for them by itself. A name that just one place uses cannot go here without being demanded of
    // the other three.
    return {.piece = piece,
            .mode = "standard",
            .groups = {group},
            .events = events,
            .voiceSets = {{u"VO_Varrok_Encounter", 4}, {u"VO_VarrokFree", 3}},
            .resources = {"nav.varrokghost", "sfx.encountervarrok", "viewport", "nav.soulshard", "nav.varrokchunks",
                          "sfx.soulsharddrop", "cloud4", "fire7", "fog", "lightningorb", "snow"}};
}

const std::vector<PieceNames>& Table()
{
    // Built on the first call and kept until the program ends, so the references Row() hands out
    // stay valid. Names are spelt as the media spell them, EchantressRooftopEscape included;
    // correcting one here alone makes the first test fail. SprayCloud and the flashback are the
    // rows without a group.
    static const std::vector<PieceNames> table = {
        // Battles.
        {.piece = "SpiderBattle, GiantSpider, SpiderAttack",
         .mode = "standard",
         .groups = {u"Game/Nav/Throne"},
         .events = {u"ExcaliburDropped", u"GiantSpiderDefeated"},
         .interactions = {{u"throne_spider", u"Battle"}},
         .byPosition = {{u"throne_spider", 2}},
         .strings = {u"Puzzle_ThroneSpider"},
         .voiceSets = {{u"VO_Spider_Start", 1}, {u"VO_Spider_Hit", 1}, {u"VO_Spider_Jump", 1},
                       {u"VO_Spider_Laugh", 1}, {u"VO_Spider_Death", 1}, {u"VO_Spider_Children", 1},
                       {u"VO_Spider_Random", 1}, {u"VO_Spider_RoundEnd", 1}},
         .soundSettings = {u"SpiderBattle"},
         .resources = spiderResources},
        {.piece = "EnchantressBattle",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/Rooftop"},
         .events = {u"EnchantressRooftopStart", u"EnchantressDefeated2"},
         .interactions = {{u"rooftop_battle", u"Battle"}},
         .byPosition = {{u"rooftop_battle", 2}},
         .places = {u"lair"},
         .strings = {u"Puzzle_EnchantressRooftop"},
         .voiceSets = {{u"VO_EnchantressBattle_Start", 2}, {u"VO_EnchantressBattle_End", 2},
                       {u"VO_EnchantressBattle_Cast", 1}, {u"VO_EnchantressBattle_Hit", 1},
                       {u"VO_EnchantressBattle_Laugh", 1}, {u"VO_EnchantressBattle_Taunt", 1}},
         .resources = {"barrier0", "cloud4", "cloud6", "enchantress_anim", "enchantress_stone", "hint_slash",
                       "lightningorb", "lightningorb128", "star6", "nav.damage", "nav.lightmap", "nav.orb",
                       "nav.spell_symbols", "nav.wand", "sfx.wandhit", "sfx.wandsuperhit", "sfx.enchantressdie",
                       "snow", "star5"}},
        {.piece = "EnchantressLair",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/Lair"},
         .events = {u"EchantressRooftopEscape", u"EnchantressLairStart"},
         .interactions = {{u"lair_battle", u"Battle"}},
         .byPosition = {{u"lair_battle", 4}},
         .strings = {u"Puzzle_EnchantressLair"},
         .voiceSets = {{u"VO_EnchantressBattle_Start", 1}, {u"VO_EnchantressBattle_End", 1},
                       {u"VO_EnchantressBattle_Cast", 1}, {u"VO_EnchantressBattle_Hit", 1},
                       {u"VO_EnchantressBattle_Laugh", 1}, {u"VO_EnchantressBattle_Taunt", 1}},
         .resources = Joined({{"barrier1", "enchantress_anim", "lightningorb", "lightningorb128", "star6",
                               "nav.lightmap", "nav.orb", "nav.portal", "nav.portal_dark", "nav.portal_empty",
                               "nav.spell_symbols", "nav.wand", "sfx.wandhit"},
                              portalResources})},
        {.piece = "PhoenixDragon",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/Guardian"},
         .events = {u"DeathOrbReleased", u"PhoenixDefeated", u"BogTentaclesRemoved", u"PhoenixFeatherFallen"},
         .interactions = {{u"guardian_phoenix", u"Battle"}},
         .byPosition = {{u"guardian_phoenix", 2}},
         .items = {u"inv_icecrystal"},
         .strings = {u"Puzzle_PhoenixDragon"},
         .resources = {"sfx.fireballice", "cloud4", "fire8", "nav.feather", "nav.featherfall", "nav.firewall",
                       "nav.frost8", "nav.glassshards", "nav.phoenixdragon", "spark", "splatter", "sfx.phoenixappear",
                       "sfx.phoenixexplode", "sfx.phoenixhit"}},
        {.piece = "ForestGuardian, DemonWing, GuardianExplosion",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/Guardian"},
         .events = {u"GuardianDefeated", u"MoonStoneSet", u"MoonShard1", u"MoonShard2", u"MoonShard3", u"MoonShard4",
                    u"MoonShard5"},
         .items = {u"inv_moonstone"},
         .resources = {"cloud6", "clouds", "nav.demon", "nav.demonwings", "nav.moonshard", "nav.moonstone",
                       "nav.rubble", "sfx.attack", "sfx.guardianexplode"}},
        {.piece = "EnchantressCottage",
         .mode = "standard",
         .groups = {u"Game/Nav/CottageInterior"},
         .events = {u"CottageEnchantressShown", u"CottageEnchantressVanish", u"CottageGardenOpen"},
         .voiceSets = {{u"VO_Enchantress_Cottage", 2}},
         .soundSettings = {u"Witch"},
         .resources = Joined({{"hint_slash", "lampglow", "nav.portal", "nav.portal_empty", "sfx.enchantressenter"},
                              appearanceResources, portalResources})},
        {.piece = "EnchantressHut",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/WitchHut"},
         .events = {u"EchantressRooftopEscape", u"HutEnchantressVanish", u"LairPortalOpen"},
         .voiceSets = {{u"VO_Enchantress_Hut", 1}},
         .resources = Joined({{"nav.enchantress", "nav.portal0", "nav.portal1", "nav.portal2", "sfx.enchantresshut"},
                              appearanceResources, portalResources})},

        // Set pieces.
        {.piece = "AcornDrop",
         .mode = "standard",
         .groups = {u"Game/Nav/WolfCreek"},
         .events = {u"AcornFallen"},
         .interactions = {{u"hangingacorn", u"Swing"}},
         .resources = {"leaves", "nav.acorn", "nav.swing", "sfx.acornleaves", "sfx.swingpush"}},
        {.piece = "AnimalHeads",
         .mode = "standard",
         .groups = {u"Game/Nav/Tavern"},
         .events = {u"BearHeadRestored", u"AnimalHeadsArranged"},
         .interactions = {{u"blunderbuss", u"Lock"}},
         .resources = {"nav.plaque", "sfx.headdrop", "sfx.headslide", "nav.mask.wolf", "nav.mask.bear",
                       "nav.mask.moose", "nav.mask.lion", "nav.mask.fox"}},
        {.piece = "ArmorySword",
         .mode = "standard",
         .groups = {u"Game/Nav/Armory"},
         .events = {u"ExcaliburRaised", u"ExcaliburAcquired", u"RevealSoulShard4", u"HelmetsRestored"},
         .resources = {"nav.pitmask", "nav.stone", "nav.stonenobook", "nav.sword", "sfx.swordrise"}},
        {.piece = "BogStones",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/WitchBog"},
         .events = {u"BogStonesRaised", u"MermaidShell1", u"MermaidShell2", u"MermaidShell3"},
         .resources = {"fire6", "nav.bubble", "nav.mask.stones", "nav.stones", "ripple"}},
        {.piece = "BogTentacles",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/WitchBog"},
         .events = {u"BogTentaclesShown", u"BogTentaclesRemoved", u"BogTentacleTipDropped", u"DeathOrbDropped"},
         .resources = {"fire6", "nav.mask.tentacle", "nav.tentacle1", "nav.tentacle2", "nav.tentacle3"}},
        {.piece = "BridgeExplosion, EnchantressInterfere (cold pass)",
         .mode = "standard",
         .groups = {u"Game/Nav/ColdPass"},
         .events = {u"BridgeExploded", u"ColdPassBoots"},
         .voiceSets = {{u"VO_Enchantress_ColdPass", 2}},
         .soundSettings = {u"WitchCold"},
         .resources = {"clouds", "snow", "nav.bridge", "nav.bridgebits", "nav.bridgemask", "sfx.bridgeexplode",
                       "fire6", "fire7", "star5", "nav.enchantress", "sfx.enchantress", "sfx.wandsuperhit"}},
        {.piece = "CastleCrash, CastleZeppelin",
         .mode = "standard",
         .groups = {u"Game/Nav/CastleGrounds"},
         .events = {u"ZeppelinCrashed", u"ZeppelinRepaired2", u"CastleZeppelinRepaired", u"CastleZeppelinReady",
                    u"ButlerRestored"},
         .resources = {"cloud4", "clouds", "fire7", "snow", "sfx.crash", "nav.butler", "nav.butlerblur",
                       "nav.zeppelin1", "nav.zeppelin2"}},
        {.piece = "CaveCliff, EnchantressInterfere (cliff)",
         .mode = "standard",
         .groups = {u"Game/Nav/Cliff"},
         .events = {u"ZeppelinPuzzleSolved", u"ZeppelinLaunched", u"ZeppelinCrashed", u"CaveRope"},
         .places = {u"castlegrounds"},
         .voiceSets = {{u"VO_Enchantress_Cliff", 1}},
         .soundSettings = {u"WitchCold"},
         .resources = {"clouds", "fire6", "fire7", "fire8", "splatter", "snow", "star5", "nav.castle", "nav.cliff",
                       "nav.mountain", "nav.zeppelin1", "nav.zeppelin2", "nav.zeppelin3", "sfx.zeppelinexplode",
                       "sfx.zeppelinfly", "nav.enchantress", "sfx.enchantress", "sfx.wandsuperhit"}},
        {.piece = "CaveExplosion",
         .mode = "standard",
         .groups = {u"Game/Nav/Cave"},
         .events = {u"CaveWallOpen", u"RocketLaunched"},
         .resources = {"clouds", "nav.explosionmask", "nav.flash", "nav.iceshards", "nav.rocket", "rocketsmoke0",
                       "rocketsmoke1"}},
        {.piece = "CottageDoor, CottageSmoke, CottageEmbers, PhoenixAspect",
         .mode = "standard",
         .groups = {u"Game/Nav/CottageInterior"},
         .events = {u"CottageEnchantressShown", u"GardenDoorSmashed", u"CottageWindowOpen", u"CottageEnchantressVanish",
                    u"CottageGardenOpen", u"CottageSmokeRemoved", u"PhoenixRose"},
         .resources = {"cloud4", "nav.woodshards", "clouds", "sfx.enchantresssmoke", "fire7", "lava",
                       "nav.mask.phoenixoutline", "nav.phoenix", "sfx.phoenixaspect"}},
        {.piece = "DeathOrb, MoonstoneExplode",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/Guardian"},
         .events = {u"DeathOrbReleased", u"DeathOrbAcquired", u"GuardianDefeated", u"IceCrystalAvailable",
                    u"IceCrystalAcquired"},
         .resources = {"cloud6", "fire7", "hint_slash", "nav.deathorb", "nav.glassshards", "nav.icecrystal",
                       "nav.moonstone", "sfx.moonstoneexplode", "snow", "snowflakes"}},
        {.piece = "DeathOrbDrop",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/WitchBog"},
         .events = {u"DeathOrbDropped"},
         .resources = {"fire7", "nav.deathorb"}},
        {.piece = "DinnerServed, PaintingFire",
         .mode = "standard",
         .groups = {u"Game/Nav/DiningRoom"},
         .events = {u"DinnerServed", u"DinnerRevealed", u"DiningFireLit", u"DiningPaintingBurned"},
         .resources = {"cloud4", "sfx.dinnerappears", "star11", "fire8", "lava", "nav.painting"}},
        {.piece = "FinalRose",
         .mode = "standard",
         .groups = {u"Game/Nav/Throne"},
         .events = {u"ThroneVarrokRose"},
         .resources = {"hint_slash", "nav.rose_effect", "sfx.gameend", "star11", "star5"}},
        {.piece = "ForestFog, TreeFlame",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/ForestEntrance"},
         .events = {u"ForestFogCleared"},
         .items = {u"inv_fogflame"},
         .resources = {"clouds", "fire7", "lava", "nav.mask.treeflame"}},
        {.piece = "ForgeGauge, RosePedestal, ForgeSmoke, RunnyHoney",
         .mode = "standard",
         .groups = {u"Game/Nav/Forge"},
         .events = {u"BlacksmithPuzzleSolved", u"RunnyHoney"},
         .interactions = {{u"forge_gauge", u"Puzzle"}},
         .byPosition = {{u"forge_pedestal", 5}},
         .resources = {"cloud4", "sfx.forgegaugecomplete", "sfx.gaugewrong", "sfx.steam", "zoom.gaugebutton",
                       "zoom.needle", "zoom.eyeanim", "forgesmoke", "nav.honey"}},
        {.piece = "FoxFountain (canopy)",
         .mode = "standard",
         .groups = {u"Game/Nav/Canopy"},
         .events = {u"MysteryMeatDropped", u"MysteryMeatEaten"},
         .resources = {"nav.foxanim"}},
        {.piece = "FoxFountain (town square)",
         .mode = "standard",
         .groups = {u"Game/Nav/TownSquare"},
         .events = {u"FountainPuzzleSolved", u"FountainFairiesRaised", u"FairyWandsRestored", u"FountainAngelRestored",
                    u"FountainAngelCurse"},
         .resources = {"cloud6", "lightray", "splatter", "nav.angel", "nav.angelblur", "nav.blur", "nav.demon",
                       "nav.fairies", "nav.well", "sfx.demonpurged", "sfx.statuesrise"}},
        {.piece = "FoyerLight, FoyerWebBlast",
         .mode = "standard",
         .groups = {u"Game/Nav/Foyer"},
         .events = {u"FoyerIlluminated", u"DiningEmblem", u"JewelryEmblem", u"ArmoryEmblem", u"CourtyardEmblem"},
         .resources = {"lampglow", "lava", "nav.shadow", "nav.spider", "sfx.spiderling_aggro", "clouds"}},
        {.piece = "HedgeTrim",
         .mode = "standard",
         .groups = {u"Game/Nav/Courtyard"},
         .events = {u"RoseHedgeTrimmed", u"ButlerRestored", u"RoseNicheExposed"},
         .resources = {"nav.hedgebits", "sfx.robotcutroses", "soot"}},
        {.piece = "KegExplosion",
         .mode = "standard",
         .groups = {u"Game/Nav/Undercroft"},
         .events = {u"KegSmash1", u"KegSmash2"},
         .resources = {"nav.woodshards", "snow"}},
        {.piece = "KeyDrop",
         .mode = "standard",
         .groups = {u"Game/Nav/WestStreet"},
         .events = {u"ToyMakerKeyDropped", u"ToyMakerKeyFallen"},
         .resources = {"nav.keydown", "nav.keyup", "sfx.keybounce1", "sfx.keybounce2"}},
        {.piece = "KiteStrike, TentaclePoison, TempestuousAir",
         .mode = "bonus",
         .groups = {u"Bonus/Nav/WitchIsland"},
         .events = {u"KiteShown", u"KiteLightning", u"TentaclePoisonUsed", u"AirEssenceAcquired"},
         .resources = {"flare4", "lava", "soot", "nav.kite", "nav.kitestring", "nav.mask.kite", "sfx.lightning1",
                       "sfx.lightning3", "sfx.lightning4", "fire6", "cloud7", "lightningorb", "snowflakes"}},
        {.piece = "Leprechaun, Rainbow",
         .mode = "standard",
         .groups = {u"Game/Nav/Glade"},
         .events = {u"HoneyAcquired", u"LeprechaunHiding"},
         .byPosition = {{u"leprechaun", 5}},
         .strings = {u"Puzzle_Leprechaun"},
         .voiceSets = {{u"VO_Leprechaun_Help", 3}, {u"VO_Leprechaun_Hide", 3}, {u"VO_Leprechaun_Giggle", 1},
                       {u"VO_Leprechaun_NoHoney", 3}},
         .resources = {"nav.leprechaun", "sfx.saucyrainbow", "nav.rainbow", "star9"}},
        {.piece = "OwlFlight",
         .mode = "standard",
         .groups = {u"Game/Nav/Tower"},
         .events = {u"OwlFlight", u"OwlFlown"},
         .resources = {"nav.owlanim", "nav.owlcruft"}},
        {.piece = "PhoenixEgg",
         .mode = "standard",
         .groups = {u"Game/Nav/Foyer", u"Game/Nav/JewelryRoom", u"Game/Nav/Courtyard"},
         .events = {u"PhoenixWandAcquired"},
         .resources = {"fire3", "snow", "star6"}},
        {.piece = "PhoenixRoseFire",
         .mode = "standard",
         .groups = {u"Game/Nav/CottageGarden"},
         .events = {u"StatueRootsRemoved"},
         .resources = {"fire8", "nav.mask.statueroots", "star2"}},
        {.piece = "SprayCloud",
         .mode = "standard",
         .events = {u"CellarRootsRemoved"},
         .resources = {"clouds"}},
        {.piece = "TinTin",
         .mode = "standard",
         .groups = {u"Game/Nav/Hayfield"},
         .events = {u"RobotDogDropped", u"RobotDogDestroyed", u"CrowsRemoved"},
         .resources = {"clouds", "forgesmoke", "nav.arc", "nav.crows1", "nav.crows2", "nav.crows3", "nav.crows4",
                       "nav.crows5", "nav.crows6", "nav.crows7", "nav.crows8", "nav.crows9", "nav.robotanim",
                       "nav.robotparts", "sfx.crowsscatter", "sfx.tintinattack", "sfx.tintinbark",
                       "sfx.tintindropcrows", "sfx.tintinexplodes"}},
        VarrokAt("VarrokZoom, VarrokExplode (canopy)", u"Game/Nav/Canopy", u"CanopyFlashback", u"CanopyVarrokShard",
                 u"CanopyVarrokFreed"),
        VarrokAt("VarrokZoom, VarrokExplode (cave)", u"Game/Nav/Cave", u"CaveVarrokSeen", u"CaveVarrokShard",
                 u"CaveVarrokFreed"),
        VarrokAt("VarrokZoom, VarrokExplode (courtyard)", u"Game/Nav/Courtyard", u"CourtyardVarrokSeen",
                 u"CourtyardVarrokShard", u"CourtyardVarrokFreed"),
        VarrokAt("VarrokZoom, VarrokExplode (throne)", u"Game/Nav/Throne", u"ThroneVarrokSeen", u"ThroneVarrokShard",
                 u"ThroneVarrokFreed", {u"ThroneVarrokReleased"}),
        {.piece = "VarrokZoom (flashback)",
         .mode = "standard",
         .places = {u"storyscene2"},
         .awards = {{u"storyscene2", u"CanopyFlashback"}}},
        {.piece = "VarrokGhost",
         .mode = "standard",
         .groups = {u"Game/Nav/Bedroom"},
         .events = {u"AtlantisCandle1", u"AtlantisCandle2", u"MirrorDusted1", u"MirrorDusted2", u"MirrorVarrokAppeared",
                    u"VarrokKeyAppeared", u"VarrokKeyAcquired"},
         .resources = {"nav.key", "nav.mirrormask", "nav.princeghost", "nav.varrokghost", "rain", "sfx.varrokghost"}},
        {.piece = "WillowTear",
         .mode = "standard",
         .groups = {u"Game/Nav/Willow"},
         .events = {u"WillowVinesRemoved"},
         .resources = {"cloud6", "hint_slash", "lava", "nav.soulshard", "nav.tear", "rocketsmoke1", "sliver"}},
    };
    return table;
}

std::string Quoted(const std::u16string& name) { return "\"" + Narrow(name.c_str()) + "\""; }

// The kind is compared as well as the name, so an award of another kind with the same name does
// not count. A scene with no awards gives false.
bool HasAward(const SceneInfo& scene, const std::u16string& event)
{
    for (std::int32_t i = 0; i < scene.awards.count; ++i)
        if (scene.awards[i].kind == conditionEvent && scene.awards[i].name.Equals(event.c_str()))
            return true;
    return false;
}

// What the row names that the definition, the settings, the string table or the
// resource group lacks; each message names the name and where it is missing.
using Holdings = std::vector<std::pair<std::string, std::set<std::string>>>; // a place's group, its names

// Gathers every gap instead of stopping at the first, and returns an empty list when the row is
// complete. The state must already have its definition loaded, and places must not be empty, since
// the voice check reads its first entry; HeldFor gives at least one.
std::vector<std::string> MissingNames(const GameState& state, const PieceNames& row, const Holdings& places)
{
    std::vector<std::string> missing;
    // Read from the state and not from row.mode, so that a message about an edited definition
    // names that document, as in xml_game_edited.
    const std::string document = Narrow(state.definitionName.data);
    const auto lacks = [&](const std::string& what) { missing.push_back(std::string(row.piece) + ": " + what); };

    // Only -1 means absent, so an event found at index 0 counts as present.
    for (const std::u16string& event : row.events)
        if (state.eventMap.Find(WideString(event.c_str())) == -1)
            lacks("no event " + Quoted(event) + " in " + document);
    for (const auto& [scene, name] : row.interactions)
        if (!state.FindInteraction(WideString(scene.c_str()), WideString(name.c_str())))
            lacks("no interaction " + Quoted(name) + " of " + Quoted(scene) + " in " + document);
    for (const auto& [scene, count] : row.byPosition) {
        const SceneInfo* info = state.FindScene(WideString(scene.c_str()));
        // The pointer is tested first because the scene may be absent altogether; both cases give
        // the same message. For lair_battle, which needs 4, a scene with three interactions is
        // reported and one with four is not.
        if (!info || info->interactions.count < count)
            lacks(Quoted(scene) + " has fewer than " + std::to_string(count) + " interactions in " + document);
    }
    for (const std::u16string& place : row.places)
        if (!state.FindScene(WideString(place.c_str())))
            lacks("no scene " + Quoted(place) + " in " + document);
    for (const auto& [scene, event] : row.awards) {
        const SceneInfo* info = state.FindScene(WideString(scene.c_str()));
        if (!info || !HasAward(*info, event))
            lacks(Quoted(scene) + " does not award " + Quoted(event) + " in " + document);
    }
    for (const std::u16string& item : row.items)
        if (!state.FindItem(WideString(item.c_str())))
            lacks("no item " + Quoted(item) + " in " + document);

    // The test is on the expanded text, so a name that expands to nothing is reported whether or
    // not the table has an entry for it.
    for (const std::u16string& name : row.strings)
        if (Expanded(name.c_str()).empty())
            lacks("no string " + Quoted(name) + " in the string table");
    for (const auto& [set, lines] : row.voiceSets) {
        // The set's name is the last step of the path, as in Settings/Voice/VO_Spider_Hit, and the
        // children of that node are its lines.
        const XmlNode* voice = GetSettingsXml().FindPath((u"Settings/Voice/" + set).c_str());
        // Rows may share a set and ask for different counts: VO_EnchantressBattle_Start needs two
        // lines for the rooftop and one for the lair, so it must have at least two for both rows
        // to pass.
        if (!voice || voice->GetChildCount() < lines) {
            lacks("voice set " + Quoted(set) + " has fewer than " + std::to_string(lines) + " lines in the settings");
            // The loop below needs a voice that is not null. A set that is merely too short is
            // skipped as well, so it gives one message and its lines are not looked at.
            continue;
        }
        for (std::int32_t i = 0; i < voice->GetChildCount(); ++i) {
            const char16_t* line = voice->GetChild(i)->GetAttribute(u"name");
            // Only the first place is searched. HeldFor adds the dynamic names to every place, so
            // a line among those is found whichever group comes first, while a line that only a
            // second group held would be reported. The rows with voice sets have one group each. A
            // line without a name attribute is reported too, shown as empty quotes.
            if (!line || !places.front().second.contains(Narrow(line)))
                lacks("voice line " + Quoted(line ? line : u"") + " of " + Quoted(set) + " is not a resource");
        }
    }
    for (const std::u16string& name : row.soundSettings) {
        const XmlNode* sound = GetSettingsXml().FindPath((u"Settings/sound/" + name).c_str());
        // A node without children is reported like an absent one. The null test has to stay first,
        // as the count is read through the pointer.
        if (!sound || sound->GetChildCount() == 0)
            lacks("no sound setting " + Quoted(name) + " in the settings");
    }
    // Unlike the voice lines, resources are looked for in each place. One that two groups lack
    // gives two messages, which differ in the group they end with, so it is plain where the name
    // has to be added.
    for (const auto& [group, held] : places)
        for (const std::string& name : row.resources)
            if (!held.contains(name))
                lacks("no resource \"" + name + "\" with " + group);
    return missing;
}

// The names each of a row's places can find: its group's, those loaded with every group
// and the sounds loaded on first use.
class SetPieceNames : public DemoContent {
protected:
    // Gives one entry for each group, in the row's order, or a single entry for a row without
    // groups. The result is therefore never empty, and MissingNames may read its front. The label
    // is the group's path without the leading Resources/, and it ends the messages about missing
    // resources.
    static Holdings HeldFor(const PieceNames& row)
    {
        Holdings places;
        for (const char16_t* group : row.groups)
            places.emplace_back(Narrow(group), NamesHeldBy((u"Resources/" + std::u16string(group)).c_str()));
        // SprayCloud comes this way, so its one resource need only be somewhere in IndexedNames().
        // The flashback row does too, but it has no resources to check.
        if (places.empty())
            places.emplace_back("every group", IndexedNames());
        // The names go into the sets inside places, hence the reference to each pair; a copy would
        // lose them. Children without a name attribute are passed over, and a name already held
        // changes nothing. With no Dynamic node the sets stay as they are, and names that depended
        // on it show up as missing.
        if (const XmlNode* dynamic = GetResourceIndex().FindPath(u"Resources/Dynamic"))
            for (auto& [group, held] : places)
                for (std::int32_t i = 0; i < dynamic->GetChildCount(); ++i)
                    if (const char16_t* name = dynamic->GetChild(i)->GetAttribute(u"name"))
                        held.insert(Narrow(name));
        return places;
    }

    // The built definition of a mode with one edit, loaded as a document of its own.
    void LoadEdited(GameState& state, const char* mode, const std::string& from, const std::string& to)
    {
        // The mode is the end of the resource's name, as in xml_game_bonus. The cast gives null
        // both for a null result and for a resource of another type, so one assertion covers the
        // two. ASSERT macros return without a value, so this function must stay void.
        auto* built = dynamic_cast<RawResource*>(loader.Find((std::string("xml_game_") + mode).c_str()));
        ASSERT_NE(built, nullptr);
        // The length comes from size, so the bytes need no terminator. The edit is made on this
        // copy, and the built definition stays as it was for later cases and tests.
        std::string text(reinterpret_cast<const char*>(built->Data()), static_cast<std::size_t>(built->size));
        // Replaces every occurrence and goes on searching after the inserted text:
        // EnchantressRooftopEscape, 24 characters long, put in at 100 makes the search resume at
        // 124. Resuming at 100 could find the old text inside the new and never end. The text
        // searched for must not be empty, because an empty one is found at every position and the
        // loop would not finish.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        // The name must be xml_game_ followed by the word given to LoadDefinition below, as for
        // the modes' own documents. The buffer is exactly as long as the text, and it has to be
        // filled before the definition is loaded from it.
        auto* edited = new RawResource("xml_game_edited", static_cast<std::int32_t>(text.size()));
        std::memcpy(edited->Data(), text.data(), text.size());
        loader.AddResource(edited);
        state.LoadDefinition("edited");
        ASSERT_TRUE(state.IsLoaded());
    }

    // Compares the text and not the pointers, since piece is a std::string. An unknown piece
    // throws, which gtest reports as a failure of the test that asked for it.
    static const PieceNames& Row(const std::string& piece)
    {
        for (const PieceNames& row : Table())
            if (piece == row.piece)
                return row;
        throw std::runtime_error("no row " + piece);
    }
};

TEST_F(SetPieceNames, EveryNameIsInTheBuiltMedia)
{
    // One state for each mode, loaded once and used by all the rows of that mode. The map builds
    // each GameState in place, so none is copied or moved.
    std::map<std::string, GameState> states;
    // A definition that throws while loading ends the test here; going on would bury the cause
    // under a message for each name looked up in it.
    for (const char* mode : {"standard", "bonus"})
        ASSERT_NO_THROW(states[mode].LoadDefinition(mode));
    // ADD_FAILURE does not end the test, so one run lists the gaps of all the rows. The held names
    // are gathered anew for each row.
    for (const PieceNames& row : Table())
        for (const std::string& message : MissingNames(states.at(row.mode), row, HeldFor(row)))
            ADD_FAILURE() << message;
}

// The enchantress's escape keeps the definition's spelling; the canopy's encounter
// leads to the story that sets the flashback.
TEST_F(SetPieceNames, DefinitionsThatLackANameFail)
{
    // Each case edits a copy of the definition and gives the message that edit must cause. The
    // text to replace has to match the definition character for character, the award's quotes and
    // slash included: if it is not found, nothing changes and the case fails because its message
    // never comes.
    const struct {
        const char* piece;
        const char* mode;
        std::string from, to;
        // The whole message as MissingNames builds it: the row's piece, a colon, the gap and the
        // document. Rewording a message there means changing it here.
        std::string expected;
    } cases[] = {
        {"EnchantressLair", "bonus", "EchantressRooftopEscape", "EnchantressRooftopEscape",
         "EnchantressLair: no event \"EchantressRooftopEscape\" in xml_game_edited"},
        {"VarrokZoom (flashback)", "standard", "<award event=\"CanopyFlashback\"/>", "",
         "VarrokZoom (flashback): \"storyscene2\" does not award \"CanopyFlashback\" in xml_game_edited"},
    };
    for (const auto& edit : cases) {
        // Adds the piece to any failure below, also to those raised inside LoadEdited.
        SCOPED_TRACE(edit.piece);
        // A new state for each case, so that nothing loaded by the one before can hide a missing
        // name.
        GameState state;
        LoadEdited(state, edit.mode, edit.from, edit.to);
        const PieceNames& row = Row(edit.piece);
        const std::vector<std::string> missing = MissingNames(state, row, HeldFor(row));
        // Only the expected message is looked for, so other gaps in the row do not fail the case.
        // On failure the whole list is printed, to show what came instead.
        EXPECT_NE(std::find(missing.begin(), missing.end(), edit.expected), missing.end())
            << testing::PrintToString(missing);
        // Each case adds its document under the same name, so this one is released before the next
        // is added.
        loader.Release(loader.Find("xml_game_edited"));
    }
}

} // namespace
