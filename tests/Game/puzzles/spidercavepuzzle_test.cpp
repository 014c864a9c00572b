#include "Game/puzzles/spidercavepuzzle.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Engine/spritevertex.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* caveInteractions =
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"0\"/>"
    "<interaction name=\"TakeKey\" type=\"click\" level=\"1\"><zone x=\"1150\" y=\"20\" width=\"60\" height=\"60\"/>"
    "</interaction>";

constexpr float walkLimit = 3.4f;

// The cave with its art and sounds, entered from the room.
class SpiderCavePuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.key", 64, 128);
        AddTexture("puzzle.spider", 512, 384);
        AddTexture("puzzle.shadow", 128, 64);
        AddTexture("puzzle.thread", 256, 32);
        AddSound("sfx.webcut", 0.1);
        AddSound("sfx.spidermove", 0.1);
        AddSound("sfx.puzzle_solved", 0.1);
        LoadPuzzle(u"puzzle_spidercave", "Bonus/Puzzle/SpiderCave", caveInteractions);
    }

    SpiderCavePuzzle& Cave() { return *Puzzle<SpiderCavePuzzle>(); }

    // Entered and playing with the threads spun in.
    void Playing()
    {
        EnterPuzzle();
        Wait(0.5f);
        ASSERT_EQ(Cave().state, 1);
    }

    static float SegmentDistance(const Vector2& p, const WebThread& thread)
    {
        const float ex = thread.second.x - thread.first.x;
        const float ey = thread.second.y - thread.first.y;
        const float t = std::clamp(((p.x - thread.first.x) * ex + (p.y - thread.first.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return std::hypot(p.x - thread.first.x - t * ex, p.y - thread.first.y - t * ey);
    }
    // A whole-pixel point of the thread at least 9 px from every other live thread.
    Vector2 ClearPoint(int i)
    {
        const WebThread& thread = Cave().threads[i];
        for (float t = 0.5f; t > 0.05f; t -= 0.025f)
            for (const float s : {t, 1 - t}) {
                const Vector2 p{std::round(thread.first.x + s * (thread.second.x - thread.first.x)),
                                std::round(thread.first.y + s * (thread.second.y - thread.first.y))};
                bool clear = true;
                for (int j = 0; j < SpiderCavePuzzle::threadCount; ++j)
                    clear = clear && (j == i || !Cave().threads[j].IsActive() || SegmentDistance(p, Cave().threads[j]) >= 9);
                if (clear && SegmentDistance(p, thread) <= 1)
                    return p;
            }
        ADD_FAILURE() << "no clear point on thread " << i;
        return {};
    }
    void Cut(int i)
    {
        ASSERT_TRUE(Cave().threads[i].IsActive()) << "thread " << i << " is not there to cut";
        const Vector2 p = ClearPoint(i);
        Click(static_cast<int>(p.x), static_cast<int>(p.y));
        ASSERT_FALSE(Cave().threads[i].IsActive()) << "thread " << i;
    }
    // Frames until the spiders rest again; false when they take longer than a walk.
    bool WaitForRest()
    {
        for (float t = 0; t < walkLimit; t += frameLength) {
            if (Cave().state != 2)
                return true;
            Wait(frameLength);
        }
        return Cave().state != 2;
    }
    std::vector<int> Anchors()
    {
        std::vector<int> anchors;
        for (int k = 0; k < SpiderCavePuzzle::spiderCount; ++k)
            anchors.push_back(Cave().spiders[k].anchor);
        return anchors;
    }
    // Every spider resting on the anchors given, its target as given.
    void Place(const std::vector<int>& anchors, const std::vector<int>& targets)
    {
        for (int k = 0; k < SpiderCavePuzzle::spiderCount; ++k) {
            Cave().spiders[k].anchor = anchors[static_cast<std::size_t>(k)];
            Cave().spiders[k].target = targets[static_cast<std::size_t>(k)];
            Cave().spiders[k].state = SpiderCavePuzzleItem::resting;
        }
    }
};

TEST_F(SpiderCavePuzzleTest, TheRingRunsThroughEveryAnchorWithSpidersOnTheEvenOnes)
{
    Playing();
    int anchor = 0;
    std::vector<int> ring;
    for (int i = 0; i < SpiderCavePuzzle::threadCount; ++i) {
        ring.push_back(anchor);
        anchor = Cave().nodes[anchor].links[0];
    }
    EXPECT_EQ(ring, (std::vector<int>{0, 8, 1, 7, 2, 6, 3, 5, 4, 9}));
    EXPECT_EQ(anchor, 0);
    EXPECT_EQ(Anchors(), (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_TRUE(host.panel.IsSkipMeterActive());
    const WebThread& thread = Cave().threads[3];
    EXPECT_EQ(thread.anchorA, 3);
    EXPECT_EQ(thread.anchorB, 5);
    EXPECT_FLOAT_EQ(thread.second.x, 875);
    EXPECT_FLOAT_EQ(thread.second.y, 125);
}

TEST_F(SpiderCavePuzzleTest, MeasureRunCountsFreeAnchorsUntilACutOrABlock)
{
    Playing();
    Cave().CutThread(Cave().threads[0]); // 0 - 8
    EXPECT_EQ(Cave().nodes[0].links[0], ~8);
    EXPECT_EQ(Cave().nodes[8].links[1], ~0);
    struct Road {
        std::vector<int> anchors;
        int from, direction;
        bool open;
        int count;
    };
    const Road roads[] = {
        {{0, 2, 4, 6, 8}, 0, 0, true, 0},   // straight onto the cut
        {{0, 2, 4, 6, 8}, 0, 1, false, 1},  // 9, then the spider on 4
        {{0, 2, 4, 6, 8}, 2, 1, false, 2},  // 7, 1, then the spider on 8
        {{0, 2, 4, 6, 8}, 2, 0, false, 0},  // the spider on 6 next door
        {{0, 2, 4, 6, 8}, 8, 0, false, 2},  // 1, 7, then the spider on 2
        {{0, 0, 0, 0, 0}, 0, 1, true, 9},   // round the ring the other way to the cut
        {{0, 0, 0, 0, 0}, 8, 0, false, 8},  // round to the spiders on 0
    };
    for (const Road& road : roads) {
        Place(road.anchors, {-1, -1, -1, -1, -1});
        for (int k = 0; k < SpiderCavePuzzle::spiderCount; ++k)
            if (Cave().spiders[k].anchor == road.from)
                Cave().spiders[k].state = SpiderCavePuzzleItem::undecided;
        int count = -1;
        EXPECT_EQ(Cave().MeasureRun(road.from, road.direction, count), road.open)
            << "from " << road.from << " direction " << road.direction;
        EXPECT_EQ(count, road.count) << "from " << road.from << " direction " << road.direction;
    }
}

TEST_F(SpiderCavePuzzleTest, AWalkingSpiderBlocksItsTargetAndNotItsAnchor)
{
    Playing();
    Cave().CutThread(Cave().threads[0]);
    Place({0, 2, 4, 6, 8}, {-1, -1, -1, -1, -1});
    Cave().spiders[2].state = SpiderCavePuzzleItem::walking; // from 4 to 5
    Cave().spiders[2].target = 5;
    int count = -1;
    EXPECT_FALSE(Cave().MeasureRun(0, 1, count));
    EXPECT_EQ(count, 2) << "9, 4, then 5 the walker's target";
}

TEST_F(SpiderCavePuzzleTest, DecideMovesSendsTheSpidersAsTheRulesSay)
{
    Playing();
    struct Case {
        std::vector<int> cuts;
        std::vector<int> anchors;
        std::vector<int> targets; // -1 rests
    };
    const Case cases[] = {
        // The first cut of the solve: 2 to 7 away from its neighbour, 4 to 9 and 6 to 2
        // behind the first walker; 0 and 8 keep a thread to an anchor with both.
        {{0}, {0, 2, 4, 6, 8}, {-1, 7, 9, 2, -1}},
        // An anchor with both threads cut keeps its spider for good; an open road wins
        // over a longer blocked one.
        {{0, 1, 8}, {8, 2, 4, 6, 3}, {-1, 7, 9, 2, 6}},
        // On a whole ring a train of spiders moves up one anchor, each into the place
        // the one ahead of it leaves.
        {{}, {0, 8, 1, 7, 2}, {9, 0, 8, 1, 7}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < SpiderCavePuzzle::threadCount; ++i) {
            WebThread& thread = Cave().threads[i];
            Cave().nodes[i].links[0] = thread.anchorB;
            Cave().nodes[thread.anchorB].links[1] = i;
            thread.Setup(SpiderCavePuzzle::threadStart, SpiderCavePuzzle::threadEnd);
        }
        for (const int cut : c.cuts)
            Cave().CutThread(Cave().threads[cut]);
        Place(c.anchors, {-1, -1, -1, -1, -1});
        Cave().DecideMoves();
        for (int k = 0; k < SpiderCavePuzzle::spiderCount; ++k) {
            const SpiderCavePuzzleItem& spider = Cave().spiders[k];
            EXPECT_EQ(spider.target, c.targets[static_cast<std::size_t>(k)]) << "spider " << k;
            EXPECT_EQ(spider.state, spider.target >= 0 ? SpiderCavePuzzleItem::walking : SpiderCavePuzzleItem::resting);
            EXPECT_TRUE(spider.target < 0 || (spider.timer <= 0 && spider.timer >= -0.4f));
        }
    }
}

TEST_F(SpiderCavePuzzleTest, TenCutsInTheirOrderSolveItByPlayAndTheKeyEndsIt)
{
    Playing();
    const int order[] = {0, 3, 6, 5, 1, 2, 4, 9, 7, 8};
    for (const int i : order) {
        Cut(i);
        ASSERT_TRUE(WaitForRest()) << "after cutting " << i;
        if (i == 0) {
            EXPECT_EQ(Anchors(), (std::vector<int>{0, 7, 9, 2, 8}));
        }
    }
    EXPECT_EQ(Started("sfx.webcut"), 10);
    EXPECT_TRUE(Cave().WasSolvedByPlay());
    Wait(frameSeconds);
    EXPECT_EQ(Cave().state, 4);
    EXPECT_TRUE(Interaction(u"puzzle_spidercave", u"Puzzle").done);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    for (int k = 0; k < SpiderCavePuzzle::spiderCount; ++k)
        EXPECT_EQ(Cave().spiders[k].state, SpiderCavePuzzleItem::fleeing);
    const float before = Cave().spiders[0].body.x;
    Wait(0.5f);
    EXPECT_NE(Cave().spiders[0].body.x, before) << "the spiders run";
    EXPECT_FLOAT_EQ(Cave().key.GetAlpha(1), 0.2f) << "the key lightens";

    Complete(u"TakeKey");
    Wait(frameSeconds);
    EXPECT_EQ(Cave().state, 5);
    Wait(1.55f);
    EXPECT_EQ(Cave().state, 10);
    EXPECT_FLOAT_EQ(Cave().key.GetAlpha(0), 0);
}

TEST_F(SpiderCavePuzzleTest, ACutBetweenOccupiedAnchorsReturnsOnlyWhenOneOfThemJustWalked)
{
    Playing();
    struct Case {
        std::vector<int> anchors, targets;
        bool restored;
    };
    const Case cases[] = {
        {{0, 2, 4, 6, 8}, {-1, -1, -1, -1, -1}, false}, // both were resting already
        {{0, 2, 4, 6, 8}, {-1, -1, -1, -1, 8}, true},   // the spider on 8 just came
        {{0, 2, 4, 6, 5}, {0, -1, -1, -1, -1}, false},  // nobody on 8
    };
    for (const Case& c : cases) {
        WebThread& thread = Cave().threads[0];
        thread.Setup(SpiderCavePuzzle::threadStart, SpiderCavePuzzle::threadEnd);
        Cave().nodes[0].links[0] = 8;
        Cave().nodes[8].links[1] = 0;
        Cave().CutThread(thread);
        Place(c.anchors, c.targets);
        Cave().state = 2;
        Wait(frameSeconds);
        EXPECT_EQ(Cave().state, 1);
        EXPECT_EQ(thread.IsActive(), c.restored);
        EXPECT_EQ(Cave().nodes[0].links[0], c.restored ? 8 : ~8);
    }
}

TEST_F(SpiderCavePuzzleTest, ClicksAreIgnoredAndNoCursorOffersWhileSpidersWalk)
{
    Playing();
    MoveTo(480, 150);
    Cut(0);
    ASSERT_EQ(Cave().state, 2);
    const Vector2 p = ClearPoint(3);
    MoveTo(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_NE(mouse.cursorType, 16);
    Click(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(Cave().threads[3].IsActive());
    EXPECT_EQ(Started("sfx.webcut"), 1);
    ASSERT_TRUE(WaitForRest());
    MoveTo(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(mouse.cursorType, 16);
}

TEST_F(SpiderCavePuzzleTest, SkipMidWalkMakesTheSpidersFleeFromWhereTheyStand)
{
    Playing();
    Cut(0);
    Wait(1.2f);
    SkipNow();
    const SpiderCavePuzzleItem& walker = Cave().spiders[1]; // from 2 to 7
    EXPECT_EQ(walker.state, SpiderCavePuzzleItem::fleeing);
    EXPECT_GT(std::hypot(walker.body.x - 340, walker.body.y - 350), 60) << "off anchor 2";
    EXPECT_GT(std::hypot(walker.body.x - 1000, walker.body.y - 370), 60) << "short of anchor 7";
    EXPECT_FALSE(Cave().WasSolvedByPlay());
    for (int i = 0; i < SpiderCavePuzzle::threadCount; ++i)
        EXPECT_FALSE(Cave().threads[i].IsActive());
}

// The spider's art faces left, as a resting spider on the left wall is flipped to face
// the cave. Turned and flipped as the sprite draws it, its head leads its walk and its
// flight, leaning 20 degrees into them: the art's left edge, as drawn, points along the
// way it goes.
TEST_F(SpiderCavePuzzleTest, ASpiderFacesTheWayItWalksAndFlees)
{
    const auto headAngle = [this](const SpiderCavePuzzleItem& spider, const Vector2& way) {
        const std::int32_t first = spider.body.instances[0].firstVertex0;
        Vector2 left{}, centre{};
        for (int k = 0; k < 4; ++k) {
            const auto corner = shader.VertexAt<SpriteVertex>(sharedVertexKey, first + k);
            centre = Vector2{centre.x + corner.x / 4, centre.y + corner.y / 4};
            if (k == 0 || k == 2) // the corners of the art's left edge
                left = Vector2{left.x + corner.x / 2, left.y + corner.y / 2};
        }
        const Vector2 head{left.x - centre.x, left.y - centre.y};
        return std::fabs(std::atan2(way.x * head.y - way.y * head.x, way.x * head.x + way.y * head.y));
    };
    const float lean = DegToRad(20.5f);
    Playing();
    Cut(0);
    Wait(1.2f);
    const SpiderCavePuzzleItem& walker = Cave().spiders[1]; // from 2 to 7, rightward
    ASSERT_EQ(walker.state, SpiderCavePuzzleItem::walking);
    EXPECT_LE(headAngle(walker, {1000 - 340, 370 - 350}), lean);
    SkipNow();
    Wait(0.1f);
    std::vector<Vector2> before;
    for (int k = 0; k < SpiderCavePuzzle::spiderCount; ++k)
        before.push_back({Cave().spiders[k].body.x, Cave().spiders[k].body.y});
    Wait(frameSeconds);
    for (int k = 0; k < SpiderCavePuzzle::spiderCount; ++k) {
        const SpiderCavePuzzleItem& spider = Cave().spiders[k];
        ASSERT_EQ(spider.state, SpiderCavePuzzleItem::fleeing) << k;
        const Vector2 away{spider.body.x - before[k].x, spider.body.y - before[k].y};
        EXPECT_LE(headAngle(spider, away), lean) << "spider " << k;
    }
}

TEST_F(SpiderCavePuzzleTest, ReentryAfterTheSolveStartsSolvedWithTheSpidersFleeing)
{
    Complete(u"Puzzle");
    EnterPuzzle();
    EXPECT_EQ(Cave().state, 3);
    Wait(frameSeconds);
    EXPECT_EQ(Cave().state, 4);
    EXPECT_FALSE(Cave().WasSolvedByPlay());
    EXPECT_EQ(Cave().spiders[2].state, SpiderCavePuzzleItem::fleeing);
    EXPECT_FALSE(Cave().threads[0].IsActive());
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
}

// The threads spin in; ten cuts, each followed by the spiders' walk; solved, the spiders
// flee, the key is taken and fades.
TEST_F(SpiderCavePuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/spidercavepuzzle.draws", "SpiderCavePuzzle", 1);
    course = &drawn;
    frameLength = 3 * frameSeconds;
    Playing();
    for (const int i : {0, 3, 6, 5, 1, 2, 4, 9, 7, 8}) {
        const Vector2 p = ClearPoint(i);
        drawn.Note("cut thread " + std::to_string(i) + " at " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)));
        Cut(i);
        ASSERT_TRUE(WaitForRest()) << "after cutting " << i;
    }
    Wait(1);
    ASSERT_EQ(Cave().state, 4);
    drawn.Note("the key taken");
    Complete(u"TakeKey");
    ASSERT_TRUE(SolvedWithin(Cave(), 90));
    Wait(0.5f);
    drawn.Check();
}

// A cut that does not hold: thread 1 cut first, the spiders walk, and one comes to an end
// of the cut thread while the other end is taken, so the thread is spun in again.
TEST_F(SpiderCavePuzzleTest, DrawsACutThreadSpunAgain)
{
    DrawCourse drawn(shader, "Game/puzzles/records/spidercavepuzzlerespun.draws", "SpiderCavePuzzle", 0.1f);
    frameLength = 3 * frameSeconds;
    Playing();
    course = &drawn;
    const Vector2 p = ClearPoint(1);
    drawn.Note("cut thread 1 at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
               ": the spiders walk");
    Cut(1);
    ASSERT_TRUE(WaitForRest());
    EXPECT_TRUE(Cave().threads[1].IsActive());
    drawn.Note("the walk over: thread 1 spun in again");
    Wait(0.5f);
    drawn.Check();
}

} // namespace
