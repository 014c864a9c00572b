/*
 * These tests charge a SkipPuzzleMeter through simulated frames and check its fill, sound, button,
 * warning, chains and drawing against worked-out values. The fixture registers the art, fonts,
 * sounds and strings, sets the meter up, and wraps it as a widget that Frame drives. SetCharge
 * only stores a charge; a following update turns it into geometry, an enabled button or a glow, so
 * the tests step before they look. Much of the geometry is checked on the meter's own chains,
 * gears and ribbon vertices, and the final test records a whole course of draws.
 */
#include "Game/gameui/skippuzzlemeter.h"

#include "Game/effects/support/effectdriver.h"
#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr const char* chargedSound = "sfx.skipmetercharged";
// The belt runs round each gear at this share of the gear's size, so a gear of size 50 carries it
// 45 pixels from the centre.
constexpr float beltRadius = 0.9f;

class SkipPuzzleMeterTest : public UITestBed {
protected:
    SkipPuzzleMeter meter;
    // The grids are kept so the render test can tell the draws apart by texture.
    TextureGrid* sheet;
    TextureGrid* chain;
    TextureGrid* ash;
    UIWidget widget{[this] { meter.HandleInput(); }, [this](float seconds) { meter.Update(seconds); }, &meter};

    SkipPuzzleMeterTest()
    {
        sheet = AddGrid("ui_map", 1024, 1024);
        chain = AddGrid("puzzle.skipchain", 256, 16);
        ash = AddGrid("ash", 32, 32);
        AddFont("font_titlebutton");
        AddFont("font_talking");
        AddSounds({"sfx.buttonover", "sfx.buttonclick", chargedSound});
        LoadStrings(u"[Button_Skip] Skip\n[SkipPuzzleWarning] Skip this puzzle?\n");
        meter.Setup();
    }

    // A step of 0 seconds refreshes the meter's geometry without adding charge.
    void Step(float seconds = frameSeconds) { Frame({widget}, seconds); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    // The pointer on the middle of the button's hit rectangle, where it is now.
    void PointAtButton()
    {
        // The rectangle is relative to the button's offset, and the button moves with the meter,
        // so the point is worked out afresh at each call.
        const Rect area = meter.skipButton.GetRect();
        MoveTo(static_cast<int>(meter.skipButton.GetOffsetX()) + area.x + area.width / 2,
               static_cast<int>(meter.skipButton.GetOffsetY()) + area.y + area.height / 2);
    }

    // Asks for both, since the full state and the enabled button are separate and a taken skip
    // turns the button off.
    bool Full() const { return meter.state == 1 && meter.skipButton.IsEnabled(); }
};

TEST_F(SkipPuzzleMeterTest, TheFillShowsItsArtUpToTheEasedCharge)
{
    struct Row {
        float charge;
        float shown; // of the 165 pixels
    };
    // The easing is symmetrical about one half: 0.30041 and 0.69959 add up to 1.
    for (const Row& row : {Row{0.25f, 0.30041f}, Row{0.5f, 0.5f}, Row{0.75f, 0.69959f}}) {
        SCOPED_TRACE(row.charge);
        meter.SetCharge(row.charge);
        Step(0);
        const float left = 640 - 96;
        // For a charge of 0.25 this is 14 + 0.30041 * 165, about 63.57 pixels, which puts the
        // right edge at x 607.57 and u at 0.0621.
        const float pixels = 14 + row.shown * 165;
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE(corner);
            // Corners 0 and 1 are the top edge and 2 and 3 the bottom; the odd ones are on the
            // right.
            const bool right = corner % 2 == 1;
            SpriteVertex kept;
            // Both the sprite's own copy and the vertex in the shared buffer are read, so an
            // update that changed just one of them fails.
            meter.fill.GetVertex(0, corner, &kept);
            const auto written =
                shader.VertexAt<SpriteVertex>(sharedVertexKey, meter.fill.instances[0].firstVertex0 + corner);
            for (const SpriteVertex& vertex : {kept, written}) {
                EXPECT_NEAR(vertex.x, right ? left + pixels : left, 1e-3f);
                // u is cut at the same pixel as x, so more charge uncovers more of the art and
                // does not stretch it.
                EXPECT_NEAR(vertex.u, right ? pixels / 1024 : 0, 1e-6f);
                EXPECT_FLOAT_EQ(vertex.y, corner < 2 ? 720 - 32 : 720 + 32);
            }
        }
    }
}

TEST_F(SkipPuzzleMeterTest, AChargeRestoredAtHalfFillsInSixtySecondsWithTheSoundOnce)
{
    meter.SetCharge(0.5f);
    int starts = 0;
    int playing = 0;
    int fullAt = -1;
    // The missing half takes 60 seconds, 3600 frames, which means a charge of 1/120 per second.
    // The 180 frames after that leave three seconds for a wrongly repeated sound to show up.
    for (int frame = 1; frame <= 3600 + 180; ++frame) {
        Step();
        const int now = Playing(chargedSound);
        // Counts rises in the number playing, so a sound that lasts many frames is one start.
        starts += now > playing ? 1 : 0;
        playing = now;
        if (fullAt < 0 && Full())
            fullAt = frame;
    }
    // A float sum of 3600 steps lands within a frame or two of the minute.
    EXPECT_NEAR(fullAt, 3600, 2);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(meter.GetCharge(), 1);
    EXPECT_GT(meter.glow.GetParticleCount(), 0);
}

TEST_F(SkipPuzzleMeterTest, AChargeRestoredFullEnablesTheButtonAtTheNextUpdateWithoutTheSound)
{
    meter.SetCharge(1);
    // SetCharge alone does not enable the button; the next update does.
    EXPECT_FALSE(meter.skipButton.IsEnabled());
    Step();
    EXPECT_TRUE(Full());
    EXPECT_EQ(meter.glow.GetSourceCount(), 1);
    // Half a second more, so that a late sound would be noticed as well.
    Steps(30);
    EXPECT_EQ(Playing(chargedSound), 0);
}

TEST_F(SkipPuzzleMeterTest, SetChargeKeepsToTheMeter)
{
    struct Row {
        float given;
        float kept;
    };
    // NaN needs its own row because every ordered comparison with it is false, so a clamp made of
    // comparisons could let it through.
    for (const Row& row : {Row{0.3f, 0.3f}, Row{-0.5f, 0}, Row{1.5f, 1}, Row{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        meter.SetCharge(row.given);
        EXPECT_FLOAT_EQ(meter.GetCharge(), row.kept) << row.given;
    }
}

TEST_F(SkipPuzzleMeterTest, TheWarningShowsOverTheEnabledButtonAndTheClickRequestsTheSkip)
{
    meter.SetCharge(0.5f);
    Step();
    PointAtButton();
    Step();
    EXPECT_FALSE(meter.warning.IsActive()) << "disabled while charging";

    // Becoming full under the pointer shows the warning in that same update.
    meter.SetCharge(1);
    Step();
    // Aims again because the full meter rises and may have carried the button with it; the press
    // below has to land on it.
    PointAtButton();
    ASSERT_TRUE(meter.warning.IsActive());
    EXPECT_EQ(std::u16string(meter.warning.GetText().data), u"Skip this puzzle?");
    const Rect area = meter.skipButton.GetRect();
    // Centres the warning over the hit rectangle. With a rectangle 100 wide and a warning 160
    // wide, the text starts (100 - 160) / 2 = -30 pixels from the rectangle's left edge.
    EXPECT_FLOAT_EQ(meter.warning.x, meter.skipButton.GetOffsetX() + static_cast<float>(area.x) +
                                         (static_cast<float>(area.width) - meter.warning.GetWidth()) / 2);

    Press();
    Step();
    // The press alone only holds the button; the request comes with the release.
    EXPECT_EQ(meter.pressed, 0);
    EXPECT_TRUE(meter.IsButtonBusy());
    EXPECT_FALSE(meter.IsSkipRequested());
    Release();
    Step();
    EXPECT_EQ(meter.pressed, -1);
    EXPECT_TRUE(meter.IsSkipRequested());
    EXPECT_FALSE(meter.skipButton.IsEnabled());
    EXPECT_FALSE(meter.warning.IsActive());

    // The pointer stays on the button: the request holds, the button and warning stay off.
    PointAtButton();
    Steps(60);
    EXPECT_TRUE(meter.IsSkipRequested());
    EXPECT_FALSE(meter.skipButton.IsEnabled());
    EXPECT_FALSE(meter.warning.IsActive());

    meter.Stop();
    EXPECT_FALSE(meter.IsActive());
    // Stopping also drops the request, so an owner has to read it before calling Stop.
    EXPECT_FALSE(meter.IsSkipRequested());
}

TEST_F(SkipPuzzleMeterTest, TheChainPhaseGrowsAtOneTwentiethPerSecondAlsoWhenFull)
{
    for (const float charge : {0.0f, 1.0f}) {
        SCOPED_TRACE(charge);
        // Setup starts the phase at 0 again; without it the second pass would end near 0.1.
        meter.Setup();
        meter.SetCharge(charge);
        Steps(60);
        // 60 frames make one second, and 1/20 of a cycle per second gives 0.05.
        EXPECT_NEAR(meter.chainPhase, 0.05f, 1e-5f);
        EXPECT_EQ(meter.state, charge < 1 ? 0 : 1);
    }
}

// Which gear of the chain the point lies on, by its distance from the centre; -1: none.
int GearAt(const SkipMeterChain& chain, const PathPoint& point)
{
    for (int i = 0; i < chain.gears.count; ++i) {
        const SkipMeterGear& gear = chain.gears[i];
        // The tolerance is a hundredth of a pixel, so a point counts for a gear only when it is on
        // the belt's circle, not merely near it.
        if (std::fabs(std::hypot(point.x - gear.x, point.y - gear.y) - gear.size * beltRadius) < 1e-2f)
            return i;
    }
    return -1;
}

// Gives 1 for the same direction, 0 for a right angle and -1 for opposite ones. Both vectors need
// some length: a zero one gives NaN, which fails the checks that use it.
float Cosine(float ax, float ay, float bx, float by) { return (ax * bx + ay * by) / std::hypot(ax, ay) / std::hypot(bx, by); }

TEST_F(SkipPuzzleMeterTest, EachChainIsAClosedBeltLeavingAndMeetingItsGearsAlongTheirRims)
{
    // Charging (the meter low) and full (risen): gear 0 moves with the meter.
    for (const float charge : {0.5f, 1.0f}) {
        SCOPED_TRACE(charge);
        meter.SetCharge(charge);
        // One frame is enough to lay out the low meter; 240 frames are four seconds for the full
        // one to rise.
        Steps(charge < 1 ? 1 : 240);
        for (const SkipMeterChain& chain : meter.chains) {
            SCOPED_TRACE(chain.side);
            const MemObjPoolFixed<PathPoint>& points = chain.path.points;
            // Each of the four gears has a point where the belt arrives and one where it leaves,
            // which makes eight, and the first point is repeated at the end.
            ASSERT_GE(points.count, 9);
            const PathPoint& first = points[0];
            const PathPoint& last = points[points.count - 1];
            EXPECT_FLOAT_EQ(first.x, last.x);
            EXPECT_FLOAT_EQ(first.y, last.y);

            // The straight runs go from gear to gear in order; each is square to the
            // radius at both ends and carries on the way the belt went round the gear.
            std::vector<int> runs;
            for (int i = 0; i + 1 < points.count; ++i) {
                const PathPoint& a = points[i];
                const PathPoint& b = points[i + 1];
                const int from = GearAt(chain, a);
                const int to = GearAt(chain, b);
                ASSERT_GE(from, 0);
                ASSERT_GE(to, 0);
                // Two neighbouring points on one gear are a piece of the way round it, not a
                // straight run.
                if (from == to)
                    continue;
                runs.push_back(from);
                // The order wraps, so the run that leaves gear 3 has to meet gear 0.
                EXPECT_EQ(to, (from + 1) % 4);
                const SkipMeterGear& start = chain.gears[from];
                const SkipMeterGear& end = chain.gears[to];
                const float dx = b.x - a.x;
                const float dy = b.y - a.y;
                EXPECT_NEAR(Cosine(a.x - start.x, a.y - start.y, dx, dy), 0, 1e-3f) << "leaving gear " << from;
                EXPECT_NEAR(Cosine(b.x - end.x, b.y - end.y, dx, dy), 0, 1e-3f) << "meeting gear " << to;
                // Needs i to be at least 1, so the path has to begin with a piece round gear 0 and
                // not with a straight run.
                const PathPoint& before = points[i - 1];
                // The way round a gear is made of short chords, so the direction may bend a little
                // at the joint; 0.9 allows about 25 degrees. A belt that turned back on itself
                // would give a negative value.
                EXPECT_GT(Cosine(a.x - before.x, a.y - before.y, dx, dy), 0.9f) << "leaving gear " << from;
                // The last point closes the path on the first.
                const PathPoint& after = points[i + 2 < points.count ? i + 2 : 1];
                EXPECT_GT(Cosine(after.x - b.x, after.y - b.y, dx, dy), 0.9f) << "meeting gear " << to;
            }
            EXPECT_EQ(runs, (std::vector<int>{0, 1, 2, 3}));

            // The ribbon lays a belt 16 pixels wide along the path.
            ASSERT_EQ(chain.ribbon.rows, 2);
            ASSERT_EQ(chain.ribbon.columns, points.count);
            for (int i = 0; i < points.count; ++i) {
                const RibbonVertex& outer = chain.ribbon.vertices[i];
                // The vertices lie row by row, so the inner edge of column i comes a whole row of
                // points later.
                const RibbonVertex& inner = chain.ribbon.vertices[points.count + i];
                EXPECT_NEAR(std::hypot(outer.x - inner.x, outer.y - inner.y), 16, 1e-3f);
                EXPECT_NEAR((outer.x + inner.x) / 2, points[i].x, 1e-3f);
                EXPECT_FLOAT_EQ(outer.v, 0);
                EXPECT_FLOAT_EQ(inner.v, 1);
            }
        }
    }
}

TEST_F(SkipPuzzleMeterTest, TheGearsAndTheBeltTravelAtOneSurfaceSpeed)
{
    meter.SetCharge(0.25f);
    Step();
    struct Sample {
        float rotation[2][4];
        float u[2];
    };
    const auto sample = [this] {
        // Copies the numbers, because the next step changes the gears and the ribbon in place.
        Sample s{};
        for (int c = 0; c < 2; ++c) {
            for (int g = 0; g < 4; ++g)
                s.rotation[c][g] = meter.chains[c].gears[g].sprite.rotation;
            s.u[c] = meter.chains[c].ribbon.vertices[0].u;
        }
        return s;
    };
    const Sample before = sample();
    Step();
    const Sample after = sample();
    // Gears 1 and 2 turn against gears 0 and 3, and the side mirrors the whole pattern for the
    // other chain.
    const float expectedSigns[4] = {1, -1, -1, 1}; // times the side
    for (int c = 0; c < 2; ++c) {
        const SkipMeterChain& chain = meter.chains[c];
        SCOPED_TRACE(chain.side);
        // 6/120 is the 1/20 of a loop per second at which the phase grows. A path 1000 pixels long
        // would move about 0.83 pixels in a frame.
        const float travel = chain.path.GetLength() * frameSeconds * 6 / 120;
        // The chain art is 256 pixels wide, so a change in u times 256 is the belt's movement in
        // pixels.
        EXPECT_NEAR((after.u[c] - before.u[c]) * 256, travel, 1e-3f);
        for (int g = 0; g < 4; ++g) {
            const SkipMeterGear& gear = chain.gears[g];
            EXPECT_EQ(gear.sign, expectedSigns[g] * chain.side) << g;
            // Angle times size is the length moved at the rim, so a gear twice as large turns half
            // as far for the same travel.
            EXPECT_NEAR((after.rotation[c][g] - before.rotation[c][g]) * gear.size, travel * gear.sign, 1e-3f) << g;
        }
    }
}

TEST_F(SkipPuzzleMeterTest, RenderDrawsGlowChainsAndMeterInOrderAndKeepsTheTransforms)
{
    meter.SetCharge(1);
    Steps(30);
    // Forgets the draws of the 30 frames, so only the render below is judged.
    shader.draws.clear();
    RenderKeepingTransforms(shader, meter);
    EXPECT_EQ(shader.unlockedWrites, 0);

    ITexture* glow = ash->slices[0].texture;
    ITexture* belt = chain->slices[0].texture;
    ITexture* art = sheet->slices[0].texture;
    std::vector<ITexture*> runs;
    for (const RecordingShaderManager::Draw& draw : shader.draws)
        if (runs.empty() || runs.back() != draw.texture)
            runs.push_back(draw.texture);
    // Must be an ASSERT: the iterators below reach five entries in. Later runs are left unchecked.
    ASSERT_GE(runs.size(), 5U);
    EXPECT_EQ(std::vector<ITexture*>(runs.begin(), runs.begin() + 5),
              (std::vector<ITexture*>{glow, belt, art, belt, art}));
}

TEST_F(SkipPuzzleMeterTest, AStoppedMeterNeitherMovesNorDraws)
{
    meter.SetCharge(0.5f);
    Step();
    meter.Stop();
    const float charge = meter.GetCharge();
    // Ten frames of charging would add about 0.0014, enough for the exact comparison to notice.
    Steps(10);
    EXPECT_EQ(meter.GetCharge(), charge);
    EXPECT_TRUE(draws.empty());
}

// Empty, half charged, filling to full as the meter rises and glows, the warning over the
// hovered button, the click that takes the skip, and the meter stopped.
TEST_F(SkipPuzzleMeterTest, ChargingFullHoveredAndSkippedAsDrawn)
{
    AddHelpTextFrame(); // the warning's frame
    DrawCourse record(shader, "Game/gameui/records/skippuzzlemeter.draws", "SkipPuzzleMeter");
    course = &record;
    MoveTo(100, 100);
    record.Note("set up empty");
    Steps(6);
    record.Note("charge 0.5");
    meter.SetCharge(0.5f);
    Steps(6);
    record.Note("charge 0.98: full in 2.4 s");
    meter.SetCharge(0.98f);
    // The missing 0.02 takes 144 frames; the other 126, about two seconds, show the meter rising
    // and glowing.
    Steps(270);
    record.Note("pointer on the button");
    // Comes after the rise, because the pointer stays where the button was at this moment.
    PointAtButton();
    Steps(30);
    record.Note("click");
    Press();
    Steps(6);
    Release();
    Steps(30);
    record.Note("stop");
    meter.Stop();
    Steps(6);
    record.Check();
}

} // namespace
