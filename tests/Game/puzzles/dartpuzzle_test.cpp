#include "Game/puzzles/dartpuzzle.h"

#include "Strevan/Common/mathutil.h"
#include "puzzleharness.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* dartInteractions = "<interaction name=\"TakeDarts\" type=\"custom\"/>"
                                         "<interaction name=\"Puzzle\" type=\"custom\"/>";

struct BoardPoint {
    float x, y;
};

// The point at that distance from the board's centre in the middle of the sector.
BoardPoint InSector(int sector, float d)
{
    const float a = DegToRad(static_cast<float>(sector) * 18 + 9);
    return {636 + d * std::cos(a), 340 - d * std::sin(a)};
}

std::u16string Digits(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A sector of that value.
int SectorOfValue(int value)
{
    const int sectors[] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
    for (const int s : sectors)
        if (DartPuzzle::ScoreAt(InSector(s, 100).x, InSector(s, 100).y) == value)
            return s;
    return -1;
}

// The dartboard in the room, its art and sounds loaded, the darts taken.
class DartPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        AddTexture("puzzle.background", 1280, 768);
        AddTexture("puzzle.skull", 192, 128);
        AddTexture("puzzle.dart", 128, 32);
        AddTexture("puzzle.reticle", 64, 64);
        for (const char* name : {"sfx.throw", "sfx.hit0", "sfx.hit1", "sfx.hit2", "sfx.skull", "sfx.puzzle_solved"})
            AddSound(name, 0.05);
        Restart();
    }

    // Entered afresh with the darts taken and throwing.
    void Restart()
    {
        LoadPuzzle(u"Darts", "Game/Puzzle/Darts", dartInteractions);
        EnterPuzzle();
        Complete(u"TakeDarts");
        Wait(0.6f);
        ASSERT_EQ(Board().state, 1);
        started.clear();
    }

    DartPuzzle& Board() { return *Puzzle<DartPuzzle>(); }
    BoardPoint Reticle()
    {
        Vector3 at;
        Board().reticle.GetPosition(&at);
        return {at.x, at.y};
    }

    // Aims at the point and throws once the reticle lies where the test wants it (noted in
    // the recorded draws when they are set); returns where the reticle was at the press,
    // after the dart has landed.
    BoardPoint ThrowWhen(BoardPoint aim, const std::function<bool(BoardPoint)>& wanted)
    {
        MoveTo(static_cast<int>(aim.x), static_cast<int>(aim.y));
        for (int frame = 0; frame < 1200; ++frame) {
            if (Board().throwClock > DartPuzzle::throwPause && wanted(Reticle())) {
                const BoardPoint at = Reticle();
                if (course)
                    course->Note("throw at " + std::to_string(static_cast<int>(aim.x)) + "," +
                                 std::to_string(static_cast<int>(aim.y)));
                Press(static_cast<int>(aim.x), static_cast<int>(aim.y));
                Release(static_cast<int>(aim.x), static_cast<int>(aim.y));
                Wait(0.5f);
                return at;
            }
            MoveTo(static_cast<int>(aim.x), static_cast<int>(aim.y));
        }
        ADD_FAILURE() << "the reticle never came where it was wanted";
        return {0, 0};
    }
    // Throws a dart that scores the value in the middle of the board's ring.
    BoardPoint ThrowValue(int value)
    {
        const int sector = SectorOfValue(value);
        return ThrowWhen(InSector(sector, 150), [sector](BoardPoint p) {
            const float d = std::hypot(p.x - 636, p.y - 340);
            return d > 40 && d < 250 && DartPuzzle::SectorAt(p.x, p.y) == sector;
        });
    }
    // Throws with the reticle put on the point: no waiting for the sway.
    void ThrowAt(BoardPoint p)
    {
        MoveTo(static_cast<int>(p.x), static_cast<int>(p.y));
        Board().reticle.SetPosition(p.x, p.y, 0);
        Press(static_cast<int>(p.x), static_cast<int>(p.y));
        Release(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    int Count(std::int32_t dartState)
    {
        int n = 0;
        for (int i = 0; i < DartPuzzle::dartCount; ++i)
            n += Board().darts[i].state == dartState ? 1 : 0;
        return n;
    }
    const DartPuzzleDart* LastThrown()
    {
        const DartPuzzleDart* last = nullptr;
        for (int i = 0; i < DartPuzzle::dartCount; ++i)
            if (Board().darts[i].state != DartPuzzleDart::ready && (!last || Board().darts[i].timer <= last->timer))
                last = &Board().darts[i];
        return last;
    }
};

TEST_F(DartPuzzleTest, ScoresByDistanceAndSector)
{
    struct Case {
        BoardPoint at;
        int score;
        int skull; // that flashes, -1 none
    };
    const Case cases[] = {
        {{636 + 10, 340}, 100, -1}, {{636, 340 - 24}, 50, -1}, {InSector(4, 100), 20, -1},
        {InSector(18, 100), 9, -1}, {InSector(12, 100), 7, -1}, {InSector(5, 100), 0, 2},
        {InSector(19, 100), 0, 9},  {InSector(1, 100), 0, 0},   {InSector(0, 267), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(DartPuzzle::ScoreAt(c.at.x, c.at.y), c.score);

        Restart();
        ThrowAt(c.at);
        Wait(0.5f);
        EXPECT_EQ(LastThrown()->score, c.score);
        EXPECT_EQ(Text(Board().scoreText.GetText()), Digits(c.score));
        int flashing = -1;
        for (int k = 0; k < DartPuzzle::skullCount; ++k)
            if (Board().skulls[k].state == DartPuzzleItem::flashing)
                flashing = k;
        EXPECT_EQ(flashing, c.skull);
        EXPECT_EQ(Started("sfx.skull"), c.skull >= 0 ? 1 : 0);
        Wait(1.4f);
        Vector3 at;
        LastThrown()->sprite.GetPosition(&at);
        EXPECT_NEAR(at.y, LastThrown()->y, 0.01f) << "still in the board";
        Wait(0.2f);
        LastThrown()->sprite.GetPosition(&at);
        EXPECT_EQ(at.y > LastThrown()->y + 1, c.score == 0) << "a miss drops out 1.5 s later";
    }
}

// Aimed as a player would: 20, 9 and 7 in any order open the lock.
TEST_F(DartPuzzleTest, TwentyNineAndSevenOpenTheLock)
{
    const std::vector<int> orders[] = {{20, 9, 7}, {7, 20, 9}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        Restart();
        for (const int value : order) {
            const BoardPoint at = ThrowValue(value);
            const DartPuzzleDart* dart = LastThrown();
            ASSERT_NE(dart, nullptr);
            EXPECT_FLOAT_EQ(dart->x, at.x) << "the dart lands where the reticle was";
            EXPECT_FLOAT_EQ(dart->y, at.y);
            EXPECT_EQ(dart->score, value);
        }
        Wait(0.1f);
        EXPECT_EQ(Board().state, 4);
        EXPECT_TRUE(Interaction(u"Darts", u"Puzzle").done);
        EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF});
        EXPECT_EQ(Started("sfx.skull"), 3);
        EXPECT_TRUE(Board().WasSolvedByPlay());
        EXPECT_EQ(Text(Board().scoreText.GetText()), u"36");
        Wait(1.5f);
        EXPECT_EQ(Board().state, 10);
    }
}

TEST_F(DartPuzzleTest, AnyOtherThreeClearTheBoardASecondLater)
{
    for (const int value : {20, 9, 14}) {
        ThrowAt(InSector(SectorOfValue(value), 100));
        Wait(0.5f);
    }
    Wait(0.1f);
    EXPECT_EQ(Board().state, 1);
    EXPECT_EQ(Count(DartPuzzleDart::falling), DartPuzzle::dartCount) << "ready darts too";
    EXPECT_EQ(Count(DartPuzzleDart::stuck), 0);
    const BoardPoint p = InSector(4, 100);
    ThrowAt(p);
    EXPECT_EQ(Count(DartPuzzleDart::flying), 0) << "with five darts out a click throws nothing";
    Wait(0.7f);
    Vector3 at;
    Board().darts[0].sprite.GetPosition(&at);
    EXPECT_FLOAT_EQ(at.y, Board().darts[0].y) << "the fall starts 1 s later";
    Wait(1.2f);
    EXPECT_EQ(Count(DartPuzzleDart::ready), DartPuzzle::dartCount);
    EXPECT_FALSE(Interaction(u"Darts", u"Puzzle").done);
}

// A 20 knocked out by a miss still falls while 9, 7 and 14 stick: the falling dart is no
// longer in the board and opens nothing.
TEST_F(DartPuzzleTest, AKnockedOutTwentyDoesNotCount)
{
    ThrowAt(InSector(SectorOfValue(20), 100));
    Wait(0.5f);
    ThrowAt(InSector(5, 100));
    Wait(0.5f);
    for (const int value : {9, 7, 14}) {
        ThrowAt(InSector(SectorOfValue(value), 100));
        Wait(0.5f);
    }
    ASSERT_EQ(Count(DartPuzzleDart::falling), DartPuzzle::dartCount) << "the board was cleared";
    ASSERT_NE(Board().darts[0].score, -1) << "the 20 was still falling";
    EXPECT_EQ(Board().state, 1);
    EXPECT_FALSE(Interaction(u"Darts", u"Puzzle").done);
}

// Each second the aim point closes the whole of its distance to the pointer, a frame's
// share at a time.
TEST_F(DartPuzzleTest, TheAimFollowsThePointer)
{
    ASSERT_GT(Board().throwClock, 0.5f);
    Board().aim = {640, 340};
    MoveTo(940, 400);
    EXPECT_NEAR(Board().aim.x, 640 + 300.0f / 60, 1e-3f);
    EXPECT_NEAR(Board().aim.y, 340 + 60.0f / 60, 1e-3f);
}

TEST_F(DartPuzzleTest, ClicksThatThrowNothing)
{
    const BoardPoint p = InSector(4, 100);
    ThrowAt(p);
    EXPECT_EQ(Count(DartPuzzleDart::flying), 1);
    EXPECT_TRUE(Board().IsBusy()) << "while a dart flies";
    Wait(0.3f);
    ThrowAt(p);
    EXPECT_EQ(Count(DartPuzzleDart::flying) + Count(DartPuzzleDart::stuck), 1) << "within 0.5 s of a throw";

    Wait(0.5f);
    const Vector2 aimed = Board().aimTarget;
    MoveTo(300, 624);
    EXPECT_FLOAT_EQ(Board().aimTarget.y, aimed.y) << "the leave strip takes no aim";
    Click(300, 624);
    EXPECT_EQ(Count(DartPuzzleDart::flying), 0);
    EXPECT_GE(host.state, PuzzleScene::stateLeaving) << "the click leaves the puzzle instead";
}

TEST_F(DartPuzzleTest, SkipOpensTheLockButNotByPlay)
{
    ThrowAt(InSector(4, 100));
    Wait(0.6f); // no skip while the dart flies
    SkipNow();
    Wait(0.1f);
    EXPECT_TRUE(Interaction(u"Darts", u"Puzzle").done);
    EXPECT_EQ(SceneBytes(), std::vector<std::uint8_t>{0xFF});
    EXPECT_FALSE(Board().WasSolvedByPlay());
    EXPECT_EQ(Count(DartPuzzleDart::ready), DartPuzzle::dartCount - 1) << "the darts stay";
}

// The darts taken, twenty, nine and seven are thrown as the reticle sways; the lock opens.
TEST_F(DartPuzzleTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/puzzles/records/dartpuzzle.draws", "DartPuzzle", 0.5f);
    this->course = &course;
    frameLength = 2 * frameSeconds;
    LoadPuzzle(u"Darts", "Game/Puzzle/Darts", dartInteractions);
    EnterPuzzle();
    course.Note("the darts are taken");
    Complete(u"TakeDarts");
    Wait(0.6f);
    for (const int value : {20, 9, 7})
        ThrowValue(value);
    ASSERT_TRUE(SolvedWithin(Board(), 300));
    course.Check();
}

// The throws that do not open the lock: a twenty, then a dart in the skulls' wedge of
// sector 5 (its skull flashes, the board is cleared and the darts fall), then twenty, nine
// and fourteen, which drop out a second later.
TEST_F(DartPuzzleTest, DrawsAMissAndAWrongThree)
{
    DrawCourse course(shader, "Game/puzzles/records/dartpuzzlemiss.draws", "DartPuzzle", 0.25f);
    frameLength = 2 * frameSeconds;
    ThrowValue(20);
    this->course = &course;
    course.Note("a twenty stuck; a miss next: its skull flashes, every dart falls");
    ThrowWhen(InSector(5, 100), [](BoardPoint p) {
        return DartPuzzle::SectorAt(p.x, p.y) == 5 && std::hypot(p.x - 636, p.y - 340) < 250;
    });
    ASSERT_EQ(Count(DartPuzzleDart::stuck), 0);
    Wait(2.6f);
    ASSERT_EQ(Count(DartPuzzleDart::ready), DartPuzzle::dartCount);
    course.Note("twenty, nine and fourteen: not the combination");
    for (const int value : {20, 9, 14})
        ThrowValue(value);
    Wait(1.8f);
    ASSERT_EQ(Count(DartPuzzleDart::ready), DartPuzzle::dartCount);
    EXPECT_FALSE(Interaction(u"Darts", u"Puzzle").done);
    course.Check();
}

} // namespace
