#pragma once
// Every picture the ambient effects and the location table name, and every event
// their triggers and the placed eggs and shards watch.
inline constexpr const char* ambientPictures[] = {
    "bats", "candleflame_normal", "cloud4", "clouds", "dust2", "eyes", "fire4", "fire7", "fire8", "firefly",
    "fireflyglow", "flare4", "flare5", "flare7", "lava", "leaves", "leaves2", "lightning3", "snow",
    "snowflakes", "star2", "spiderling", "spiderling_thread", "splatter", "vine", "nav.acorn", "nav.chain1",
    "nav.chain2", "nav.chain3", "nav.chain4", "nav.chain5", "nav.chain6", "nav.chandelier", "nav.crow_anim",
    "nav.eyeblink", "nav.foliage1", "nav.foliage2", "nav.hay1", "nav.hay2", "nav.lantern1", "nav.lantern2",
    "nav.lightmap", "nav.sign", "nav.swing", "nav.tree1", "nav.tree2", "nav.tree_anim", "nav.vines2",
    "nav.woodshards", "nav.shadow", "nav.spider", "lampglow", "fire3", "star6", "star11", "soot", "rain",
    "nav.painting", "nav.pitmask", "nav.stone", "nav.sword", "nav.hedgebits", "nav.owlanim", "nav.owlcruft",
    "nav.mirrormask", "nav.varrokghost", "nav.princeghost", "nav.key", "nav.phoenixegg1", "nav.phoenixegg2",
    "nav.egg", "nav.egg1", "nav.egg2", "nav.egg3", "nav.tear", "sliver", "nav.soulshard", "cloud6",
    "rocketsmoke1", "hint_slash", "forgesmoke", "nav.honey", "nav.keyup", "nav.keydown", "nav.wolf",
    "nav.bear", "nav.moose", "nav.lion", "nav.fox", "nav.plaque", "nav.moonstone", "nav.icecrystal",
    "nav.glassshards", "nav.deathorb", "nav.stones", "ripple", "nav.bubble", "fire6", "nav.tentacle1",
    "nav.tentacle2", "nav.tentacle3", "lightningorb", "cloud7", "nav.kite", "nav.kitestring", "spider3", "ash",
    "nav.stonenobook", "nav.butler", "nav.butlerblur", "nav.zeppelin1", "nav.zeppelin2", "nav.explosionmask",
    "nav.flash", "nav.iceshards", "nav.rocket", "rocketsmoke0", "lightray"
};

inline constexpr const char16_t* ambientEvents[] = {
    u"GateOpen", u"GateShut", u"FoyerWebBlast", u"FoyerWebDestroyed", u"CourtyardVarrokFreed",
    u"CellarPuzzleSolved", u"CellarBats", u"Round2", u"WillowVinesRemoved", u"BlacksmithPuzzleSolved",
    u"FountainAngelRestored", u"AngelVinesRemoved", u"CaveVarrokFreed", u"DiningFireLit", u"KegSmash1",
    u"ForestFogCleared", u"MysteryMeatDropped", u"KillSpiderlings", u"SpiderlingPuzzleSolved",
    u"PhoenixWandAcquired", u"AtlantisCandle1", u"AtlantisCandle2", u"OwlFlight",
    u"RocketLaunched", u"CaveWallOpen", u"GuardianDefeated", u"IceCrystalAvailable", u"IceCrystalAcquired",
    u"DeathOrbReleased", u"DeathOrbAcquired", u"DeathOrbDropped", u"MermaidShell1", u"MermaidShell2",
    u"MermaidShell3", u"BogStonesRaised", u"BogTentaclesShown", u"BogTentacleTipDropped", u"BogTentaclesRemoved",
    u"AirEssenceAcquired", u"TentaclePoisonUsed", u"KiteShown", u"KiteLightning", u"PurpleEggCreated",
    u"WhiteEggCreated", u"OrangeEggCreated", u"GreenEggCreated", u"BlackEggCreated", u"RedEggCreated",
    u"RevealSoulShard1", u"RevealSoulShard2", u"RevealSoulShard3", u"RevealSoulShard4"
};
