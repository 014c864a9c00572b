// The main game's village, forest, garden, cottage and mountain locations.
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/placements.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/imageinfo.h"

namespace {

constexpr std::uint32_t lampYellow = 0xFFFFD660;

void PlaceWolfCreek(SceneAmbientEffects& s)
{
    s.acornDrop.Setup();
    SceneAmbientEffects::Show(s.acornDrop, 15, s.mainEffects);
    PlaceFairyDust(s, 50, 0xFF3E545E,
                   {{510, 280, 0.5f, 300, 1.3f, lampYellow}, {915, 200, 0.9f, 600, 0.8f, 0xFF809BF4}}, 20);
    const BeamShape beams[] = {
        {9, 1, {275, -50, 0}, {350, -50, 0}, {225, 440, 0}, {360, 460, 0}, 0.1f, 0.6f, 0xFF7F9ADD},
        {9, 1, {380, -50, 0}, {460, -50, 0}, {440, 290, 0}, {560, 250, 0}, 0, 0.4f, 0xFF7F9ADD},
        {9, 1, {540, -50, 0}, {625, -50, 0}, {700, 460, 0}, {900, 370, 0}, 0.1f, 0.5f, 0xFF7F9ADD},
    };
    for (const BeamShape& beam : beams)
        PlaceBeam(s, beam, 20, s.mainEffects);
    PlaceLampGlow(s, 406, 280, 32, 0.65f, 1, 10, lampYellow, 15, s.mainEffects);
    PlaceLampGlow(s, 527, 195, 64, 0.65f, 2, 10, lampYellow, 15, s.mainEffects);
    PlaceSpider(s, {614, 67}, {0, 0, -1}, {0, 0, 3000}, 18, 0.3f, 0.85f, 8);
    for (const FireflyArea& flies : {FireflyArea{{0, 250, 300, 360}, 5000, 20000, 2},
                                     FireflyArea{{1100, 405, 175, 360}, 3000, 8000, 0.5f},
                                     FireflyArea{{650, 270, 220, 200}, 9000, 16000, 0.4f}})
        PlaceFireflies(s, flies, 10, s.backgroundEffects);
}

void PlaceCottageExterior(SceneAmbientEffects& s)
{
    s.sprayCloud.Setup();
    SceneAmbientEffects::Show(s.sprayCloud, 15, s.mainEffects);
    PlaceFireflies(s, {{330, 430, 200, 130}, 10000, 20000, 2}, 0, s.backgroundEffects);
    Vines& roots = *s.vines.Acquire();
    SetUpVines(roots, {830, 460, 150, 90}, 1, WideString(u"CellarRootsRemoved"),
               {{{846, 493, 0}, {814, 450, 0}, 10},
                {{896, 462, 0}, {870, 432, 0}, 10},
                {{951, 475, 0}, {1015, 452, 0}, 10},
                {{947, 539, 0}, {1025, 528, 0}, 10},
                {{880, 496, 0}, {800, 532, 0}, 10}});
    SceneAmbientEffects::Show(roots, 14, s.mainEffects);
    if (EventSet(u"CellarPuzzleSolved") && !EventSet(u"CellarBats")) {
        GetGameState()->SetEvent(WideString(u"CellarBats"), true);
        Bats& flight = *s.bats.elements[0];
        s.FlyBats(flight, {920, 515, 12000}, {1024, 200, 640}, {-6000, -9000, 0}, {0, 0, 5000}, 16, 1.2f, 0.2f, 50);
        flight.alpha = 0.85f;
        PlaySfx("sfx.bats", 0.2f);
    }
    PlaceGlowingEyes(s, {196, 445, 16000}, 0xFF6AD138, s.backgroundEffects);
    PlaceGlowingEyes(s, {1174, 108, 22000}, 0xFF38D192, s.backgroundEffects);
}

// On the visit rule's visits, or every visit of the second round, where they only hang.
bool SpiderlingsHang() { return VisitRuleHolds() || EventSet(u"Round2"); }

void PlaceCottageInterior(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 50, 0xFF493642,
                   {{340, 470, 0.6f, 500, 0.8f, 0xFFFCD98A}, {630, 370, 0.9f, 300, 0.8f, 0xFF76D3FE}}, 9);
    PlaceBeam(s, {16, 1, {272, 395, 0}, {355, 213, 0}, {422, 646, 0}, {747, 600, 0}, 0, 0.35f, {}}, 10,
              s.mainEffects);
    s.cottageEmbers.Setup();
    SceneAmbientEffects::Show(s.cottageEmbers, 4, s.mainEffects);
    s.cottageDoor.Setup();
    SceneAmbientEffects::Show(s.cottageDoor, 80, s.mainEffects);
    PlaceSpider(s, {706, 113}, {0, 1, 0}, {0, 1800, 3000}, 42, 0.3f, 0.8f, 8);
    if (!SpiderlingsHang())
        return;
    Spiderling* left = HangSpiderling(s, {345, -32, 0}, 2, 0.25f, 20);
    Spiderling* right = HangSpiderling(s, {960, -32, 0}, 2, 0.22f, 20);
    if (!EventSet(u"Round2")) {
        left->Start(340, 0, 2.4f, 0.2f);
        right->Start(180, 0, 1.8f, 0.2f);
    }
}

void PlaceCottageGarden(SceneAmbientEffects& s)
{
    s.phoenixRoseFire.Setup();
    SceneAmbientEffects::Show(s.phoenixRoseFire, 10, s.mainEffects);
    PlaceBeam(s, {64, 1, {285, 0, 0}, {1200, 0, 0}, {230, 420, 0}, {1050, 280, 0}, 0.1f, 0.3f, {}}, 0,
              s.mainEffects);
    PlaceFireflies(s, {{0, 420, 260, 300}, 6000, 10000, 1}, 0, s.backgroundEffects);
    PlaceFireflies(s, {{500, 400, 530, 100}, 10000, 16000, 2}, 0, s.backgroundEffects);
    PlaceGlowingEyes(s, {1234, 464, 12000}, 0xFFE25F31, s.backgroundEffects);
    PlaceGlowingEyes(s, {105, 462, 12000}, 0xFF99E231, s.backgroundEffects);
    PlaceFallingLeaves(s, {{1030, -5, 250, 5}, {5000, 7000}, {6, 7}, 0.75f, {-500, 800, -100}, 10, 0.35f}, 10,
                       s.mainEffects);
    Vines& roots = *s.vines.elements[0];
    SetUpVines(roots, {100, 230, 128, 234}, 0.5f, WideString(u"StatueRootsRemoved"),
               {{{144, 252, 0}, {78, 187, 0}, 10},
                {{140, 315, 0}, {230, 295, 0}, 10},
                {{154, 383, 0}, {97, 313, 0}, 10},
                {{124, 434, 0}, {60, 410, 0}, 10},
                {{179, 455, 0}, {247, 355, 0}, 13}});
    SceneAmbientEffects::Show(roots, 10, s.mainEffects);
}

void PlaceNothing(SceneAmbientEffects&) {}

constexpr LocationEntry entries[] = {
    {u"game/nav/wolfcreek", PlaceWolfCreek},
    {u"game/nav/cottageexterior", PlaceCottageExterior},
    {u"game/nav/cottageinterior", PlaceCottageInterior},
    {u"game/nav/cottagegarden", PlaceCottageGarden},
    {u"game/nav/cliff", PlaceNothing},
};

} // namespace

std::span<const LocationEntry> VillageForestMountainLocations() { return entries; }
