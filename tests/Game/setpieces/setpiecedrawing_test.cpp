// What the set pieces show, read from their draws: the order of their pictures in a
// frame, the way their moving parts travel, how they shake the screen and how their
// pictures fade.
#include "Engine/layermanager.h"
#include "Game/core/ambientsound.h"
#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/effects/support/particletravel.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/acorndrop.h"
#include "Game/setpieces/animalheads.h"
#include "Game/setpieces/armorysword.h"
#include "Game/setpieces/bogstones.h"
#include "Game/setpieces/bridgeexplosion.h"
#include "Game/setpieces/castlecrash.h"
#include "Game/setpieces/castlezeppelin.h"
#include "Game/setpieces/caveexplosion.h"
#include "Game/setpieces/bogtentacles.h"
#include "Game/setpieces/cottagedoor.h"
#include "Game/setpieces/cottageembers.h"
#include "Game/setpieces/cottagephoenix.h"
#include "Game/setpieces/deathorb.h"
#include "Game/setpieces/deathorbdrop.h"
#include "Game/setpieces/dinnerserved.h"
#include "Game/setpieces/enchantressinterfere.h"
#include "Game/setpieces/finalrose.h"
#include "Game/setpieces/foxfountain.h"
#include "Game/setpieces/foyerlight.h"
#include "Game/setpieces/foyerwebblast.h"
#include "Game/setpieces/hedgetrim.h"
#include "Game/setpieces/kegexplosion.h"
#include "Game/setpieces/keydrop.h"
#include "Game/setpieces/kitestrike.h"
#include "Game/setpieces/owlflight.h"
#include "Game/setpieces/paintingfire.h"
#include "Game/setpieces/phoenixegg.h"
#include "Game/setpieces/phoenixrosefire.h"
#include "Game/setpieces/spraycloud.h"
#include "Game/setpieces/tentaclepoison.h"
#include "Game/setpieces/treeflame.h"
#include "Game/setpieces/tintin.h"
#include "Game/setpieces/varrokexplode.h"
#include "Game/setpieces/varrokghost.h"
#include "Game/setpieces/varrokzoom.h"
#include "Game/setpieces/willowforgepieces.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawnpictures.h"
#include "support/fakegrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class SetPieceDrawingTest : public SetPieceFixture {
protected:
    UIPanel panel;
    LayerManager sceneLayers;

    SetPieceDrawingTest()
    {
        Picture("nav.acorn", 64, 64);
        Picture("nav.swing", 64, 300);
        Picture("leaves", 160, 64);
        Picture("nav.robotanim", 768, 128);
        for (int i = 1; i <= 9; ++i)
            Picture(("nav.crows" + std::to_string(i)).c_str(), 64, 64, "nav.crows");
        for (const char* name : {"nav.arc", "forgesmoke", "fire7", "lava"})
            Picture(name, 64, 64);
        Picture("nav.robotparts", 1024, 128);
        Picture("clouds", 1024, 512);
        for (const char* name : {"cloud4", "nav.zeppelin1", "nav.zeppelin2"})
            Picture(name, 512, 256);
        Picture("nav.butler", 256, 256);
        Picture("nav.butlerblur", 64, 64);
        for (const char* name : {"nav.pitmask", "nav.stone", "nav.sword", "lightbeam"})
            Picture(name, 128, 256);
        for (const char* name : {"nav.shadow", "nav.spider", "lampglow", "nav.deathorb", "cloud6", "nav.stones", "ripple",
                                 "nav.bubble", "fire6", "nav.tentacle2", "nav.tentacle3", "nav.kite", "flare4", "soot",
                                 "snow", "star5", "nav.enchantress", "lightning3", "nav.bridge", "nav.bridgemask",
                                 "nav.bridgebits", "nav.phoenix"})
            Picture(name, 128, 128);
        Picture("nav.tentacle1", 1024, 512);
        Picture("nav.painting", 256, 256);
        Picture("fire8", 64, 64);
        Picture("nav.owlanim", 512, 512);
        for (const char* name : {"nav.hedgebits", "nav.woodshards", "nav.owlcruft", "nav.tear", "sliver", "rain", "fire3",
                                 "nav.princeghost", "nav.mirrormask", "nav.key", "dust2", "lightray", "flare5",
                                 "nav.phoenixegg1", "star6", "nav.soulshard", "rocketsmoke1", "hint_slash", "nav.keyup",
                                 "nav.keydown", "star2"})
            Picture(name, 64, 64);
        for (const char* name : {"nav.wolf", "nav.bear", "nav.moose", "nav.lion", "nav.fox", "nav.plaque"})
            Picture(name, 100, 200);
        Picture("nav.foxanim", 1024, 768);
        for (const char* name : {"nav.flash", "nav.rocket", "nav.explosionmask", "rocketsmoke0", "star11",
                                 "nav.rose_effect", "nav.demon", "nav.angel", "nav.fairies", "nav.well", "nav.blur",
                                 "nav.angelblur"})
            Picture(name, 64, 64);
        Picture("splatter", 1024, 512);
        for (const char* name : {"sfx.swingpush", "sfx.acornleaves", "sfx.tintindropcrows", "sfx.tintinbark",
                                 "sfx.tintinattack", "sfx.tintinexplodes", "sfx.crowsscatter", "sfx.swordrise", "sfx.robotcutroses",
                                 "sfx.varrokghost", "sfx.keybounce1", "sfx.keybounce2"})
            AddSound(name, 3);
        LoadWithFlags("<wolfcreek type=\"nav\" path=\"Game/Nav/WolfCreek\"/>"
                      "<hangingacorn type=\"action\"><interaction name=\"Swing\" type=\"custom\">"
                      "<award event=\"AcornFallen\"/></interaction></hangingacorn>",
                      {"RobotDogDropped", "CrowsRemoved", "RobotDogDestroyed", "ZeppelinRepaired2",
                       "CastleZeppelinRepaired", "CastleZeppelinReady", "ButlerRestored", "HelmetsRestored",
                       "ExcaliburRaised", "ExcaliburAcquired", "RevealSoulShard4", "RocketLaunched",
                       "CaveWallOpen", "DeathOrbDropped", "MermaidShell1", "MermaidShell2", "MermaidShell3",
                       "BogStonesRaised", "FountainPuzzleSolved", "FountainFairiesRaised", "FairyWandsRestored",
                       "FountainAngelRestored", "FountainAngelCurse", "ColdPassBoots", "BridgeExploded",
                       "CanopyVarrokShard", "CanopyVarrokFreed", "CaveVarrokSeen", "DeathOrbReleased",
                       "DeathOrbAcquired", "BogTentaclesShown", "BogTentacleTipDropped", "BogTentaclesRemoved",
                       "KiteShown", "KiteLightning", "PhoenixRose", "FoyerIlluminated", "DiningEmblem",
                       "JewelryEmblem", "ArmoryEmblem", "CourtyardEmblem", "CellarRootsRemoved", "DiningFireLit",
                       "DiningPaintingBurned", "RoseHedgeTrimmed", "RoseNicheExposed", "KegSmash1", "KegSmash2",
                       "OwlFlight", "OwlFlown", "TentaclePoisonUsed", "AtlantisCandle1", "AtlantisCandle2",
                       "MirrorDusted1", "MirrorDusted2", "MirrorVarrokAppeared", "VarrokKeyAppeared",
                       "VarrokKeyAcquired", "WillowVinesRemoved", "RevealSoulShard1", "AcquireSoulShard1",
                       "PhoenixWandAcquired", "PurpleEggCreated", "PurpleEggAcquired", "ToyMakerKeyDropped",
                       "ToyMakerKeyFallen", "StatueRootsRemoved",
                       "BearHeadRestored", "BlacksmithPuzzleSolved", "CottageEnchantressShown", "DinnerServed",
                       "ForgeSmokeDiverted", "MysteryMeatDropped", "ThroneVarrokRose", "ZeppelinCrashed"});
        AddMask("nav.mask.stones", 4, 2, {255, 255, 255, 255, 255, 255, 255, 255});
        AddMask("nav.mask.tentacle", 2, 2, {255, 0, 255, 255});
        AddMask("nav.mask.kite", 4, 1, {255, 20, 5, 0});
        AddMask("nav.mask.phoenixcrest1", 3, 2, {0, 250, 249, 10, 0, 255});
        AddMask("nav.mask.statueroots", 2, 1, {255, 0});
        AddMask("nav.mask.treeflame", 2, 2, {255, 255, 255, 0});
        AddGrid("nav.varrokghost", 256, 512);
        panel.SetupInventory();
        panel.SetShown(true);
    }
    ~SetPieceDrawingTest() override { AmbientSound::Instance()->Stop(); }

    void Picture(const char* name, std::int32_t width, std::int32_t height, const char* shownAs = nullptr)
    {
        AddFakeGrid(host.loader, name, width, height, shownAs);
    }

    // The pictures among those named that the last frame drew, in order, a run of draws
    // of one picture named once.
    std::vector<std::string> Drawn(const std::vector<std::string>& among) const
    {
        return DrawnPictures(driver.draws, among);
    }

    // The first quad of the picture in the last frame: its middle and its opacity; no
    // quad when the picture was not drawn.
    struct Quad {
        bool drawn = false;
        float x = 0, y = 0;
        float alpha = 0;
    };
    Quad FirstQuad(const std::string& picture) const
    {
        const std::vector<DrawnQuad> quads = DrawnQuads(shader, driver.draws, picture);
        if (quads.empty())
            return {};
        return {true, quads.front().x, quads.front().y, quads.front().alphas[0]};
    }

    // The most opaque corner of the picture's quads in the last frame; 0 when it was not drawn.
    float Brightest(const std::string& picture) const { return BrightestAlpha(shader, driver.draws, picture); }

    // Where the screen transform puts the display centre (the display is 1280 x 768),
    // and whether it is the plain view.
    Vector2 ShiftOfCentre()
    {
        const Matrix4& screen = shader.GetTransform(2);
        return {screen.m41 * 640, -screen.m42 * 384};
    }
    // Where the view puts a point of the screen on the display: the scene's turn (the
    // world transform, about the screen centre), then the screen transform.
    Vector2 OnDisplay(Vector2 point)
    {
        const Matrix4& world = shader.GetTransform(0);
        const Matrix4& screen = shader.GetTransform(2);
        const float fromCentreX = point.x * world.m11 + point.y * world.m21 + world.m41;
        const float fromCentreY = point.x * world.m12 + point.y * world.m22 + world.m42;
        return {(fromCentreX / 640 * screen.m11 + screen.m41 + 1) * 640,
                (1 - (-fromCentreY / 384 * screen.m22 + screen.m42)) * 384};
    }
    bool PlainScreen()
    {
        const Matrix4& screen = shader.GetTransform(2);
        return screen.m11 == 1 && screen.m22 == 1 && screen.m41 == 0 && screen.m42 == 0;
    }

    Vector3 Travel(IEffect& piece, const ParticleEmitter& emitter, std::int32_t group, float seconds)
    {
        return ParticleTravel(emitter, group, seconds, [&](float run) { Run(piece, run); });
    }
    float Spread(IEffect& piece, const ParticleEmitter& emitter, std::int32_t group, float seconds, Vector2 from)
    {
        return ParticleSpread(emitter, group, seconds, from.x, from.y, [&](float run) { Run(piece, run); });
    }

    // The mean place of the group's live particles.
    static Vector3 Middle(const ParticleEmitter& emitter, std::int32_t group)
    {
        Vector3 sum;
        int count = 0;
        for (std::int32_t i = 0; i < emitter.drawList.count; ++i)
            if (emitter.drawList[i]->group == group) {
                sum = sum + emitter.drawList[i]->DrawnPosition();
                ++count;
            }
        EXPECT_GT(count, 0) << "no particle of group " << group;
        return count > 0 ? sum * (1.0f / static_cast<float>(count)) : sum;
    }

    // A frame as the frame loop runs it: the plain view first, which the piece may move.
    void ViewFrame(IEffect& piece)
    {
        shader.SetScreenTransform(0, 0, 1, 1);
        Step(piece);
    }

    void Run(IEffect& piece, float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i)
            Step(piece);
    }

    // The fountain's frames, with the scene's layers it lays its pictures in drawn after it.
    void RunFountain(Fountain& fountain, float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            driver.Frame({&fountain}, {&sceneLayers});
            sound.Step(EffectDriver::frameSeconds);
        }
    }
};

TEST_F(SetPieceDrawingTest, EachPieceDrawsItsPicturesInItsOrder)
{
    AcornDrop acorn;
    AnimalHeads heads;
    ArmorySword sword;
    FinalRose rose;
    Fountain fountain;
    TinTin dog;
    CastleZeppelin zeppelin;
    FoyerLight foyer;
    DeathOrb hovering;
    DeathOrbDrop dropped;
    BogStones stones;
    BogTentacles tentacles;
    KiteStrike kite;
    EnchantressInterfere enchantress;
    BridgeExplosion bridge;
    FoyerWebBlast webBlast;
    OwlFlight owl;
    PaintingFire painting;
    PhoenixEgg egg;
    PhoenixAspect phoenix;
    SoulShard shard;
    VarrokGhost ghost;
    const Vector3 webAt{640, 420, 0};
    const Vector3 eggAt{278, 372, 0};
    const Vector3 crestAt{233, 323, 0};
    const Vector3 shardAt{570, 550, 20000};
    const struct {
        const char* piece;
        std::function<IEffect&()> bring; // to a frame that shows every picture
        std::vector<std::string> order;
    } rows[] = {
        // The acorn under its leaves, the swing in front.
        {"AcornDrop",
         [&]() -> IEffect& {
             acorn.Setup();
             acorn.swing.gravity = 0;
             acorn.swing.swingSpeed = 0;
             acorn.swing.swingAngle = 0.3f;
             for (int i = 0; i < 300 && acorn.leaves.GetParticleCount() == 0; ++i)
                 Step(acorn);
             return acorn;
         },
         {"nav.acorn", "leaves", "nav.swing"}},
        // The plaque in the bear's place at depth 1, the heads at 10 - |i - 2|: the wolf
        // (head 0) at 8, the lion (head 3) at 9, the moose (head 2) in front at 10.
        {"AnimalHeads",
         [&]() -> IEffect& {
             heads.Setup();
             Step(heads);
             return heads;
         },
         {"nav.plaque", "nav.wolf", "nav.lion", "nav.moose"}},
        // The stone, the sword, the pit mask over them, then the beam.
        {"ArmorySword",
         [&]() -> IEffect& {
             SetFlag(u"HelmetsRestored");
             sword.Setup();
             Run(sword, 1);
             return sword;
         },
         {"nav.stone", "nav.sword", "nav.pitmask", "lightbeam"}},
        // The crows behind the dog, the arcs on it.
        {"TinTin",
         [&]() -> IEffect& {
             SetFlag(u"CrowsRemoved");
             dog.Setup();
             Run(dog, 0.25f);
             return dog;
         },
         {"nav.crows", "nav.robotanim", "nav.arc"}},
        // The zeppelin, the butler reappearing, the streak over him, the smoke in front.
        {"CastleZeppelin",
         [&]() -> IEffect& {
             SetFlag(u"ButlerRestored");
             zeppelin.Setup();
             SetFlag(u"ZeppelinRepaired2");
             Run(zeppelin, 4.6f);
             return zeppelin;
         },
         {"nav.zeppelin1", "nav.butler", "nav.butlerblur", "cloud4"}},
        // The darkness, the spider on it, the flaring lamps' glows and their flames.
        {"FoyerLight",
         [&]() -> IEffect& {
             foyer.Setup();
             Step(foyer);
             SetFlag(u"DiningEmblem");
             Run(foyer, 0.5f);
             return foyer;
         },
         {"nav.shadow", "nav.spider", "lampglow", "lava"}},
        // The dark flames behind the orb, the haze over it.
        {"DeathOrb",
         [&]() -> IEffect& {
             SetFlag(u"DeathOrbReleased");
             hovering.Setup();
             Run(hovering, 0.5f);
             return hovering;
         },
         {"fire7", "nav.deathorb", "cloud6"}},
        // The flames trailing the flying orb, behind it.
        {"DeathOrbDrop",
         [&]() -> IEffect& {
             dropped.Setup();
             Step(dropped);
             SetFlag(u"DeathOrbDropped");
             Run(dropped, 1);
             return dropped;
         },
         {"fire7", "nav.deathorb"}},
        // The stones rising under the last ripples on the bog.
        {"BogStones",
         [&]() -> IEffect& {
             for (const char16_t* shell : {u"MermaidShell1", u"MermaidShell2", u"MermaidShell3"})
                 SetFlag(shell);
             stones.Setup();
             Run(stones, 0.9f);
             return stones;
         },
         {"nav.stones", "ripple"}},
        // The blackened tentacles under the shrivelled ones, the smoke in front.
        {"BogTentacles",
         [&]() -> IEffect& {
             SetFlag(u"BogTentaclesShown");
             tentacles.Setup();
             Step(tentacles);
             SetFlag(u"DeathOrbDropped");
             Run(tentacles, 5 + 1.5f);
             return tentacles;
         },
         {"nav.tentacle2", "nav.tentacle3", "fire6"}},
        // The burning kite, its glow, the lightning over both.
        {"KiteStrike",
         [&]() -> IEffect& {
             kite.Setup();
             Step(kite);
             SetFlag(u"KiteShown");
             Run(kite, 2.2f + 0.1f);
             return kite;
         },
         {"nav.kite", "flare4", "lightning3"}},
        // Her aura behind her, the bolts from her wand, the smoke in front.
        {"EnchantressInterfere",
         [&]() -> IEffect& {
             const Vector3 where{640, 384, 0};
             enchantress.Start(&where, 1, 0.5f, 0.2f, 0);
             Run(enchantress, 0.6f + 0.6f + 0.2f + 0.1f);
             return enchantress;
         },
         {"snow", "nav.enchantress", "lightning3", "fire7"}},
        // The glow's streaks, the rose, the stars.
        {"FinalRose",
         [&]() -> IEffect& {
             rose.Setup(&panel);
             Step(rose);
             SetFlag(u"ThroneVarrokRose");
             Run(rose, 1.5f);
             return rose;
         },
         {"hint_slash", "nav.rose_effect", "star11"}},
        // By depth: the demon (3), the curse motes (4), the fairies and their smoke (6),
        // the well (8), the glow (14), the light rays (15).
        {"Fountain",
         [&]() -> IEffect& {
             for (const char16_t* flag : {u"FountainPuzzleSolved", u"FountainFairiesRaised"})
                 SetFlag(flag, false);
             fountain.Setup(&sceneLayers);
             RunFountain(fountain, 2.0f / 60);
             SetFlag(u"FountainPuzzleSolved");
             RunFountain(fountain, 5.5f);
             SetFlag(u"FairyWandsRestored");
             RunFountain(fountain, 1);
             return fountain;
         },
         {"nav.demon", "splatter", "nav.fairies", "nav.well", "nav.blur", "lightray"}},
        // The bridge, the debris flying in front of it, the rock edge over the debris and
        // the enchantress over everything.
        {"BridgeExplosion",
         [&]() -> IEffect& {
             bridge.Setup(&panel);
             Step(bridge);
             SetFlag(u"ColdPassBoots");
             Step(bridge);
             Run(bridge, 8.3f);
             return bridge;
         },
         {"nav.bridge", "clouds", "nav.bridgemask", "nav.enchantress"}},
        // The web blast's sparks behind its dust clouds.
        {"FoyerWebBlast",
         [&]() -> IEffect& {
             webBlast.Start(&webAt, 2.1f, 0);
             Run(webBlast, 0.2f);
             return webBlast;
         },
         {"dust2", "clouds"}},
        // The owl, the debris of its take-off in front.
        {"OwlFlight",
         [&]() -> IEffect& {
             owl.Setup();
             Step(owl);
             SetFlag(u"OwlFlight");
             Run(owl, 2.2f);
             return owl;
         },
         {"nav.owlanim", "nav.owlcruft"}},
        // The painting, the sparks of the fire catching on it in front.
        {"PaintingFire",
         [&]() -> IEffect& {
             painting.Setup();
             Step(painting);
             SetFlag(u"DiningFireLit");
             Run(painting, 0.5f);
             return painting;
         },
         {"nav.painting", "lava"}},
        // The egg's fire behind it, the crest's sparkles in front.
        {"PhoenixEgg",
         [&]() -> IEffect& {
             SetFlag(u"PhoenixWandAcquired");
             SetFlag(u"PurpleEggCreated");
             egg.Setup("nav.phoenixegg1", &eggAt, "nav.mask.phoenixcrest1", &crestAt, WideString(u"PurpleEggCreated"),
                       WideString(u"PurpleEggAcquired"));
             Run(egg, 0.5f);
             return egg;
         },
         {"fire3", "nav.phoenixegg1", "snow"}},
        // The swelling phoenix, the drops it sheds in front.
        {"PhoenixAspect",
         [&]() -> IEffect& {
             phoenix.Setup();
             Step(phoenix);
             SetFlag(u"PhoenixRose");
             Run(phoenix, 0.8f + 0.3f);
             return phoenix;
         },
         {"nav.phoenix", "lava"}},
        // The smoke behind the shard, its glow and streaks in front.
        {"SoulShard",
         [&]() -> IEffect& {
             SetFlag(u"RevealSoulShard1");
             shard.Setup(&shardAt, 0.2f, WideString(u"RevealSoulShard1"), WideString(u"AcquireSoulShard1"));
             Run(shard, 0.5f);
             return shard;
         },
         {"cloud6", "nav.soulshard", "rocketsmoke1", "hint_slash"}},
        // The prince in the mirror, the mirror's frame, the candles' smoke and flames, and
        // the key in front of all.
        {"VarrokGhost",
         [&]() -> IEffect& {
             SetFlag(u"AtlantisCandle1");
             SetFlag(u"AtlantisCandle2");
             ghost.Setup();
             Step(ghost);
             SetFlag(u"MirrorDusted2");
             for (int i = 0; i < 900 && ghost.state != VarrokGhost::stateKey; ++i)
                 Step(ghost);
             Run(ghost, 1);
             return ghost;
         },
         {"nav.princeghost", "nav.mirrormask", "rain", "fire3", "nav.key"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.piece);
        row.bring();
        EXPECT_EQ(Drawn(row.order), row.order);
    }
}

TEST_F(SetPieceDrawingTest, MovingPartsTravelTheirWay)
{
    AcornDrop acorn;
    TinTin dog;
    CastleCrash crash;
    CottageDoor door;
    CottageEmbers hearth;
    DinnerServed dinner;
    EnchantressInterfere enchantress;
    ForgeSmoke forge;
    Fountain fountain;
    SprayCloud spray;
    CastleZeppelin zeppelin;
    BogTentacles tentacles;
    KiteStrike kite;
    HedgeTrim hedge;
    KegExplosion keg;
    OwlFlight owl;
    PaintingFire painting;
    PhoenixRoseFire roseFire;
    TentaclePoison poison;
    TreeFlame tree;
    VarrokGhost ghost;
    WillowTears tears;
    const Vector3 hedgeAt{715, 455, 16000};
    const Vector3 kegAt{870, 510, 14000};
    const auto fallingAcorn = [&]() {
        acorn.Setup();
        acorn.swing.gravity = 0;
        acorn.swing.swingSpeed = 0;
        acorn.swing.swingAngle = 0.3f;
        Run(acorn, 0.05f);
        ASSERT_EQ(acorn.state, AcornDrop::stateFalling);
    };
    // Picture by picture: the acorn drops, 120 px in its first half second, spinning
    // about a point 15 px off the picture's middle.
    fallingAcorn();
    const Quad top = FirstQuad("nav.acorn");
    Run(acorn, 0.5f);
    const Quad lower = FirstQuad("nav.acorn");
    ASSERT_TRUE(top.drawn && lower.drawn);
    EXPECT_GT(lower.y - top.y, 120 - 30) << "the acorn falls";

    enum class Way {
        each,     // the particles that live through the seconds travel right and down
        whole,    // the group as a whole moves right and down
        outwards, // the particles move away from the point
    };
    const struct {
        const char* what;
        std::function<IEffect&()> bring;
        const ParticleEmitter& emitter;
        std::int32_t group;
        float seconds;
        int right, down; // the way along x and y: 1, -1, or 0 for either
        Way way = Way::each;
        Vector2 from{};
    } rows[] = {
        {"the acorn's leaves burst upwards",
         [&]() -> IEffect& {
             fallingAcorn();
             for (int i = 0; i < 300 && acorn.leaves.GetParticleCount() == 0; ++i)
                 Step(acorn);
             Run(acorn, 0.25f);
             return acorn;
         },
         acorn.leaves, 0, 0.1f, 0, -1},
        // The crash's fire leaves its carriers at -0.942478 (down to the right), its snow
        // dust at pi/2.
        {"the crash's fire flies right and down",
         [&]() -> IEffect& {
             crash.Setup();
             Step(crash);
             return crash;
         },
         crash.emitter, CastleCrash::fireGroup, 0.05f, 1, 1},
        {"the crash's snow dust rises", [&]() -> IEffect& { Run(crash, 1.5f); return crash; }, crash.emitter,
         CastleCrash::dustGroup, 0.5f, 0, -1},
        // The door's first puff spreads away from the world point under (864.56, 388) at
        // depth 20000: (5614, 100).
        {"the door's puff spreads away from beside the door",
         [&]() -> IEffect& {
             door.Setup();
             Step(door);
             SetFlag(u"CottageEnchantressShown");
             Run(door, 0.1f);
             return door;
         },
         door.emitter, CottageDoor::smokeGroup, 0.2f, 0, 0, Way::outwards, {5614, 100}},
        // Its shards fly away from a point below, to the right of and behind the door: up.
        {"the door's shards fly up",
         [&]() -> IEffect& {
             for (int i = 0; i < 180 && door.state != CottageDoor::stateBurst; ++i)
                 Step(door);
             Run(door, 0.05f);
             return door;
         },
         door.emitter, CottageDoor::shardGroup, 0.05f, 0, -1},
        // The dinner's clouds rise (acceleration y -80 to 0); its stars fly out from
        // (640, 460).
        {"the dinner's clouds rise",
         [&]() -> IEffect& {
             dinner.Setup();
             Step(dinner);
             SetFlag(u"DinnerServed");
             Run(dinner, 0.4f);
             return dinner;
         },
         dinner.emitter, DinnerServed::cloudGroup, 0.3f, 0, -1},
        {"the dinner's stars fly out", [&]() -> IEffect& { return dinner; }, dinner.emitter, DinnerServed::starGroup,
         0.1f, 0, 0, Way::outwards, {640, 460}},
        // Facing right, her wisps start along -x and drift left and up; her stars rise
        // (acceleration y -100h).
        {"the enchantress's wisps drift left and up",
         [&]() -> IEffect& {
             const Vector3 where{640, 384, 0};
             enchantress.Start(&where, 1, 0.5f, 6, 0);
             Run(enchantress, 0.8f);
             return enchantress;
         },
         enchantress.wispEmitter, EnchantressInterfere::broadWisps, 0.5f, -1, -1},
        {"her stars rise", [&]() -> IEffect& { Run(enchantress, 1); return enchantress; }, enchantress.auraEmitter,
         EnchantressInterfere::starGroup, 1, 0, -1},
        // The chimney's smoke sets off at 170 degrees and is drawn upwards; the diverted
        // smoke is blown right and upwards.
        {"the chimney smoke drifts left and up",
         [&]() -> IEffect& {
             SetFlag(u"BlacksmithPuzzleSolved");
             forge.Setup();
             Step(forge);
             return forge;
         },
         forge.emitter, 0, 1, -1, -1},
        {"the diverted smoke blows right and up",
         [&]() -> IEffect& {
             SetFlag(u"ForgeSmokeDiverted");
             Run(forge, 2);
             return forge;
         },
         forge.emitter, 1, 1, 1, -1},
        // The smoke under the rising fairies at pi/2; the angel's glow from (270, 214).
        {"the fountain's smoke rises",
         [&]() -> IEffect& {
             fountain.Setup(&sceneLayers);
             Step(fountain);
             SetFlag(u"FountainPuzzleSolved");
             Run(fountain, 1);
             return fountain;
         },
         fountain.smoke, 0, 0.5f, 0, -1},
        {"the angel's glow spreads out",
         [&]() -> IEffect& {
             Run(fountain, 4.5f);
             SetFlag(u"FairyWandsRestored");
             Run(fountain, 1);
             return fountain;
         },
         fountain.light, 1, 0.2f, 0, 0, Way::outwards, {270.5f, 214.5f}},
        {"sparks rise from the hearth",
         [&]() -> IEffect& {
             hearth.Setup();
             // Until a spark has just been born, which lives on for over a second.
             const auto young = [&] {
                 for (std::int32_t i = 0; i < hearth.emitter.drawList.count; ++i)
                     if (hearth.emitter.drawList[i]->group == CottageEmbers::sparkGroup &&
                         hearth.emitter.drawList[i]->age < 0.5f)
                         return true;
                 return false;
             };
             for (int frame = 0; frame < 600 && !young(); ++frame)
                 Step(hearth);
             return hearth;
         },
         hearth.emitter, CottageEmbers::sparkGroup, 1, 1, -1},
        {"the dog's parts fly up",
         [&]() -> IEffect& {
             SetFlag(u"CrowsRemoved");
             dog.Setup();
             Run(dog, 2.35f + 0.35f);
             return dog;
         },
         dog.emitter, 1, 0.2f, 0, -1},
        {"and fall back", [&]() -> IEffect& { Run(dog, 0.9f); return dog; }, dog.emitter, 1, 0.1f, 0, 1},
        {"the cloud column rises",
         [&]() -> IEffect& {
             SetFlag(u"RobotDogDestroyed", false);
             dog.Setup();
             Run(dog, 2.35f + 0.4f);
             return dog;
         },
         dog.emitter, 3, 1, 0, -1},
        {"the cellar's cloud bursts outwards from (900, 500)",
         [&]() -> IEffect& {
             spray.Setup();
             Step(spray);
             SetFlag(u"CellarRootsRemoved");
             Step(spray);
             return spray;
         },
         spray.emitter, SprayCloud::cloudGroup, 0.1f, 0, 0, Way::outwards, {900, 500}},
        {"the repair's smoke rises to the top of the screen",
         [&]() -> IEffect& {
             SetFlag(u"ZeppelinRepaired2", false);
             zeppelin.Setup();
             Step(zeppelin);
             SetFlag(u"ZeppelinRepaired2");
             Run(zeppelin, 1);
             return zeppelin;
         },
         zeppelin.emitter, 0, 2, 0, -1, Way::whole},
        // Direction pi/2: up the screen.
        {"the slime rises off the tentacles",
         [&]() -> IEffect& {
             SetFlag(u"BogTentaclesShown");
             SetFlag(u"DeathOrbDropped", false);
             tentacles.Setup();
             Step(tentacles);
             return tentacles;
         },
         tentacles.emitter, BogTentacles::slimeGroup, 1, 0, -1},
        {"the burnt kite's soot falls",
         [&]() -> IEffect& {
             kite.Setup();
             Step(kite);
             SetFlag(u"KiteShown");
             Run(kite, 2.2f + 0.4f);
             return kite;
         },
         kite.emitter, KiteStrike::sootGroup, 0.5f, 0, 1},
        // The hedge's bits leave away from a point far below it and fall at 8000-10000
        // world units/s2.
        {"the trimmed hedge's bits fly up",
         [&]() -> IEffect& {
             hedge.Setup(&hedgeAt, 60);
             Step(hedge);
             SetFlag(u"RoseHedgeTrimmed");
             Run(hedge, 0.1f);
             return hedge;
         },
         hedge.emitter, HedgeTrim::bitsGroup, 0.1f, 0, -1},
        {"and fall", [&]() -> IEffect& { Run(hedge, 0.5f); return hedge; }, hedge.emitter, HedgeTrim::bitsGroup, 0.2f,
         0, 1},
        // The keg's shards likewise, falling at 12000-16000; its dust bursts outwards from
        // the world point of (1.01 x 870, 510, 1.03 x 14000).
        {"the keg's dust bursts outwards",
         [&]() -> IEffect& {
             keg.Setup(&kegAt, 50);
             Step(keg);
             SetFlag(u"KegSmash1");
             Run(keg, 0.1f);
             return keg;
         },
         keg.emitter, KegExplosion::dustGroup, 0.2f, 0, 0, Way::outwards,
         {(1.01f * 870 - 640) * 1.03f * 14000 / 800, (510 - 384) * 1.03f * 14000 / 800}},
        {"its shards fly up", [&]() -> IEffect& { return keg; }, keg.emitter, KegExplosion::shardGroup, 0.1f, 0, -1},
        {"and fall", [&]() -> IEffect& { Run(keg, 0.6f); return keg; }, keg.emitter, KegExplosion::shardGroup, 0.2f, 0,
         1},
        // The owl's debris leave away from a point below and left of it, falling at
        // 120k-200k.
        {"the owl's debris fly up and right",
         [&]() -> IEffect& {
             owl.Setup();
             Step(owl);
             SetFlag(u"OwlFlight");
             Run(owl, 2.1f);
             return owl;
         },
         owl.emitter, OwlFlight::debrisGroup, 0.1f, 1, -1},
        {"and fall", [&]() -> IEffect& { Run(owl, 0.9f); return owl; }, owl.emitter, OwlFlight::debrisGroup, 0.2f, 0,
         1},
        // The sparks leave at -10 to 20 degrees, 80-300 px/s, as the fire catches; its
        // embers drop at 100-300 px/s2 from 2 s on; its smoke and flames rise.
        {"the painting's sparks fly right",
         [&]() -> IEffect& {
             painting.Setup();
             Step(painting);
             SetFlag(u"DiningFireLit");
             Run(painting, 0.4f);
             return painting;
         },
         painting.emitter, PaintingFire::sparkGroup, 0.1f, 1, 0},
        {"its embers fall", [&]() -> IEffect& { Run(painting, 2.1f); return painting; }, painting.emitter,
         PaintingFire::emberGroup, 0.3f, 0, 1},
        {"its smoke rises", [&]() -> IEffect& { return painting; }, painting.emitter, PaintingFire::smokeGroup, 1, 0,
         -1},
        {"its first flame rises", [&]() -> IEffect& { return painting; }, painting.emitter,
         PaintingFire::firstFlameGroup, 1, 0, -1},
        // The roots' sparks leave at 70-110 degrees and rise faster at 50-100 px/s2.
        {"the roots' sparks rise",
         [&]() -> IEffect& {
             roseFire.Setup();
             Run(roseFire, 0.5f);
             return roseFire;
         },
         roseFire.emitter, PhoenixRoseFire::sparkGroup, 0.3f, 0, -1},
        // Direction pi/2, up the screen: the poison puff (at 0-30 px/s, which its pull of
        // -80 to 10 px/s2 takes a while to outweigh) and the candles' smoke.
        {"the poison rises",
         [&]() -> IEffect& {
             poison.Setup();
             Step(poison);
             SetFlag(u"TentaclePoisonUsed");
             Step(poison);
             return poison;
         },
         poison.emitter, TentaclePoison::poisonGroup, 0.2f, 0, -1},
        {"the candles' smoke rises",
         [&]() -> IEffect& {
             SetFlag(u"AtlantisCandle1");
             SetFlag(u"AtlantisCandle2");
             ghost.Setup();
             Run(ghost, 2);
             return ghost;
         },
         ghost.smokeEmitter, 0, 1, 0, -1},
        // The tree's embers drip down and to the left at x -40 to -10, y 10 to 30 px/s2.
        {"the burning tree's embers drip",
         [&]() -> IEffect& {
             tree.Setup();
             Step(tree);
             return tree;
         },
         tree.emitter, TreeFlame::lavaGroup, 1, -1, 1},
        // Straight down, within two degrees.
        {"the willow's tears fall",
         [&]() -> IEffect& {
             SetFlag(u"WillowVinesRemoved");
             tears.Setup(true);
             Step(tears);
             return tears;
         },
         tears.emitter, 0, 0.1f, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        IEffect& piece = row.bring();
        if (row.way == Way::outwards) {
            EXPECT_GT(Spread(piece, row.emitter, row.group, row.seconds, row.from), 1);
            continue;
        }
        Vector3 travel;
        if (row.way == Way::whole) {
            const Vector3 before = Middle(row.emitter, row.group);
            Run(piece, row.seconds);
            travel = Middle(row.emitter, row.group) - before;
        } else {
            travel = Travel(piece, row.emitter, row.group, row.seconds);
        }
        if (row.right != 0) {
            EXPECT_GT(travel.x * static_cast<float>(row.right), 1) << travel.x;
        }
        if (row.down != 0) {
            EXPECT_GT(travel.y * static_cast<float>(row.down), 1) << travel.y;
        }
    }
}

// Pictures that travel as a whole, followed by their first quad.
TEST_F(SetPieceDrawingTest, PicturesTravelTheirWay)
{
    ArmorySword sword;
    DeathOrbDrop orb;
    Fountain fountain;
    Fox fox;
    const auto step = [&](IEffect& piece) { return [&] { Step(piece); }; };
    const struct {
        const char* what;
        std::function<void()> bring; // to the frame the travel starts from
        std::function<void()> frame;
        const char* picture;
        float seconds;
        int right, down; // the way along x and y: 1, -1, or 0 for either
    } rows[] = {
        // Out of its pit: 300 (1 - p) squared below its rest over 5 s.
        {"the stone rises",
         [&] {
             SetFlag(u"HelmetsRestored");
             sword.Setup();
             Step(sword);
         },
         step(sword), "nav.stone", 1, 0, -1},
        // From the screen point (592, 532) near the viewer to (692, 272) deep in the bog.
        {"the dropped orb flies out over the bog",
         [&] {
             orb.Setup();
             Step(orb);
             SetFlag(u"DeathOrbDropped");
             Run(orb, 0.2f); // shown
         },
         step(orb), "nav.deathorb", 1, 1, -1},
        // From y 610 up to 260 over 5 s.
        {"the fairies rise",
         [&] {
             fountain.Setup(&sceneLayers);
             RunFountain(fountain, 1.0f / 60);
             SetFlag(u"FountainPuzzleSolved");
             RunFountain(fountain, 1.0f / 60);
         },
         [&] { RunFountain(fountain, 1.0f / 60); }, "nav.fairies", 1, 0, -1},
        // Along (651, 492), (770, 492), (1100, 500), (1400, 460), 2.2 s after the meat drops.
        {"the fox runs off to the right",
         [&] {
             fox.Setup();
             Step(fox);
             SetFlag(u"MysteryMeatDropped");
             Run(fox, 2.25f);
         },
         step(fox), "nav.foxanim", 0.5f, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        const Quad before = FirstQuad(row.picture);
        for (int i = 0; i < static_cast<int>(std::lround(row.seconds * 60)); ++i)
            row.frame();
        const Quad after = FirstQuad(row.picture);
        ASSERT_TRUE(before.drawn && after.drawn);
        if (row.right != 0) {
            EXPECT_GT((after.x - before.x) * static_cast<float>(row.right), 1) << after.x - before.x;
        }
        if (row.down != 0) {
            EXPECT_GT((after.y - before.y) * static_cast<float>(row.down), 1) << after.y - before.y;
        }
    }
}

TEST_F(SetPieceDrawingTest, ShakesMoveThePictureAndEndOnThePlainView)
{
    TinTin dog;
    ArmorySword sword;
    CaveExplosion cave;
    CottageDoor door;
    DeathOrbDrop orb;
    BogStones stones;
    Fountain fountain;
    BridgeExplosion bridge;
    VarrokExplode release;
    const auto runViewed = [&](IEffect& piece, float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            ViewFrame(piece);
    };
    const struct {
        const char* piece;
        std::function<IEffect&()> bring; // to the frame before the shake
        float seconds;                   // of shaking
        float reach;                     // the largest shift of the picture, in pixels
        Vector2 rest;                    // where the display centre sits without the shake
    } rows[] = {
        {"TinTin",
         [&]() -> IEffect& {
             SetFlag(u"CrowsRemoved");
             dog.Setup();
             for (int i = 0; i < 600 && dog.state != TinTin::stateVanishing; ++i)
                 Step(dog);
             return dog;
         },
         1.5f, 4, {}},
        {"ArmorySword",
         [&]() -> IEffect& {
             SetFlag(u"HelmetsRestored");
             sword.Setup();
             Step(sword);
             return sword;
         },
         5, 1, {}},
        // The wall bursts and the cave shakes for a second.
        {"CaveExplosion",
         [&]() -> IEffect& {
             SetFlag(u"RocketLaunched");
             cave.Setup();
             Step(cave);
             return cave;
         },
         1, 6, {}},
        // The door: a light shake of 0.5 s at the first puff (amplitude 0.3, 8 x 0.3 px),
        // a strong one of 2 s at the burst (amplitude 1, 8 px).
        {"CottageDoor, the first puff",
         [&]() -> IEffect& {
             door.Setup();
             Step(door);
             SetFlag(u"CottageEnchantressShown");
             runViewed(door, 2.0f / 60);
             return door;
         },
         0.5f, 8 * 0.3f, {}},
        {"CottageDoor, the burst",
         [&]() -> IEffect& {
             for (int i = 0; i < 120 && door.state != CottageDoor::stateBurst; ++i)
                 ViewFrame(door);
             return door;
         },
         2, 8, {}},
        {"DeathOrbDrop",
         [&]() -> IEffect& {
             orb.Setup();
             Step(orb);
             SetFlag(u"DeathOrbDropped");
             Step(orb);
             return orb;
         },
         8, 4, {}},
        {"BogStones, the first shell",
         [&]() -> IEffect& {
             stones.Setup();
             Step(stones);
             SetFlag(u"MermaidShell1");
             ViewFrame(stones);
             return stones;
         },
         2.5f, 2, {}},
        {"Fountain, the fairies rising",
         [&]() -> IEffect& {
             fountain.Setup(&sceneLayers);
             Step(fountain);
             SetFlag(u"FountainPuzzleSolved");
             ViewFrame(fountain);
             return fountain;
         },
         5, 1, {}},
        {"Fountain, the angel returning",
         [&]() -> IEffect& {
             SetFlag(u"FairyWandsRestored");
             ViewFrame(fountain);
             return fountain;
         },
         4, 2, {}},
        // The jolt 7 s into the zoom, on top of the pan towards the bridge at (830, 220):
        // half the way to the centre.
        {"BridgeExplosion",
         [&]() -> IEffect& {
             bridge.Setup(&panel);
             Step(bridge);
             SetFlag(u"ColdPassBoots");
             Step(bridge);
             runViewed(bridge, 1.2f + 7);
             return bridge;
         },
         1, 12, {(640 - 830) / 2.0f, (384 - 220) / 2.0f}},
        // The shard at the middle of the screen: the shake, 8 s, and the view's return.
        {"VarrokExplode",
         [&]() -> IEffect& {
             release.Setup(&panel, 3, WideString(u"CanopyVarrokShard"), WideString(u"CanopyVarrokFreed"),
                           WideString(u""));
             Step(release);
             SetFlag(u"CanopyVarrokShard");
             Step(release);
             runViewed(release, 0.3f + 2);
             return release;
         },
         8.18f, 14, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.piece);
        shader.SetScreenTransform(0, 0, 1, 1);
        IEffect& piece = row.bring();
        const auto offRest = [&] {
            const Vector2 shift = ShiftOfCentre();
            return std::hypot(shift.x - row.rest.x, shift.y - row.rest.y);
        };
        const bool resting = row.rest.x == 0 && row.rest.y == 0;
        float largest = 0;
        const int frames = static_cast<int>(std::lround(row.seconds * 60));
        for (int i = 0; i < frames - 1; ++i) {
            ViewFrame(piece);
            largest = std::max(largest, offRest());
            if (resting && i < frames * 0.95f) { // some shakes ease to nothing at their end
                ASSERT_FALSE(PlainScreen()) << "still shaking at frame " << i;
            }
        }
        EXPECT_GT(largest, row.reach / 2) << "the picture shakes";
        EXPECT_LE(largest, row.reach * std::sqrt(2.0f) + 0.01f);
        runViewed(piece, 2.0f / 60);
        EXPECT_LT(offRest(), 0.01f) << "the shake is over";
        if (resting) {
            EXPECT_TRUE(PlainScreen()) << "the plain view once the shake is over";
        }
    }
}

TEST_F(SetPieceDrawingTest, PansBringTheSubjectTowardsTheCentre)
{
    VarrokZoom zoom;
    BridgeExplosion bridge;
    VarrokExplode release;
    const auto runViewed = [&](IEffect& piece, float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            while (IsInputBlocked())
                CountDownInputBlock();
            ViewFrame(piece);
        }
    };
    const struct {
        const char* what;
        std::function<IEffect&()> bring;
        Vector2 subject; // its point on the plain screen
        float share;     // of its distance from the centre, where the view shows it
        float within;
    } rows[] = {
        // The ghost at (356, 396): zoomed 1.2 and panned 0.3 of the way to the centre
        // halfway through the zoom-in, 1.4 and 0.6 at its end (turned by 4 degrees), all
        // undone 1.5 s later.
        {"the spirit's ghost halfway",
         [&]() -> IEffect& {
             zoom.Setup(0, WideString(u"CaveVarrokSeen"), &panel);
             runViewed(zoom, 1.2f + 0.2f + 4.9f);
             return zoom;
         },
         {356, 396}, 0.9f, 0.03f},
        {"the spirit's ghost zoomed in", [&]() -> IEffect& { runViewed(zoom, 4.8f); return zoom; }, {356, 396}, 0.8f,
         0.05f},
        {"the ghost back in place", [&]() -> IEffect& { runViewed(zoom, 1.7f); return zoom; }, {356, 396}, 1, 0.01f},
        // The bridge at (830, 220): zoomed 1.2 and panned a quarter of the way at 3.5 s,
        // 1.4 and half the way at 7 s.
        {"the bridge halfway",
         [&]() -> IEffect& {
             bridge.Setup(&panel);
             Step(bridge);
             SetFlag(u"ColdPassBoots");
             Step(bridge);
             runViewed(bridge, 1.2f + 3.5f);
             return bridge;
         },
         {830, 220}, 0.95f, 0.01f},
        {"the bridge zoomed in", [&]() -> IEffect& { runViewed(bridge, 3.5f + 1); return bridge; }, {830, 220}, 0.9f,
         0.01f},
        // The shard at (416, 360) stays where it is while the view swells by 1.4 about
        // the centre: the pan takes 0.4 of the way back.
        {"the soul shard at the end of the shake",
         [&]() -> IEffect& {
             release.Setup(&panel, 0, WideString(u"CanopyVarrokShard"), WideString(u"CanopyVarrokFreed"),
                           WideString(u""));
             Step(release);
             SetFlag(u"CanopyVarrokShard");
             Step(release);
             runViewed(release, 0.3f + 2 + 7.9f);
             return release;
         },
         {416, 360}, 1, 0.05f},
    };
    const Vector2 centre{640, 384};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        const Vector2 seen = OnDisplay(row.subject);
        const float before = std::hypot(row.subject.x - centre.x, row.subject.y - centre.y);
        EXPECT_NEAR(std::hypot(seen.x - centre.x, seen.y - centre.y) / before, row.share, row.within)
            << "seen at " << seen.x << ", " << seen.y;
    }
}

TEST_F(SetPieceDrawingTest, PicturesFadeAtTheirTimes)
{
    AcornDrop acorn;
    AnimalHeads heads;
    ArmorySword sword;
    CaveExplosion cave;
    CottageDoor door;
    FinalRose rose;
    Fountain fountain;
    Fox fox;
    TinTin dog;
    CastleZeppelin zeppelin;
    CrashSmoke smoke;
    FoyerLight foyer;
    DeathOrb hovering;
    DeathOrbDrop dropped;
    KiteStrike kite;
    BogStones stones;
    BogTentacles tentacles;
    EnchantressInterfere enchantress;
    BridgeExplosion bridge;
    KeyDrop key;
    OwlFlight owl;
    PaintingFire painting;
    PhoenixEgg egg;
    SoulShard shard;
    VarrokGhost ghost;
    const Vector3 eggAt{278, 372, 0};
    const Vector3 crestAt{233, 323, 0};
    const Vector3 shardAt{570, 550, 20000};
    constexpr float any = 2; // drawn, at whatever alpha its particles have
    const struct {
        const char* what;
        std::function<IEffect&()> bring;
        const char* picture;
        float alpha;             // drawn; negative: not drawn
        bool ofPrevious = false; // the alpha is a share of what the row before saw
    } rows[] = {
        {"the acorn, high on its fall, whole",
         [&]() -> IEffect& {
             acorn.Setup();
             acorn.swing.gravity = 0;
             acorn.swing.swingSpeed = 0;
             acorn.swing.swingAngle = 0.3f;
             Run(acorn, 0.2f);
             return acorn;
         },
         "nav.acorn", 1},
        // 325 px fall at 800 px/s2: 0.9 s; the last 32 px fade it out.
        {"the acorn, 16 px above the ground, half gone",
         [&]() -> IEffect& {
             for (int i = 0; i < 2400 && acorn.landingPosition.y - acorn.position.y > 16; ++i)
                 Step(acorn, 1.0f / 2400);
             return acorn;
         },
         "nav.acorn", 0.5f},
        // The bear fades in over 0.15 s once restored, the plaque out as it does.
        {"the bear half hung 0.075 s after it is restored",
         [&]() -> IEffect& {
             heads.Setup();
             Step(heads);
             SetFlag(u"BearHeadRestored");
             Step(heads, 0.075f);
             return heads;
         },
         "nav.bear", 0.5f},
        {"the plaque half gone by then", [&]() -> IEffect& { return heads; }, "nav.plaque", 0.5f},
        // The taken sword fades over 0.15 s.
        {"the raised sword whole",
         [&]() -> IEffect& {
             SetFlag(u"ExcaliburRaised");
             sword.Setup();
             Step(sword);
             return sword;
         },
         "nav.sword", 1},
        {"the sword half gone 0.075 s after it is taken",
         [&]() -> IEffect& {
             SetFlag(u"ExcaliburAcquired");
             Step(sword, 0.075f);
             return sword;
         },
         "nav.sword", 0.5f},
        // The flash of the burst: (1 - u)(0.75 + 0.25 cos 5 pi u), u = t / 0.4.
        {"the cave's flash 0.2 s after the burst",
         [&]() -> IEffect& {
             SetFlag(u"RocketLaunched");
             cave.Setup();
             Step(cave);
             Run(cave, 0.2f);
             return cave;
         },
         "nav.flash", 0.5f * 0.75f},
        {"the flash gone 0.4 s after", [&]() -> IEffect& { Run(cave, 0.2f); return cave; }, "nav.flash", -1},
        // The door's smoke shows at 0.5 from 2 % of its life (3 to 5 s) to half of it.
        {"the door's puff at its full 0.5 s into it",
         [&]() -> IEffect& {
             door.Setup();
             Step(door);
             SetFlag(u"CottageEnchantressShown");
             Run(door, 0.5f);
             return door;
         },
         "cloud4", 0.5f},
        {"the dog leaping in",
         [&]() -> IEffect& {
             SetFlag(u"RobotDogDropped");
             dog.Setup();
             Run(dog, 0.2f);
             return dog;
         },
         "nav.robotanim", 1},
        {"the dog vanishing 0.1 s in",
         [&]() -> IEffect& {
             for (int i = 0; i < 2400 && dog.state != TinTin::stateVanishing; ++i)
                 Step(dog, 1.0f / 240);
             Step(dog, 0.1f);
             return dog;
         },
         "nav.robotanim", 0.5f},
        {"the dog gone 0.2 s in", [&]() -> IEffect& { Step(dog, 0.1f); return dog; }, "nav.robotanim", -1},
        {"no zeppelin before the repair",
         [&]() -> IEffect& {
             zeppelin.Setup();
             SetFlag(u"ZeppelinRepaired2");
             Run(zeppelin, 3.4f);
             return zeppelin;
         },
         "nav.zeppelin1", -1},
        {"the zeppelin half in 4.25 s after", [&]() -> IEffect& { Run(zeppelin, 0.85f); return zeppelin; },
         "nav.zeppelin1", 0.5f},
        {"the repaired zeppelin whole", [&]() -> IEffect& { Run(zeppelin, 1); return zeppelin; }, "nav.zeppelin1", 1},
        // The butler vanishes within 0.1 s as the streak leaves him and is back within
        // 0.1 s of its head reaching the end of its path, 4.35 s in.
        {"the butler before the repair",
         [&]() -> IEffect& {
             SetFlag(u"ZeppelinRepaired2", false);
             SetFlag(u"ButlerRestored");
             zeppelin.Setup();
             Step(zeppelin);
             return zeppelin;
         },
         "nav.butler", 1},
        {"the butler half gone 0.05 s into the repair",
         [&]() -> IEffect& {
             SetFlag(u"ZeppelinRepaired2");
             Step(zeppelin, 0.05f);
             return zeppelin;
         },
         "nav.butler", 0.5f},
        {"the butler gone 0.1 s in", [&]() -> IEffect& { Step(zeppelin, 0.05f); return zeppelin; }, "nav.butler", -1},
        {"the butler still gone 4.3 s in", [&]() -> IEffect& { Run(zeppelin, 4.2f); return zeppelin; }, "nav.butler",
         -1},
        {"the butler back 4.5 s in", [&]() -> IEffect& { Run(zeppelin, 0.2f); return zeppelin; }, "nav.butler", 1},
        // The wreck's smoke fades out within 0.3 s of the repair.
        {"the wreck smoking",
         [&]() -> IEffect& {
             SetFlag(u"ZeppelinRepaired2", false);
             smoke.Setup();
             Step(smoke);
             return smoke;
         },
         "clouds", any},
        {"the smoke half gone 0.15 s after the repair",
         [&]() -> IEffect& {
             SetFlag(u"ZeppelinRepaired2");
             Step(smoke);
             Step(smoke, 0.15f);
             return smoke;
         },
         "clouds", 0.5f, true},
        {"the smoke gone 0.3 s after", [&]() -> IEffect& { Run(smoke, 0.2f); return smoke; }, "clouds", -1},
        // Once the foyer is lit the spider vanishes within 0.3 s, the lamps come up over
        // 1.4 s and the darkness lifts over 2 s from 0.4 s on.
        {"the dark foyer",
         [&]() -> IEffect& {
             foyer.Setup();
             Step(foyer);
             return foyer;
         },
         "nav.shadow", 1},
        {"the spider half gone 0.15 s after the light",
         [&]() -> IEffect& {
             SetFlag(u"FoyerIlluminated");
             Run(foyer, 0.15f + 1.0f / 60);
             return foyer;
         },
         "nav.spider", 0.5f},
        {"the lamps half lit 0.7 s after", [&]() -> IEffect& { Run(foyer, 0.7f - 0.15f - 1.0f / 60); return foyer; },
         "lampglow", 0.5f},
        {"the spider gone by then", [&]() -> IEffect& { return foyer; }, "nav.spider", -1},
        {"the darkness half lifted 1.4 s after", [&]() -> IEffect& { Run(foyer, 0.7f); return foyer; }, "nav.shadow",
         0.5f},
        {"the lamps fully lit by then", [&]() -> IEffect& { return foyer; }, "lampglow", 1},
        // The death orb: 0.2 s in, 0.2 s out.
        {"the orb hidden",
         [&]() -> IEffect& {
             SetFlag(u"DeathOrbReleased", false);
             SetFlag(u"DeathOrbAcquired", false);
             hovering.Setup();
             Step(hovering);
             return hovering;
         },
         "nav.deathorb", -1},
        {"the orb half shown 0.1 s after its release",
         [&]() -> IEffect& {
             SetFlag(u"DeathOrbReleased");
             Run(hovering, 0.1f + 1.0f / 60);
             return hovering;
         },
         "nav.deathorb", 0.5f},
        {"the orb shown", [&]() -> IEffect& { Run(hovering, 0.2f); return hovering; }, "nav.deathorb", 1},
        {"the orb half gone 0.1 s after it is taken",
         [&]() -> IEffect& {
             SetFlag(u"DeathOrbAcquired");
             Run(hovering, 0.1f + 1.0f / 60);
             return hovering;
         },
         "nav.deathorb", 0.5f},
        {"the orb gone", [&]() -> IEffect& { Run(hovering, 0.2f); return hovering; }, "nav.deathorb", -1},
        // The dropped orb shows within 0.2 s, flies 2 s, holds 2 s and fades over 2 s.
        {"the dropped orb half shown 0.1 s into its flight",
         [&]() -> IEffect& {
             dropped.Setup();
             Step(dropped);
             SetFlag(u"DeathOrbDropped");
             Run(dropped, 0.1f + 1.0f / 60);
             return dropped;
         },
         "nav.deathorb", 0.5f},
        {"the dropped orb held over the bog", [&]() -> IEffect& { Run(dropped, 3.8f); return dropped; },
         "nav.deathorb", 1},
        {"the dropped orb half faded", [&]() -> IEffect& { Run(dropped, 1.1f); return dropped; }, "nav.deathorb",
         0.5f},
        // The kite fades in over 0.2 s and burns away over 0.4 s from the strike at 2.2 s.
        {"the kite half shown",
         [&]() -> IEffect& {
             kite.Setup();
             Step(kite);
             SetFlag(u"KiteShown");
             Run(kite, 0.1f + 1.0f / 60);
             return kite;
         },
         "nav.kite", 0.5f},
        {"the kite half burnt",
         [&]() -> IEffect& {
             for (int i = 0; i < 600 && kite.state != KiteStrike::stateBurning; ++i)
                 Step(kite);
             Step(kite, 0.2f);
             return kite;
         },
         "nav.kite", 0.5f},
        {"the kite burnt", [&]() -> IEffect& { Run(kite, 0.25f); return kite; }, "nav.kite", -1},
        // The stones fade in over 3 s once the third shell is placed.
        {"the stones half risen",
         [&]() -> IEffect& {
             for (const char16_t* shell : {u"MermaidShell1", u"MermaidShell2", u"MermaidShell3"})
                 SetFlag(shell);
             stones.Setup();
             Run(stones, 1.5f + 1.0f / 60);
             return stones;
         },
         "nav.stones", 0.5f},
        // The tentacles blacken over 5 s, then shrivel over 3 s.
        {"the tentacles half blackened",
         [&]() -> IEffect& {
             SetFlag(u"BogTentaclesShown");
             SetFlag(u"DeathOrbDropped", false);
             tentacles.Setup();
             Step(tentacles);
             SetFlag(u"DeathOrbDropped");
             Run(tentacles, 2.5f + 1.0f / 60);
             return tentacles;
         },
         "nav.tentacle2", 0.5f},
        {"the tentacles half shrivelled", [&]() -> IEffect& { Run(tentacles, 2.5f + 1.5f); return tentacles; },
         "nav.tentacle3", 0.5f},
        // The enchantress fades in over 0.6 s after her 0.6 s streak, and out over 0.4 s
        // from 0.3 s after her strike.
        {"the enchantress half shown",
         [&]() -> IEffect& {
             const Vector3 where{640, 384, 0};
             enchantress.Start(&where, 1, 0.5f, 1, 0);
             Run(enchantress, 0.6f + 0.3f);
             return enchantress;
         },
         "nav.enchantress", 0.5f},
        {"the enchantress half gone",
         [&]() -> IEffect& {
             for (int i = 0; i < 600 && enchantress.state != EnchantressInterfere::stateFading; ++i)
                 Step(enchantress);
             Step(enchantress, 0.3f);
             Step(enchantress, 0.2f);
             return enchantress;
         },
         "nav.enchantress", 0.5f},
        // The key lands at 1.2 s (0.15 s wait, 362 - 59 - 32 px at 800 px/s2), bounces for
        // 1.231 s while the lying key cross-fades in over its last 0.2 s, then fades out
        // over 0.2 s.
        {"the lying key half in, 0.1 s before the bounce ends",
         [&]() -> IEffect& {
             key.Setup();
             Step(key);
             SetFlag(u"ToyMakerKeyDropped");
             for (int i = 0; i < 600 && key.state != KeyDrop::stateBouncing; ++i)
                 Step(key);
             Run(key, 1.031f + 0.2f - 0.1f);
             return key;
         },
         "nav.keydown", 0.5f},
        {"the hanging key half gone then", [&]() -> IEffect& { return key; }, "nav.keyup", 0.5f},
        {"the lying key half faded 0.1 s after the bounce",
         [&]() -> IEffect& {
             for (int i = 0; i < 600 && key.state == KeyDrop::stateBouncing; ++i)
                 Step(key);
             Run(key, 0.1f);
             return key;
         },
         "nav.keydown", 0.5f},
        // The owl shows over 0.1 s.
        {"the owl half shown",
         [&]() -> IEffect& {
             owl.Setup();
             Step(owl);
             SetFlag(u"OwlFlight");
             Run(owl, 0.05f);
             return owl;
         },
         "nav.owlanim", 0.5f},
        // The fire burns 2 s before the painting fades, over 2 s: 4 to 6 s after the light.
        {"the painting whole 4 s after the fire is lit",
         [&]() -> IEffect& {
             painting.Setup();
             Step(painting);
             SetFlag(u"DiningFireLit");
             Run(painting, 4);
             return painting;
         },
         "nav.painting", 1},
        {"the painting half burnt 5 s after", [&]() -> IEffect& { Run(painting, 1); return painting; }, "nav.painting",
         0.5f},
        {"the painting gone 6 s after", [&]() -> IEffect& { Run(painting, 1.05f); return painting; }, "nav.painting",
         -1},
        // The egg shows over 0.2 s once created and goes over 0.2 s once taken.
        {"the egg half shown",
         [&]() -> IEffect& {
             SetFlag(u"PhoenixWandAcquired");
             egg.Setup("nav.phoenixegg1", &eggAt, "nav.mask.phoenixcrest1", &crestAt, WideString(u"PurpleEggCreated"),
                       WideString(u"PurpleEggAcquired"));
             Step(egg);
             SetFlag(u"PurpleEggCreated");
             Run(egg, 0.1f + 1.0f / 60);
             return egg;
         },
         "nav.phoenixegg1", 0.5f},
        {"the egg half gone",
         [&]() -> IEffect& {
             Run(egg, 0.5f);
             SetFlag(u"PurpleEggAcquired");
             Run(egg, 0.1f + 1.0f / 60);
             return egg;
         },
         "nav.phoenixegg1", 0.5f},
        // The soul shard likewise, 0.2 s in, 0.2 s out; drawn at half the fade.
        {"the soul shard half shown",
         [&]() -> IEffect& {
             shard.Setup(&shardAt, 0.2f, WideString(u"RevealSoulShard1"), WideString(u"AcquireSoulShard1"));
             Step(shard);
             SetFlag(u"RevealSoulShard1");
             Run(shard, 0.1f + 1.0f / 60);
             return shard;
         },
         "nav.soulshard", 0.25f},
        {"the soul shard half gone",
         [&]() -> IEffect& {
             Run(shard, 0.5f);
             SetFlag(u"AcquireSoulShard1");
             Run(shard, 0.1f + 1.0f / 60);
             return shard;
         },
         "nav.soulshard", 0.25f},
        // The ghost's key comes in over 2 s and goes within 0.2 s of being taken.
        {"the key half in",
         [&]() -> IEffect& {
             SetFlag(u"AtlantisCandle1");
             SetFlag(u"AtlantisCandle2");
             ghost.Setup();
             Step(ghost);
             SetFlag(u"MirrorDusted2");
             for (int i = 0; i < 900 && ghost.state != VarrokGhost::stateKey; ++i)
                 Step(ghost);
             Run(ghost, 1 + 1.0f / 60);
             return ghost;
         },
         "nav.key", 0.5f},
        {"the key half gone",
         [&]() -> IEffect& {
             Run(ghost, 1.5f);
             SetFlag(u"VarrokKeyAcquired");
             Run(ghost, 0.1f);
             return ghost;
         },
         "nav.key", 0.5f},
        // The rose fades in over 1 s.
        {"the rose half shown 0.5 s after its flag",
         [&]() -> IEffect& {
             rose.Setup(&panel);
             Step(rose);
             SetFlag(u"ThroneVarrokRose");
             Step(rose);
             Run(rose, 0.5f);
             return rose;
         },
         "nav.rose_effect", 0.5f},
        // The angel returns over 4 s: the demon at 1 - p, the angel at p squared.
        {"the demon half gone 2 s into the angel's return",
         [&]() -> IEffect& {
             for (const char16_t* flag : {u"FountainPuzzleSolved", u"FountainFairiesRaised", u"FairyWandsRestored"})
                 SetFlag(flag);
             fountain.Setup(&sceneLayers);
             RunFountain(fountain, 2);
             return fountain;
         },
         "nav.demon", 0.5f},
        {"the angel a quarter shown by then", [&]() -> IEffect& { return fountain; }, "nav.angel", 0.25f},
        // The fox shows 1 s after the meat drops, fading in over 0.2 s.
        {"the fox half shown 1.1 s after the meat drops",
         [&]() -> IEffect& {
             fox.Setup();
             Step(fox);
             SetFlag(u"MysteryMeatDropped");
             Run(fox, 1.1f);
             return fox;
         },
         "nav.foxanim", 0.5f},
        // The bridge image is gone 0.35 s after the burst, 8.2 s after the boots.
        {"the bridge whole at the burst",
         [&]() -> IEffect& {
             bridge.Setup(&panel);
             Step(bridge);
             SetFlag(u"ColdPassBoots");
             Step(bridge);
             Run(bridge, 8.2f);
             return bridge;
         },
         "nav.bridge", 1},
        {"the bridge half gone 0.25 s after", [&]() -> IEffect& { Run(bridge, 0.25f); return bridge; }, "nav.bridge",
         0.5f},
        {"the bridge gone 0.35 s after", [&]() -> IEffect& { Run(bridge, 0.1f); return bridge; }, "nav.bridge", -1},
    };
    float previous = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.bring();
        const float alpha = Brightest(row.picture);
        if (row.alpha < 0) {
            EXPECT_EQ(alpha, 0);
        } else if (row.alpha == any) {
            EXPECT_GT(alpha, 0);
        } else {
            EXPECT_NEAR(alpha, row.ofPrevious ? row.alpha * previous : row.alpha, 0.03f);
        }
        previous = alpha;
    }
}

} // namespace
