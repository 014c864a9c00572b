// The main game's village, forest, garden, cottage and mountain locations.
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/placements.h"
#include "Game/sceneambient/sceneambienteffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/imageinfo.h"

#include <optional>

namespace {

constexpr std::uint32_t lampYellow = 0xFFFFD660;

// Reached through the location table at the end of the file, like the other Place functions listed
// there. Single effects such as the acorn drop are members of s, set up first and then shown;
// pooled ones come from Acquire or from the Place helpers. The last arguments choose the depth and
// the manager, main or background.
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
    // The event name handed over here belongs to these roots alone. Each set of vines in the game
    // carries its own, and the triggers test some of the same names, so a renamed event has to
    // change in both places.
    Vines& roots = *s.vines.Acquire();
    SetUpVines(roots, {830, 460, 150, 90}, 1, WideString(u"CellarRootsRemoved"),
               {{{846, 493, 0}, {814, 450, 0}, 10},
                {{896, 462, 0}, {870, 432, 0}, 10},
                {{951, 475, 0}, {1015, 452, 0}, 10},
                {{947, 539, 0}, {1025, 528, 0}, 10},
                {{880, 496, 0}, {800, 532, 0}, 10}});
    SceneAmbientEffects::Show(roots, 14, s.mainEffects);
    // The bats fly out once, on the first arrival after the puzzle is solved. CellarBats is set
    // before the flight begins, so a later arrival fails the second test and finds the cellar
    // quiet.
    if (EventSet(u"CellarPuzzleSolved") && !EventSet(u"CellarBats")) {
        GetGameState()->SetEvent(WideString(u"CellarBats"), true);
        Bats& flight = *s.bats.elements[0];
        s.FlyBats(flight, {920, 515, 12000}, {1024, 200, 640}, {-6000, -9000, 0}, {0, 0, 5000}, 16, 1.2f, 0.2f, 50);
        // Set after FlyBats, in the same order as for the undercroft bats.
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
    // Both pointers are needed after the hanging, because whether the spiderlings also move is
    // decided below.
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
    // Takes slot 0 directly, whereas the cottage exterior and the willow ask the pool through
    // Acquire. The angel vines trigger uses the same slot in the town square.
    Vines& roots = *s.vines.elements[0];
    SetUpVines(roots, {100, 230, 128, 234}, 0.5f, WideString(u"StatueRootsRemoved"),
               {{{144, 252, 0}, {78, 187, 0}, 10},
                {{140, 315, 0}, {230, 295, 0}, 10},
                {{154, 383, 0}, {97, 313, 0}, 10},
                {{124, 434, 0}, {60, 410, 0}, 10},
                {{179, 455, 0}, {247, 355, 0}, 13}});
    SceneAmbientEffects::Show(roots, 10, s.mainEffects);
}

// A tree (or branch) image cut into a grid of columns x rows, its anchor placed at the
// position; swayed by the wind when given a sway, else it follows the tree it hangs on.
struct TreeShape {
    const char* image;
    // In the aggregate initialisers an empty {} leaves this unset, which sends SetUpTree to
    // SetupWhole; a rectangle cuts a piece out of a shared image.
    std::optional<FRect> source; // the whole image without one
    std::int32_t columns;
    std::int32_t rows;
    Vector2 anchor;
    Vector2 position;
    Vector2 scale;
};

// Takes a tree from the pool and returns it neither swaying nor shown. The caller must still
// either give it a sway and show it, or attach it to another tree.
TreeAnimation& SetUpTree(SceneAmbientEffects& s, const TreeShape& shape)
{
    TreeAnimation& tree = *s.treeAnimations.Acquire();
    if (shape.source)
        tree.Setup(shape.image, *shape.source, shape.columns, shape.rows);
    else
        tree.SetupWhole(shape.image, shape.columns, shape.rows);
    tree.SetAnchor(shape.anchor.x, shape.anchor.y);
    tree.SetPosition(shape.position.x, shape.position.y);
    tree.SetScale(shape.scale.x, shape.scale.y);
    return tree;
}

// For a piece that hangs on a tree. Its callers leave the position at {0, 0}, give the place as an
// offset in AttachChild, and pass only the parent to Show. The stiffness is given in degrees and
// converted here.
TreeAnimation& SetUpBranch(SceneAmbientEffects& s, const TreeShape& shape, float damping, float stiffnessDegrees)
{
    TreeAnimation& branch = SetUpTree(s, shape);
    branch.SetChildSway(damping, DegToRad(stiffnessDegrees));
    return branch;
}

void PlaceHayfield(SceneAmbientEffects& s)
{
    const auto screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    TreeAnimation& branch = SetUpBranch(s, {"nav.tree2", {}, 4, 4, {1, 0.5f}, {0, 0}, {1, 1}}, 5, 2);
    // The anchor is on the image's right edge and the position is the screen width, so the tree
    // stays against the right side on a wider screen. On a 1280-pixel screen that is x 1280, on a
    // 1366-pixel one 1366.
    TreeAnimation& tree = SetUpTree(s, {"nav.tree1", {}, 5, 3, {1, 0.5f}, {screenWidth, 128}, {1, 1.14f}});
    // The branch must be set up before this, since the tree is given a pointer to it. The offset
    // puts it 616 to the left of the tree and 68 above.
    tree.AttachChild(&branch, -616, -68, 10);
    tree.SetSway(DegToRad(5), 0.5f, DegToRad(3));
    SceneAmbientEffects::Show(tree, 50, s.mainEffects);
    // Each image is used twice, and the copy further left has the smaller depth. With the anchor
    // at the bottom left, x and y give the foot of the tuft, 768 for the front pair.
    const struct {
        const char* image;
        FRect source;
        float x;
        float y;
        float depth;
    } hay[] = {
        {"nav.hay1", {0, 0, 420, 290}, 0, 768, 5},
        {"nav.hay1", {0, 0, 420, 290}, -80, 768, 4},
        {"nav.hay2", {0, 0, 350, 217}, 268, 726, 2},
        {"nav.hay2", {0, 0, 350, 217}, 182, 726, 1},
    };
    for (const auto& tuft : hay) {
        TreeAnimation& grass = SetUpTree(s, {tuft.image, tuft.source, 3, 3, {0, 1}, {tuft.x, tuft.y}, {1, 1}});
        grass.SetSway(DegToRad(5), 0.05f, DegToRad(4));
        // Used for the hay alone; the tree and its branch keep the bend that Setup gives them.
        grass.SetBendByHeight();
        SceneAmbientEffects::Show(grass, tuft.depth, s.backgroundEffects);
    }
    PlaceFireflies(s, {{1020, 370, 200, 220}, 6000, 14000, 1}, 0, s.backgroundEffects);
    PlaceFireflies(s, {{770, 310, 430, 60}, 14000, 24000, 3}, 0, s.backgroundEffects);
    PlaceFallingLeaves(s, {{630, 0, 650, 80}, {1600, 2200}, {5, 6}, 0.2f, {-400, 300, 600}, 30, 1}, 10, s.mainEffects);
    PlaceFallingLeaves(s, {{1220, 45, 25, 220}, {7000, 10000}, {3, 5}, 0.75f, {-500, 100, 0}, 30, 1}, -1,
                       s.mainEffects);
    PlaceFallingLeaves(s, {{1045, 240, 5, 100}, {12000, 16000}, {3, 5}, 2.5f, {-500, 0, 0}, 30, 1}, -1,
                       s.mainEffects);
    const struct {
        float x;
        float y;
        // Each crow has a variant of its own, from 0 to 4.
        std::int32_t variant;
    } crows[] = {{864, 448, 2}, {964, 393, 3}, {805, 485, 0}, {916, 487, 1}, {823, 537, 4}};
    for (const auto& perch : crows) {
        Crow& crow = *s.crows.Acquire();
        crow.Setup(perch.x, perch.y, perch.variant);
        SceneAmbientEffects::Show(crow, 3, s.mainEffects);
    }
    if (SpiderlingsHang()) {
        Spiderling* spiderling = HangSpiderling(s, {1080, 36, 0}, 2, 0.25f, 0, 0.7f, 0);
        // In the second round the spiderling hangs still, as this call is what sets it going.
        if (!EventSet(u"Round2"))
            spiderling->Start(245, 0, 2.2f, 3);
    }
}

// Serves both the main game's canopy and the bonus one, so a change here shows in both. The red
// eyes are not placed here: WatchCanopyEyes adds them, and only at the main game's path.
void PlaceCanopy(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 50, 0xFF293844,
                   {{840, 170, 0.75f, 400, 0.8f, 0xFF6FC1E5},
                    {465, 260, 0.6f, 300, 1, 0xFFFFD75C},
                    {265, 250, 0.4f, 500, 1, 0xFFFFD75C}},
                   50);
    PlaceBeam(s, {21, 1, {1080, 80, 0}, {850, -30, 0}, {580, 440, 0}, {375, 190, 0}, 0.2f, 0.5f, 0xFF51D9FB}, 50,
              s.mainEffects);
    for (const FireflyArea& flies : {FireflyArea{{1080, 408, 200, 360}, 2000, 14000, 1},
                                     FireflyArea{{670, 340, 180, 90}, 12000, 18000, 1},
                                     FireflyArea{{10, 480, 220, 270}, 6000, 12000, 1}})
        PlaceFireflies(s, flies, 0, s.backgroundEffects);
    PlaceLampGlow(s, 464, 258, 24, 0.6f, 1, 8, 0xFFF0E2B9, 20, s.mainEffects);
    PlaceLampGlow(s, 265, 248, 32, 0.6f, 1.5f, 8, 0xFFF0E2B9, 20, s.mainEffects);
}

void PlaceWillow(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 20, 0xFF464257, {{500, 100, 0.75f, 800, 0.7f, 0xFFC0B2F6}}, 100);
    PlaceFireflies(s, {{0, 308, 1010, 80}, 14000, 20000, 1.5f}, -1, s.backgroundEffects);
    PlaceFireflies(s, {{1090, 380, 185, 100}, 8000, 12000, 0.5f}, -1, s.backgroundEffects);
    PlaceFireflies(s, {{0, 650, 1280, 110}, 5000, 12000, 2}, 0, s.backgroundEffects);
    // Tests the visit rule alone, so the second round by itself hangs no spiderling here. The
    // returned pointer is used at once and not kept.
    if (VisitRuleHolds())
        HangSpiderling(s, {1015, -16, 0}, 2, 0.15f, 0)->Start(200, -16, 3.5f, 2);
    PlaceFallingLeaves(s, {{1280, 0, 5, 200}, {10000, 16000}, {5, 7}, 2, {-1400, 600, -800}, 20, 0.2f}, -100,
                       s.backgroundEffects);
    Vines& vines = *s.vines.Acquire();
    SetUpVines(vines, {320, 520, 500, 160}, 2, WideString(u"WillowVinesRemoved"),
               {{{754, 571, 0}, {884, 546, 0}, 14},
                {{695, 560, 0}, {705, 495, 0}, 12},
                {{343, 597, 0}, {273, 480, 0}, 14},
                {{462, 565, 0}, {340, 515, 0}, 14},
                {{522, 646, 0}, {638, 555, 0}, 20}});
    SceneAmbientEffects::Show(vines, 14, s.mainEffects);
    // Skipped once the vines are gone. WatchWillowBeams takes an inactive curtain to mean that the
    // beams need no fade-in, so setting it up regardless would make them fade in again on each
    // visit.
    if (!EventSet(u"WillowVinesRemoved")) {
        // Must stay slot 1, because WatchWillowBeams looks for the curtain there.
        Distortion& curtain = *s.distortions.elements[1];
        curtain.Setup(FindTexture("nav.vines2"), {0, 0, 1024, 256}, 1, 4, 8);
        curtain.SetPosition(165, 448, 0);
        curtain.SetSpeed(0.1f);
        curtain.SetSpeedFactor(1.9f);
        SceneAmbientEffects::Show(curtain, 10, s.mainEffects);
    }
    // The two halves differ in the flag given to Setup and lie on either side of depth 0, at 1 and
    // -1.
    s.willowTears[0].Setup(true);
    SceneAmbientEffects::Show(s.willowTears[0], 1, s.mainEffects);
    s.willowTears[1].Setup(false);
    SceneAmbientEffects::Show(s.willowTears[1], -1, s.mainEffects);
    const Vector3 shard{570, 550, 20000};
    // There is one soulShard member for all locations, so each location that uses it sets it up
    // anew with its own place and pair of event names. The town square does the same with the
    // second pair.
    s.soulShard.Setup(&shard, 0.2f, WideString(u"RevealSoulShard1"), WideString(u"AcquireSoulShard1"));
    SceneAmbientEffects::Show(s.soulShard, 10, s.mainEffects);
}

void PlaceForge(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 30, 0xFF2B2936,
                   {{640, 400, 0.6f, 700, 0.8f, 0xFFD15239}, {380, 220, 0.96f, 400, 0.5f, 0xFFF4D56F}}, 5);
    PlaceBeam(s, {11, 1, {1107, 200, 0}, {1070, 167, 0}, {1180, 140, 0}, {1116, 70, 0}, 0, 0.5f, 0xFFFD7228}, 0,
              s.backgroundEffects);
    PlaceFireflies(s, {{825, 545, 450, 200}, 8000, 12000, 1.5f}, -1, s.backgroundEffects);
    PlaceGlowingEyes(s, {856, 136, 10000}, 0xFFD91A1A, s.backgroundEffects);
    PlaceGlowingEyes(s, {844, 130, 16000}, 0xFFD91A1A, s.backgroundEffects);
    // Two streams fall from the same strip above the screen, 420 wide, but drift differently: the
    // first moves sideways by 600, the second by only 50.
    PlaceFallingLeaves(s, {{0, -5, 420, 5}, {800, 1500}, {6, 8}, 0.18f, {600, 500, 500}, 25, 0.5f}, 15,
                       s.mainEffects);
    PlaceFallingLeaves(s, {{0, -5, 420, 5}, {1000, 1500}, {5, 6}, 0.22f, {50, 50, 1000}, 20, 0.5f}, 15,
                       s.mainEffects);
    s.forgeSmoke.Setup();
    SceneAmbientEffects::Show(s.forgeSmoke, 4, s.backgroundEffects);
    s.honeyDrip.Setup();
    SceneAmbientEffects::Show(s.honeyDrip, 4, s.backgroundEffects);
    // The same pattern as in the cottage: hung under either condition, set going only outside the
    // second round.
    if (SpiderlingsHang()) {
        Spiderling* spiderling = HangSpiderling(s, {200, -32, 0}, 2, 0.25f, 20);
        if (!EventSet(u"Round2"))
            spiderling->Start(185, 0, 3, 2.25f);
    }
}

void PlaceTownGate(SceneAmbientEffects& s)
{
    PlaceFairyDust(s, 50, 0xFF2E2B38,
                   {{300, 420, 0.7f, 800, 0.6f, 0xFFFAE39E}, {980, 260, 0.7f, 800, 0.6f, 0xFFFAE39E}}, 30);
    PlaceLampGlow(s, 260, 260, 32, 0.55f, 1.2f, 8, lampYellow, 0, s.mainEffects);
    PlaceLampGlow(s, 1020, 260, 32, 0.55f, 1.2f, 8, lampYellow, 0, s.mainEffects);
    // A table because depths differ between swarms; those at 22 lie above those at 0. Unlike the
    // fireflies of the other locations, all of these go to the main manager.
    const struct {
        FireflyArea flies;
        float depth;
    } swarms[] = {
        {{{0, 660, 210, 108}, 6000, 9000, 1}, 22},      {{{70, 315, 125, 335}, 11000, 16000, 2}, 0},
        {{{1000, 678, 280, 90}, 4000, 6000, 1}, 22},    {{{1030, 530, 250, 50}, 8000, 9000, 1}, 14},
        {{{1040, 230, 100, 240}, 12000, 16000, 2}, 0},
    };
    for (const auto& swarm : swarms)
        PlaceFireflies(s, swarm.flies, swarm.depth, s.mainEffects);
    // How far the branches move right on a wider screen. The tree below stands at 1286, which is 6
    // past a 1280-pixel screen, so there the result is 0; at 1366 pixels it is 86. The tree itself
    // keeps its fixed place.
    const float rightEdge = static_cast<float>(GameProcess::GetScreenWidth()) + 6 - 1286;
    // The anchor fraction comes from whole pixels: 0.64453125 of the 512-pixel height is 330. The
    // two branches use neighbouring halves of one image, 256 pixels apart, and share the same
    // anchor.
    TreeAnimation& upper =
        SetUpBranch(s, {"nav.foliage2", FRect{0, 0, 256, 512}, 3, 3, {1, 0.64453125f}, {0, 0}, {1, 1}}, 3, 2);
    TreeAnimation& lower =
        SetUpBranch(s, {"nav.foliage2", FRect{256, 0, 256, 512}, 3, 3, {1, 0.64453125f}, {0, 0}, {1, 1}}, 3, 2);
    TreeAnimation& right = SetUpTree(s, {"nav.foliage2", FRect{0, 512, 512, 512}, 3, 3, {1, 1}, {1286, 643}, {1, 1}});
    right.SetSway(DegToRad(10), 1, DegToRad(1.5f));
    right.AttachChild(&upper, rightEdge, -284, 3);
    right.AttachChild(&lower, rightEdge, -155, 6);
    // Shows the tree only; the two branches reach the screen as its children. The left tree and
    // its twig below work the same way.
    SceneAmbientEffects::Show(right, 10, s.mainEffects);
    TreeAnimation& twig = SetUpBranch(
        s, {"nav.foliage1", FRect{256, 0, 256, 512}, 2, 2, {0.328125f, 0.13671875f}, {0, 0}, {1, 1}}, 3, 3);
    // Anchored at pixel 70 of 256 across and 430 of 512 down, which is put at {66, 659}.
    TreeAnimation& left =
        SetUpTree(s, {"nav.foliage1", FRect{0, 0, 256, 512}, 5, 5, {0.2734375f, 0.83984375f}, {66, 659}, {1, 1}});
    left.SetSway(DegToRad(10), 1, DegToRad(2));
    left.AttachChild(&twig, 14, -360, 6);
    SceneAmbientEffects::Show(left, 20, s.mainEffects);
    PlaceFallingLeaves(s, {{0, -5, 420, 5}, {3000, 6000}, {8, 10}, 0.75f, {400, 600, -400}, 25, 0.5f}, 60,
                       s.mainEffects);
}

// A hanging image that swings, with its lamps.
Chandelier& HangChandelier(SceneAmbientEffects& s, const char* image, float pivotX, float pivotY, float x, float y,
                           float length, float maxSwingSpeed)
{
    Chandelier& chandelier = *s.chandeliers.Acquire();
    chandelier.Setup(FindTexture(image), pivotX, pivotY, x, y, length, maxSwingSpeed);
    return chandelier;
}

void PlaceTownSquare(SceneAmbientEffects& s)
{
    Chandelier& lantern = HangChandelier(s, "nav.lantern1", 32, 128, 598, 360, 128, DegToRad(3));
    // The colour's top bit is set, so as a signed number it is negative; the cast keeps the same
    // 32 bits, which is what matters for a colour.
    lantern.AddLamp(34, 39, 1, 0.65f, 4, static_cast<std::int32_t>(lampYellow));
    lantern.gravity = 300;
    SceneAmbientEffects::Show(lantern, 0, s.backgroundEffects);
    Chandelier& second = HangChandelier(s, "nav.lantern2", 32, 128, 918, 315, 128, DegToRad(3));
    second.AddLamp(32, 73, 1.4f, 0.65f, 4, static_cast<std::int32_t>(lampYellow));
    SceneAmbientEffects::Show(second, 0, s.backgroundEffects);
    // Uses the chandelier only for its swing: no lamp or candle is added.
    Chandelier& sign = HangChandelier(s, "nav.sign", 63, 256, 1118, 304, 256, DegToRad(1.5f));
    SceneAmbientEffects::Show(sign, 1, s.backgroundEffects);
    FallingLeaves* leaves = PlaceFallingLeaves(
        s, {{760, 280, 135, 25}, {10000, 10000}, {9, 10}, 0.2f, {-800, 350, -800}, 5, 0.5f}, 10, s.mainEffects);
    ImageInfo leafImage;
    leafImage.Set(FindTexture("leaves2"), 0, 0, 42, 64, 3, 3, 1);
    // Swaps the usual leaf picture for one cut into three columns and three rows of 42 by 64
    // pixels. It needs the pointer that PlaceFallingLeaves returns, since the effect is already
    // shown by then.
    leaves->SetImage(&leafImage);
    const Vector3 shard{264, 246, 20000};
    s.soulShard.Setup(&shard, 0.2f, WideString(u"RevealSoulShard2"), WideString(u"AcquireSoulShard2"));
    SceneAmbientEffects::Show(s.soulShard, 10, s.mainEffects);
    if (VisitRuleHolds())
        HangSpiderling(s, {1115, 345, 0}, 4, 0.18f, 0, 0.8f, 0)
            ->Start(155, 0, 4, globalRng.RandomFloat(0.5f, 2.5f));
}

void PlaceTavern(SceneAmbientEffects& s)
{
    PlaceBeam(s, {11, 1, {-128, 480, 0}, {-64, 170, 0}, {48, 800, 0}, {390, 768, 0}, 0, 0.5f, 0xFF808BCC}, 0,
              s.backgroundEffects);
    // The swing limit is written directly as 0.01 here, about 0.57 degrees, much less than the 3
    // degrees of the lanterns.
    Chandelier& chandelier = HangChandelier(s, "nav.chandelier", 256, 128, 697, -128, 256, 0.01f);
    chandelier.shear = true;
    // The candles sit at unequal offsets and sizes: two at the same height to the left and right,
    // the middle one 11 higher and slightly larger.
    chandelier.AddCandle(-108, -49, 0.95f);
    chandelier.AddCandle(4, -60, 1.05f);
    chandelier.AddCandle(109, -49, 1);
    SceneAmbientEffects::Show(chandelier, 20, s.mainEffects);
    s.chimneyBats.SetSource({550, 448, 60, 105}, 0xFF424242, 0xFF000000);
    // MakeBatFlight turns the start, the end and two directions into a camera and four path
    // points, which SetPath then takes one by one. The pooled bats go through FlyBats instead.
    const BatFlight flight = MakeBatFlight({575, 450, 8000}, {300, 100, 640}, {-2000, 4000, 0}, {0, -5000, 10000});
    s.chimneyBats.SetPath(flight.camera, flight.points[0], flight.points[1], flight.points[2], flight.points[3], 1, 0,
                          0);
    SceneAmbientEffects::Show(s.chimneyBats, 100, s.mainEffects);
    s.animalHeads.Setup();
    SceneAmbientEffects::Show(s.animalHeads, 10, s.mainEffects);
}

void PlaceWestStreet(SceneAmbientEffects& s)
{
    s.snowWestStreet.Setup();
    SceneAmbientEffects::Show(s.snowWestStreet, 51, s.backgroundEffects);
    s.keyDrop.Setup();
    SceneAmbientEffects::Show(s.keyDrop, 50, s.mainEffects);
}

void PlaceToyMaker(SceneAmbientEffects& s)
{
    // Without the visit rule the shop gets no ambient effects at all. With it, three spiderlings
    // hang side by side, each with a different drop and timing.
    if (!VisitRuleHolds())
        return;
    HangSpiderling(s, {118, -32, 0}, 2, 0.12f, 0)->Start(155, 0, 4, 1.4f);
    HangSpiderling(s, {150, -32, 0}, 2, 0.12f, 0)->Start(90, 0, 2, 1.6f);
    HangSpiderling(s, {184, -32, 0}, 2, 0.12f, 0)->Start(110, 0, 3, 2);
}

// Sets the storm up by the current location's path, so locationPath must already name the new
// location when a Place function runs. The caller picks the manager: the main one at the cold
// pass, the background one in the cave.
void PlaceSnowStorm(SceneAmbientEffects& s, float depth, EffectManager& manager)
{
    SnowStorm& storm = *s.snowStorms.Acquire();
    storm.Setup(s.locationPath.data);
    SceneAmbientEffects::Show(storm, depth, manager);
}

void PlaceColdPass(SceneAmbientEffects& s)
{
    PlaceSnowStorm(s, 20, s.mainEffects);
    s.snowColdPass.Setup();
    SceneAmbientEffects::Show(s.snowColdPass, 10, s.mainEffects);
}

void PlaceCaveEntrance(SceneAmbientEffects& s)
{
    s.snowCaveEntrance.Setup();
    SceneAmbientEffects::Show(s.snowCaveEntrance, 10, s.mainEffects);
}

// The blinking eyes are missing from this list because WatchCaveEyeBlinks adds them, depending on
// whether the Varrok is free.
void PlaceCave(SceneAmbientEffects& s)
{
    PlaceSnowStorm(s, 0, s.backgroundEffects);
    PlaceBeam(s, {21, 2, {240, 105, 0}, {440, 110, 0}, {225, 710, 0}, {960, 590, 0}, 0.1f, 0.8f, 0xFF5EC4D9}, 0,
              s.backgroundEffects);
    s.caveExplosion.Setup();
    SceneAmbientEffects::Show(s.caveExplosion, 20, s.mainEffects);
}

// Gives the cliff an entry in the table that places no effects.
void PlaceNothing(SceneAmbientEffects&) {}

} // namespace

std::span<const LocationEntry> VillageForestMountainLocations()
{
    // Static, because the returned span only points at the entries and would dangle if they were
    // local to the call. A new location needs both its Place function above and a line here.
    static constexpr LocationEntry entries[] = {
        {u"game/nav/wolfcreek", PlaceWolfCreek},
        {u"game/nav/cottageexterior", PlaceCottageExterior},
        {u"game/nav/cottageinterior", PlaceCottageInterior},
        {u"game/nav/cottagegarden", PlaceCottageGarden},
        {u"game/nav/hayfield", PlaceHayfield},
        {u"game/nav/canopy", PlaceCanopy},
        {u"bonus/nav/canopy", PlaceCanopy},
        {u"game/nav/willow", PlaceWillow},
        {u"game/nav/forge", PlaceForge},
        {u"game/nav/towngate", PlaceTownGate},
        {u"game/nav/townsquare", PlaceTownSquare},
        {u"game/nav/tavern", PlaceTavern},
        {u"game/nav/weststreet", PlaceWestStreet},
        {u"game/nav/toymaker", PlaceToyMaker},
        {u"game/nav/coldpass", PlaceColdPass},
        {u"game/nav/caveentrance", PlaceCaveEntrance},
        {u"game/nav/cave", PlaceCave},
        {u"game/nav/cliff", PlaceNothing},
    };
    return entries;
}
