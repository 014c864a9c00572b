#include "Game/puzzles/spiderlingpuzzle.h"

#include "Game/puzzles/puzzletables.h"
#include "Strevan/Common/rngtwister.h"
#include "puzzleharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* galleryInteractions =
    "<interaction name=\"LoadGun\" type=\"click\" level=\"0\"><zone x=\"1100\" y=\"500\" width=\"100\" height=\"100\"/>"
    "</interaction>"
    "<interaction name=\"Puzzle\" type=\"custom\" level=\"1\"/>";

// A player at the gun, watching the spiderlings hanging in sight: it fires where a shot
// takes the most of them, once a shot there takes enough for the shots left to clear
// the round and leaves no more threads apart than shots to take them.
class Gunner {
public:
    // Where to fire in this frame, if anywhere.
    std::optional<Vector3> Aim(const SpiderlingPuzzle& gallery) const
    {
        std::vector<const SpiderlingPuzzleItem*> alive;
        for (int i = 0; i < gallery.spiderlings.count; ++i)
            if (gallery.spiderlings[i].state == SpiderlingPuzzleItem::alive)
                alive.push_back(&gallery.spiderlings[i]);
        const int shots = gallery.shotsLeft;
        if (alive.empty() || shots <= 0)
            return std::nullopt;
        const int enough = (static_cast<int>(alive.size()) + shots - 1) / shots;
        std::optional<Vector3> best;
        std::size_t most = 0;
        for (const Vector3& point : Candidates(alive)) {
            if (!OnScreen(point))
                continue;
            std::vector<float> left;
            for (const SpiderlingPuzzleItem* s : alive)
                if (!InReach(*s, point))
                    left.push_back(s->hangPoint.x);
            const std::size_t taken = alive.size() - left.size();
            if (taken > most && static_cast<int>(taken) >= enough && ThreadGroups(left) <= shots - 1) {
                most = taken;
                best = point;
            }
        }
        return best;
    }

private:
    static constexpr float reach = 97; // the pointer falls on whole pixels

    static bool InReach(const SpiderlingPuzzleItem& s, const Vector3& point)
    {
        return s.timer > 0 && Length(s.BodyCentre() - point) <= reach;
    }
    // On the screen above the panel band (from y 624), where a shot is fired.
    static bool OnScreen(const Vector3& p) { return p.x >= 0 && p.x < 1280 && p.y >= 0 && p.y < 620; }
    // Each spiderling in sight, the middle of each pair and of each three.
    static std::vector<Vector3> Candidates(const std::vector<const SpiderlingPuzzleItem*>& alive)
    {
        std::vector<Vector3> t;
        for (const SpiderlingPuzzleItem* s : alive)
            if (s->timer > 0 && OnScreen(s->BodyCentre()))
                t.push_back(s->BodyCentre());
        std::vector<Vector3> points = t;
        for (std::size_t i = 0; i < t.size(); ++i)
            for (std::size_t j = i + 1; j < t.size(); ++j) {
                points.push_back((t[i] + t[j]) * 0.5f);
                for (std::size_t k = j + 1; k < t.size(); ++k)
                    points.push_back((t[i] + t[j] + t[k]) * (1.0f / 3));
            }
        return points;
    }
    // How many shots' widths the threads' tops need at least, side by side.
    static int ThreadGroups(std::vector<float> tops)
    {
        std::sort(tops.begin(), tops.end());
        int groups = 0;
        for (std::size_t i = 0; i < tops.size(); ++groups) {
            const float first = tops[i];
            while (i < tops.size() && tops[i] - first <= 2 * reach)
                ++i;
        }
        return groups;
    }
};

class SpiderlingPuzzleTest : public PuzzleHarness {
protected:
    void SetUp() override
    {
        for (const char* name : {"puzzle.background", "puzzle.reticle", "puzzle.shoticon", "puzzle.shoticonglow",
                                 "puzzle.line", "clouds", "spiderling_bits", "dust2", "lightray", "flare5"})
            AddTexture(name, 256, 256);
        AddTexture("puzzle.spiderling", 1000, 400);
        for (const char* name : {"sfx.spiderling_aggro", "sfx.gunfire", "sfx.gunreload", "sfx.spiderlingpop",
                                 "sfx.puzzle_solved"})
            AddSound(name, 0.1);
        DefineStringVar(u"Hint_Reloading", u"Reloading");
        DefineStringVar(u"Hint_NextRound", u"Next round");
        LoadPuzzle(u"puzzle_spiderlings", "Game/Puzzle/Spiderlings", galleryInteractions);
    }

    SpiderlingPuzzle& Gallery() { return *Puzzle<SpiderlingPuzzle>(); }
    SpiderlingPuzzleItem& Spiderling(int i) { return Gallery().spiderlings[i]; }

    // The gun loaded and the first round hanging.
    void Aiming()
    {
        EnterPuzzle();
        Complete(u"LoadGun");
        Wait(0.1f);
        ASSERT_EQ(Gallery().state, 2);
        ASSERT_EQ(Gallery().shotsLeft, 3);
    }
    // The spiderling hangs still at (x, y), dropped in; the others of the round far off
    // in the corner.
    void HangStill(int i, float x, float y)
    {
        SpiderlingPuzzleItem& s = Spiderling(i);
        s.state = SpiderlingPuzzleItem::alive;
        s.timer = 10;
        s.hangPoint = {x, -512};
        s.restLength = y + 512;
        s.bobReach = 0;
        s.swingReach = 0;
    }
    void OnlyThese(std::initializer_list<std::pair<float, float>> places)
    {
        for (int i = 0; i < 4; ++i)
            HangStill(i, 60, 60);
        int i = 0;
        for (const auto& [x, y] : places)
            HangStill(i++, x, y);
        Wait(frameSeconds);
    }
    int CountIn(std::int32_t state)
    {
        int n = 0;
        for (int i = 0; i < SpiderlingPuzzle::spiderlingCount; ++i)
            n += Spiderling(i).state == state ? 1 : 0;
        return n;
    }
};

TEST_F(SpiderlingPuzzleTest, CreateFillsTheRoundTablesAndTheFirstRoundDropsInAtOnce)
{
    EnterPuzzle();
    std::vector<int> counts;
    for (const auto& table : puzzleTables.spiderlingTargets)
        counts.push_back(table.count);
    EXPECT_EQ(counts, (std::vector<int>{4, 6, 6, 7, 0}));
    EXPECT_FLOAT_EQ(puzzleTables.spiderlingTargets[3][6].values[5], -1.256637f);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::alive), 4);
    Wait(0.5f);
    EXPECT_EQ(Gallery().state, 0) << "waits for the gun";
    Click(640, 300);
    EXPECT_EQ(Started("sfx.gunfire"), 0);
}

TEST_F(SpiderlingPuzzleTest, AShotHitsEverySpiderlingWithinAHundredPixels)
{
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{640, 300, true}, {640.1f, 300, false}, {600, 220, true}, {600.1f, 220, false}};
    for (const Case& c : cases) {
        Aiming();
        OnlyThese({{c.x, c.y}});
        Click(540, 300);
        EXPECT_EQ(Spiderling(0).state, c.hit ? SpiderlingPuzzleItem::hit : SpiderlingPuzzleItem::alive) << c.x << ", " << c.y;
        EXPECT_EQ(Gallery().missPuff.IsActive(), !c.hit);
        EXPECT_EQ(Gallery().shotsLeft, 2) << "a miss costs a shot too";
        host.SceneExit();
    }
}

// Hung from 512 px above the screen to rest at y 300: the thread runs out over 4 s,
// fast at first.
TEST_F(SpiderlingPuzzleTest, ASpiderlingDropsInOverFourSeconds)
{
    Aiming();
    OnlyThese({{640, 300}});
    const struct {
        float seconds;
        float drop; // of the rest length
    } cases[] = {{1, 0.4375f}, {2, 0.75f}, {4, 1}, {6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Spiderling(0).timer = c.seconds - frameSeconds;
        Wait(frameSeconds);
        EXPECT_NEAR(Spiderling(0).body.y, -512 + 812 * c.drop, 0.1f);
    }
}

TEST_F(SpiderlingPuzzleTest, OneShotBurstsSeveralWithOneReportEach)
{
    Aiming();
    OnlyThese({{500, 300}, {560, 320}, {900, 300}});
    const int before = Started("sfx.gunfire");
    Click(530, 310);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::hit), 2);
    EXPECT_EQ(Started("sfx.gunfire"), before + 2);
    EXPECT_TRUE(Spiderling(0).burst.IsActive());
}

TEST_F(SpiderlingPuzzleTest, NothingFiresOnThePanelBand)
{
    Aiming();
    OnlyThese({{640, 560}});
    Click(640, 624);
    EXPECT_EQ(Gallery().shotsLeft, 3);
    EXPECT_EQ(Spiderling(0).state, SpiderlingPuzzleItem::alive);
    Wait(0.2f);
    EXPECT_FLOAT_EQ(Gallery().reticle.GetAlpha(0), 0) << "the reticle fades there";
}

TEST_F(SpiderlingPuzzleTest, TheLastShotReloadsOnceTheBurstsEndAndTheShotOnesDropInAgain)
{
    Aiming();
    OnlyThese({{300, 300}, {640, 300}, {980, 300}, {640, 520}});
    Click(300, 300);
    Click(640, 300);
    Click(980, 300);
    EXPECT_EQ(Gallery().shotsLeft, 0);
    EXPECT_EQ(Gallery().state, 2) << "the bursts run";
    Wait(0.5f);
    ASSERT_EQ(Gallery().state, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Spiderling(i).state, SpiderlingPuzzleItem::alive);
        EXPECT_LE(Spiderling(i).timer, -0.4f + 0.05f);
        EXPECT_GE(Spiderling(i).timer, -2.0f);
    }
    Click(640, 520);
    EXPECT_EQ(Spiderling(3).state, SpiderlingPuzzleItem::alive) << "no shot while reloading";
    const int reloads = Started("sfx.gunreload");
    Wait(1.05f);
    EXPECT_EQ(Gallery().shotsLeft, 1);
    Wait(1);
    EXPECT_EQ(Gallery().shotsLeft, 2);
    Wait(1);
    EXPECT_EQ(Gallery().state, 2);
    EXPECT_EQ(Gallery().shotsLeft, 3);
    EXPECT_EQ(Started("sfx.gunreload"), reloads + 3);
}

// Aimed and fired by the pointer alone at the spiderlings as they drop and swing: the
// four rounds come with their spiderlings, each is cleared with the gun's three shots,
// and the puzzle counts as played.
TEST_F(SpiderlingPuzzleTest, ThePointerAloneClearsTheFourRounds)
{
    globalRng.Seed(7);
    Aiming();
    SpiderlingPuzzle& gallery = Gallery();
    const Gunner gunner;
    frameLength = 3 * frameSeconds;
    std::vector<int> rounds{CountIn(SpiderlingPuzzleItem::alive)};
    int reloads = 0;
    for (int frame = 0; frame < 20 * 60 && gallery.state < 4; ++frame) {
        const int round = gallery.currentRound;
        const int was = gallery.state;
        const std::optional<Vector3> aim = gallery.state == 2 ? gunner.Aim(gallery) : std::nullopt;
        if (aim)
            Click(static_cast<int>(std::lround(aim->x)), static_cast<int>(std::lround(aim->y)));
        else
            Wait(frameLength);
        reloads += was == 2 && gallery.state == 3 && gallery.currentRound == round ? 1 : 0;
        if (gallery.state == 3 && gallery.currentRound == static_cast<int>(rounds.size()))
            rounds.push_back(CountIn(SpiderlingPuzzleItem::alive));
    }
    ASSERT_GE(gallery.state, 4) << "round " << gallery.currentRound;
    EXPECT_EQ(rounds, (std::vector<int>{4, 6, 6, 7}));
    EXPECT_EQ(reloads, 0) << "every round cleared with the gun's three shots";
    EXPECT_TRUE(gallery.WasSolvedByPlay());
    Wait(frameLength);
    EXPECT_EQ(gallery.state, 5);
    EXPECT_TRUE(Interaction(u"puzzle_spiderlings", u"Puzzle").done);
    EXPECT_FALSE(host.panel.IsSkipMeterActive());
    Wait(1.05f);
    EXPECT_EQ(gallery.state, 10);
}

TEST_F(SpiderlingPuzzleTest, SkipBeforeTheGunIsLoadedPopsThemAll)
{
    EnterPuzzle();
    Wait(1);
    Gallery().Skip();
    Wait(frameSeconds);
    EXPECT_EQ(Gallery().state, 5);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::alive), 0);
    EXPECT_EQ(CountIn(SpiderlingPuzzleItem::hit), 4);
    EXPECT_FALSE(Gallery().WasSolvedByPlay());
    EXPECT_TRUE(Interaction(u"puzzle_spiderlings", u"Puzzle").done);
}

// The gun loaded, four rounds drop in and are shot down where a shot takes the most,
// bursting; the gallery closes.
TEST_F(SpiderlingPuzzleTest, DrawsItsCourse)
{
    DrawCourse drawn(shader, "Game/puzzles/records/spiderlingpuzzle.draws", "SpiderlingPuzzle", 2);
    course = &drawn;
    frameLength = 3 * frameSeconds;
    EnterPuzzle();
    Wait(0.5f);
    drawn.Note("the gun loaded");
    Complete(u"LoadGun");
    SpiderlingPuzzle& gallery = Gallery();
    const Gunner gunner;
    for (int frame = 0; frame < 30 * 20 && gallery.state < 4; ++frame) {
        const std::optional<Vector3> aim = gallery.state == 2 ? gunner.Aim(gallery) : std::nullopt;
        if (!aim) {
            Wait(frameLength);
            continue;
        }
        const int x = static_cast<int>(std::lround(aim->x));
        const int y = static_cast<int>(std::lround(aim->y));
        drawn.Note("shot at " + std::to_string(x) + "," + std::to_string(y));
        Click(x, y);
    }
    ASSERT_GE(gallery.state, 4) << "round " << gallery.currentRound;
    ASSERT_TRUE(SolvedWithin(gallery, 40));
    Wait(0.5f);
    drawn.Check();
}

// The first round dropped in: a shot beside every spiderling (the miss puff), one that
// bursts a spiderling, and a last miss; the gun reloads under its red reticle and the
// reloading text, and the burst spiderling drops in again.
TEST_F(SpiderlingPuzzleTest, DrawsMissesAndTheReload)
{
    DrawCourse drawn(shader, "Game/puzzles/records/spiderlingpuzzlereload.draws", "SpiderlingPuzzle", 0.25f);
    frameLength = 3 * frameSeconds;
    Aiming();
    Wait(4);
    course = &drawn;
    const auto shoot = [&](const std::string& what, const Vector3& at) {
        const int x = static_cast<int>(std::lround(at.x));
        const int y = static_cast<int>(std::lround(at.y));
        drawn.Note(what + " at " + std::to_string(x) + "," + std::to_string(y));
        Click(x, y);
        Wait(0.5f);
    };
    // A point of the screen above the panel band at least 150 pixels from every spiderling.
    const auto beside = [&] {
        for (int y = 100; y < 600; y += 50)
            for (int x = 100; x < 1200; x += 50) {
                bool clear = true;
                for (int i = 0; i < SpiderlingPuzzle::spiderlingCount; ++i)
                    if (Spiderling(i).state == SpiderlingPuzzleItem::alive &&
                        Length(Spiderling(i).BodyCentre() - Vector3{static_cast<float>(x), static_cast<float>(y), 0}) <
                            150)
                        clear = false;
                if (clear)
                    return Vector3{static_cast<float>(x), static_cast<float>(y), 0};
            }
        return Vector3{};
    };
    shoot("a shot beside every spiderling", beside());
    ASSERT_EQ(CountIn(SpiderlingPuzzleItem::alive), 4);
    shoot("a shot on spiderling 0", Spiderling(0).BodyCentre());
    ASSERT_EQ(CountIn(SpiderlingPuzzleItem::alive), 3);
    shoot("the last shot beside every spiderling", beside());
    ASSERT_EQ(Gallery().state, 3);
    drawn.Note("reloading: the burst spiderling drops in again");
    Wait(3);
    ASSERT_EQ(Gallery().state, 2);
    ASSERT_EQ(CountIn(SpiderlingPuzzleItem::alive), 4);
    drawn.Check();
}

} // namespace
