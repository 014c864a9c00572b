/*
 * Plays the matching puzzle through the puzzle harness on its two boards, the keys and the thread.
 * SetUp loads the keys' room with its art, and a test adds a mask sheet before entering, because
 * clicks are tested against the alpha of that sheet. From there the tests click at the centres of
 * objects, let time pass and read the board's state, selection and objects. The usual path runs
 * from dealing, through matching the pairs, to taking the one wanted object, after which the board
 * closes. The last two tests follow such clicks with a draw course that is checked at the end.
 */
#include "Game/puzzles/matchingpuzzle.h"

#include "Strevan/Resources/surface.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The pick-up lies on the wanted object's frame once the puzzle moves the origin there.
constexpr const char* keysInteractions =
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"0\"/>"
    "<interaction name=\"TakeKey\" type=\"click\" level=\"1\"><zone x=\"0\" y=\"0\" width=\"64\" height=\"128\"/>"
    "</interaction>";
// The zone is one thread frame in size, 128 x 112, and starts at 0, 0 for the same reason as that
// of the keys.
constexpr const char* threadInteractions =
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"0\"/>"
    "<interaction name=\"TakeThread\" type=\"click\" level=\"1\"><zone x=\"0\" y=\"0\" width=\"128\" "
    "height=\"112\"/></interaction>";

// The keys' board in the room with its art and sounds; the mask sheet is each test's.
class MatchingPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.items", 512, 384);
        AddTexture("puzzle.shadows", 640, 560);
        AddTexture("puzzle.nails", 768, 768);
        AddTexture("star6", 32, 32);
        for (const char* name : {"sfx.select", "sfx.match", "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        LoadPuzzle(u"puzzle_keys", "Game/Puzzle/Keys", keysInteractions);
    }

    // A picture of the mask sheet whose alpha at (x, y) of a frame of that size is given.
    void AddMaskSheet(int width, int height, int frameWidth, int frameHeight,
                      const std::function<bool(int, int)>& solidInFrame)
    {
        // The sheet is handed to the loader below and is not deleted here.
        auto* sheet = new Surface(width, height, PixelFormat::A8R8G8B8(), "puzzle.mask.items");
        std::uint8_t* pixels = sheet->Lock();
        // The remainder folds a sheet pixel onto its place within a frame: with frames 64 wide, x
        // 140 becomes 12, the first solid column of a key. Rows are stepped by the pitch, which
        // may be larger than the width times four, and offset 3 is the alpha byte of the pixel.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y * sheet->GetPitch() + x * 4 + 3] = solidInFrame(x % frameWidth, y % frameHeight) ? 255 : 0;
        sheet->Unlock();
        SceneFixture::host.loader.AddResource(sheet);
    }
    // The keys' frames, solid in a 40 x 40 square about their centre.
    void AddKeyMasks()
    {
        // The sheet holds 8 x 3 frames of 64 x 128, and the square lies about (32, 64), the point
        // that CentreOf aims at.
        AddMaskSheet(512, 384, 64, 128, [](int x, int y) { return x >= 12 && x < 52 && y >= 44 && y < 84; });
    }

    MatchingPuzzle& Board() { return *Puzzle<MatchingPuzzle>(); }
    MatchingPuzzleItem& Item(int i) { return Board().items[i]; }

    // Enters and waits for state 1, in which objects take clicks. The mask sheet has to be added
    // before this call if any object is to be hit.
    void Playing()
    {
        EnterPuzzle();
        Wait(0.1f);
        ASSERT_EQ(Board().state, 1);
    }
    std::pair<int, int> CentreOf(int i)
    {
        // The corner is the top left of the frame, so half the frame size leads to its centre. The
        // result is rounded because clicks take whole pixels.
        const Vector2 corner = Board().FrameCorner(i);
        return {static_cast<int>(std::lround(corner.x + static_cast<float>(Item(i).sprite.image.frameWidth) / 2)),
                static_cast<int>(std::lround(corner.y + static_cast<float>(Item(i).sprite.image.frameHeight) / 2))};
    }
    void ClickObject(int i)
    {
        const auto [x, y] = CentreOf(i);
        Click(x, y);
    }
    // The objects of each kind still on the board, in pool order.
    std::map<int, std::vector<int>> ByKind()
    {
        std::map<int, std::vector<int>> kinds;
        // Objects that are vanishing or gone are left out, so a matched kind drops out of the map.
        for (int i = 0; i < MatchingPuzzle::objectCount; ++i)
            if (Item(i).state == MatchingPuzzleItem::present)
                kinds[Item(i).kind].push_back(i);
        return kinds;
    }
    // Finds the object by its flag, not by its kind, and gives -1 if none carries it.
    int Wanted()
    {
        for (int i = 0; i < MatchingPuzzle::objectCount; ++i)
            if (Item(i).wanted)
                return i;
        return -1;
    }
    std::vector<int> Kinds()
    {
        std::vector<int> kinds;
        for (int i = 0; i < Board().items.count; ++i)
            kinds.push_back(Item(i).kind);
        return kinds;
    }
};

TEST_F(MatchingPuzzleTest, TheKeysBoardDealsTwelvePairsAndTheWantedKeyTheSameForOneSeed)
{
    AddKeyMasks();
    EnterPuzzle();
    ASSERT_EQ(Board().items.count, MatchingPuzzle::objectCount);
    EXPECT_EQ(Board().wantedKind, 11);
    EXPECT_EQ(Text(Board().wantedItem), u"inv_towerkey");
    std::map<int, int> counts;
    for (const int kind : Kinds())
        ++counts[kind];
    // Twelve paired kinds and the wanted one: 12 x 2 + 1 fills the 25 places.
    EXPECT_EQ(counts.size(), 13u);
    EXPECT_EQ(counts[11], 1);
    for (const auto& [kind, count] : counts) {
        EXPECT_TRUE(kind >= 0 && kind <= 22) << kind;
        EXPECT_TRUE(kind != 3 && kind != 4 && kind != 7 && kind != 22) << "never used: " << kind;
        if (kind != 11) {
            EXPECT_EQ(count, 2) << "kind " << kind;
        }
    }
    EXPECT_FLOAT_EQ(Item(0).x, 413);
    EXPECT_FLOAT_EQ(Item(24).y, 493);
    // Here the nails show and the shadows do not; on the thread board it is the other way round.
    EXPECT_FLOAT_EQ(Board().nails.GetAlpha(0), 1);
    EXPECT_FALSE(Item(0).shadow.IsVisible());
    const std::vector<int> first = Kinds();
    std::vector<bool> mirrored;
    for (int i = 0; i < MatchingPuzzle::objectCount; ++i)
        mirrored.push_back(Item(i).sprite.flipX);
    // Both ways of facing must occur, or comparing the flips after the second deal would prove
    // little.
    EXPECT_NE(std::count(mirrored.begin(), mirrored.end(), true), 0);
    EXPECT_NE(std::count(mirrored.begin(), mirrored.end(), false), 0);

    host.SceneExit();
    // The deal is made on entry and draws on the shared generator, so the seed is set again
    // between leaving and entering.
    globalRng.Seed(rngSeed);
    EnterPuzzle();
    EXPECT_EQ(Kinds(), first);
    for (int i = 0; i < MatchingPuzzle::objectCount; ++i)
        EXPECT_EQ(Item(i).sprite.flipX, mirrored[static_cast<std::size_t>(i)]) << "object " << i;
}

TEST_F(MatchingPuzzleTest, ClickingEveryPairLeavesTheWantedKeyToTakeThenClosesSolved)
{
    AddKeyMasks();
    Playing();
    // The map is built once before the first click, so objects vanishing during the loop do not
    // disturb it. The wanted kind is passed over because it has no partner.
    for (const auto& [kind, objects] : ByKind()) {
        if (kind == 11)
            continue;
        ASSERT_EQ(objects.size(), 2u);
        ClickObject(objects[0]);
        ClickObject(objects[1]);
        EXPECT_EQ(Item(objects[1]).state, MatchingPuzzleItem::vanishing) << "kind " << kind;
        ClickObject(objects[0]);
        EXPECT_EQ(Board().selected, -1) << "a matched object takes no click, kind " << kind;
    }
    EXPECT_EQ(Started("sfx.match"), MatchingPuzzle::pairCount);
    // The solve is noticed in the updates after the last match, not in the click itself.
    Wait(2 * frameSeconds);
    ASSERT_TRUE(Interaction(u"puzzle_keys", u"Puzzle").done);
    EXPECT_TRUE(Board().WasSolvedByPlay());
    // In state 3 the pairs are gone and the board waits for the wanted key to be taken.
    EXPECT_EQ(Board().state, 3);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    const int wanted = Wanted();
    const Vector2 corner = Board().FrameCorner(wanted);
    for (const char16_t* name : {u"Puzzle", u"TakeKey"}) {
        // With both origins on the frame's corner, the zone of TakeKey, given from 0, 0 to 64 x
        // 128, covers exactly the wanted key.
        EXPECT_FLOAT_EQ(Interaction(u"puzzle_keys", name).origin[0], corner.x);
        EXPECT_FLOAT_EQ(Interaction(u"puzzle_keys", name).origin[1], corner.y);
    }
    Wait(0.4f);
    EXPECT_FLOAT_EQ(Item(wanted).sprite.GetAlpha(0), 1);

    const auto [x, y] = CentreOf(wanted);
    Click(x, y);
    ASSERT_TRUE(Interaction(u"puzzle_keys", u"TakeKey").done);
    Wait(2 * frameSeconds);
    EXPECT_EQ(Board().state, 4);
    EXPECT_TRUE(Board().IsBusy());
    // The close is pinned between two waits: after 1.45 seconds the key has faded but the state is
    // still 4, and 0.1 seconds later the board is solved.
    Wait(1.45f);
    EXPECT_EQ(Board().state, 4);
    EXPECT_FLOAT_EQ(Item(wanted).sprite.GetAlpha(0), 0);
    Wait(0.1f);
    EXPECT_TRUE(Board().IsSolved());
}

TEST_F(MatchingPuzzleTest, SelectionDeselectsSilentlyMovesToAnotherKindAndNeverMatchesTheWantedKey)
{
    AddKeyMasks();
    Playing();
    const std::map<int, std::vector<int>> kinds = ByKind();
    // The map is sorted by kind, so these are the two lowest kinds. Neither can be the wanted 11:
    // of the twelve paired kinds at most ten, 12 to 21, lie above it, which leaves at least two
    // below.
    const int a = kinds.begin()->second[0];
    const int b = std::next(kinds.begin())->second[0];
    const int wanted = Wanted();

    ClickObject(a);
    EXPECT_EQ(Board().selected, a);
    EXPECT_FLOAT_EQ(Item(a).sprite.GetAlpha(1), 0.8f);
    EXPECT_FLOAT_EQ(Board().glowEmitter.GetGroupAlpha(0), 2 * frameSeconds / 0.3f) << "the glow rises over the press and the release";
    // Counted before the second click, so that any sound made by deselecting would show as a
    // difference.
    const int selects = Started("sfx.select");
    ClickObject(a);
    EXPECT_EQ(Board().selected, -1);
    EXPECT_EQ(Started("sfx.select"), selects) << "no sound to deselect";
    EXPECT_FLOAT_EQ(Board().glowEmitter.GetGroupAlpha(0), 0);

    ClickObject(a);
    ClickObject(b);
    EXPECT_EQ(Board().selected, b);
    EXPECT_EQ(Item(a).state, MatchingPuzzleItem::present);
    // The wanted key can be selected like any other, but the click matches nothing and both keys
    // stay.
    ClickObject(wanted);
    EXPECT_EQ(Board().selected, wanted);
    EXPECT_EQ(Item(wanted).state, MatchingPuzzleItem::present);
    EXPECT_EQ(Started("sfx.match"), 0);
}

TEST_F(MatchingPuzzleTest, WhereMasksOverlapTheEarlierObjectTakesTheClick)
{
    // With every pixel solid the whole frame takes clicks, so neighbouring objects really do
    // overlap.
    AddMaskSheet(512, 384, 64, 128, [](int, int) { return true; });
    Playing();
    // Objects 0 at (413, 145) and 5 at (441, 230) share x 409 to 444, y 208 to 250.
    Click(430, 230);
    EXPECT_EQ(Board().selected, 0);
    // This point is below the shared area and belongs to object 5 alone. Object 0 is still
    // selected, so object 5 either becomes the selection or, if the deal made the two a pair,
    // matches and vanishes.
    Click(430, 300);
    EXPECT_TRUE(Board().selected == 5 || Item(5).state == MatchingPuzzleItem::vanishing);
}

TEST_F(MatchingPuzzleTest, SkipAndReentryLeaveOnlyTheWantedObject)
{
    AddKeyMasks();
    Playing();
    SkipNow();
    Wait(0.3f);
    // The interaction is completed by the skip as well; only WasSolvedByPlay tells the two ways
    // apart.
    EXPECT_TRUE(Interaction(u"puzzle_keys", u"Puzzle").done);
    EXPECT_FALSE(Board().WasSolvedByPlay());
    const int wanted = Wanted();
    for (int i = 0; i < MatchingPuzzle::objectCount; ++i)
        EXPECT_FLOAT_EQ(Item(i).sprite.GetAlpha(0), i == wanted ? 1.0f : 0.0f) << "object " << i;

    SaveAndReenter();
    // A board entered with its puzzle already done starts in state 2 and moves on to 3 by itself.
    // WasSolvedByPlay is then true even though this one was skipped.
    EXPECT_EQ(Board().state, 2);
    EXPECT_TRUE(Board().WasSolvedByPlay());
    Wait(0.1f);
    EXPECT_EQ(Board().state, 3);
    // Looked up again, since the wanted object need not have the same index after re-entry.
    const int again = Wanted();
    for (int i = 0; i < MatchingPuzzle::objectCount; ++i)
        EXPECT_FLOAT_EQ(Item(i).sprite.GetAlpha(0), i == again ? 1.0f : 0.0f) << "object " << i;
}

TEST_F(MatchingPuzzleTest, TheThreadBoardIsAGridWithShadowsAndNoMirroring)
{
    // The sheet holds 5 x 5 frames of 128 x 112, solid in a 40 x 40 square about (64, 56).
    AddMaskSheet(640, 560, 128, 112, [](int x, int y) { return x >= 44 && x < 84 && y >= 36 && y < 76; });
    LoadPuzzle(u"puzzle_thread", "Game/Puzzle/Thread", threadInteractions);
    EnterPuzzle();
    EXPECT_EQ(Board().wantedKind, 23);
    EXPECT_EQ(Text(Board().wantedItem), u"inv_redthread");
    for (int i = 0; i < MatchingPuzzle::objectCount; ++i) {
        // The remainder gives the column and the whole division the row: object 13 is in column 3,
        // row 2, so it lies at x 332 + 384 = 716 and y 56 + 224 = 280.
        EXPECT_FLOAT_EQ(Item(i).x, 332.0f + 128 * static_cast<float>(i % 5)) << "object " << i;
        EXPECT_FLOAT_EQ(Item(i).y, 56.0f + 112 * static_cast<float>(i / 5)) << "object " << i;
        EXPECT_FALSE(Item(i).sprite.flipX);
        EXPECT_TRUE(Item(i).shadow.IsVisible());
        // The shadow sheet is indexed by kind, so each shadow has the shape of its object.
        EXPECT_EQ(Item(i).shadow.frame, Item(i).kind);
        EXPECT_NE(Item(i).kind, 7);
    }
    EXPECT_FLOAT_EQ(Board().nails.GetAlpha(0), 0);
    Wait(0.1f);
    ClickObject(0);
    EXPECT_EQ(Board().selected, 0);
}

TEST_F(MatchingPuzzleTest, WithoutTheMaskSheetNoObjectIsHit)
{
    // No mask sheet was added, so each mask stays empty and even a click on the centre of a frame
    // neither hovers nor selects.
    Playing();
    ClickObject(0);
    EXPECT_EQ(Board().selected, -1);
    EXPECT_EQ(Board().hovered, -1);
    EXPECT_EQ(Item(0).mask.count, 0);
    EXPECT_EQ(Board().items.count, MatchingPuzzle::objectCount) << "the board is dealt all the same";
}

// Every pair of keys is clicked away, the wanted key is taken and the board closes.
TEST_F(MatchingPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/matchingpuzzle.draws", "MatchingPuzzle", 0.5f);
    // The local variable hides the member of the same name, hence the "this". Setting it before
    // EnterPuzzle makes the entry part of the course.
    this->course = &course;
    frameLength = 2 * frameSeconds;
    AddKeyMasks();
    EnterPuzzle();
    Wait(0.5f);
    // Kinds come in rising order and objects in pool order, so one seed gives the same clicks and
    // notes in each run.
    for (const auto& [kind, objects] : ByKind()) {
        if (kind == 11)
            continue;
        for (const int object : objects) {
            const auto [x, y] = CentreOf(object);
            course.Note("click key " + std::to_string(object) + " at " + std::to_string(x) + "," + std::to_string(y));
            Click(x, y);
            Wait(0.25f);
        }
    }
    Wait(0.5f);
    const auto [x, y] = CentreOf(Wanted());
    course.Note("click the wanted key at " + std::to_string(x) + "," + std::to_string(y));
    Click(x, y);
    // The board closes by itself after the key is taken, so it is run until solved before the
    // course is checked.
    ASSERT_TRUE(SolvedWithin(Board(), 300));
    course.Check();
}

// Clicks that match nothing: a key selected and clicked again (deselected), selected once
// more and then a key of another kind (the selection moves), then the wanted key (the
// selection moves again; nothing vanishes).
TEST_F(MatchingPuzzleTest, DrawsClicksThatMatchNothing)
{
    DrawCourse course(shader, "Game/puzzles/records/matchingpuzzlemismatch.draws", "MatchingPuzzle", 0.1f);
    frameLength = 2 * frameSeconds;
    AddKeyMasks();
    Playing();
    // Set only after Playing, so the course begins with the board ready for clicks.
    this->course = &course;
    const std::map<int, std::vector<int>> kinds = ByKind();
    const int a = kinds.begin()->second[0];
    const int b = std::next(kinds.begin())->second[0];
    // The third click selects the first key again, because the second left nothing selected and
    // the selection could not have moved otherwise.
    for (const auto& [object, what] : std::vector<std::pair<int, std::string>>{
             {a, "select"}, {a, "again: deselected"}, {a, "select"}, {b, "another kind: the selection moves"},
             {Wanted(), "the wanted key: the selection moves"}}) {
        const auto [x, y] = CentreOf(object);
        course.Note("click key " + std::to_string(object) + " at " + std::to_string(x) + "," + std::to_string(y) + ", " +
                    what);
        Click(x, y);
        Wait(0.4f);
    }
    // Only present objects are listed, so a vanished pair would have left one kind fewer.
    ASSERT_EQ(ByKind().size(), kinds.size());
    course.Check();
}

} // namespace
