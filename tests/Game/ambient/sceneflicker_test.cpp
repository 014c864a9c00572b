// Light flicker read from a scene's `Flicker` element, and its sway and episodes.
#include "Game/ambient/sceneflicker.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/xmldocument.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneFlickerTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    SceneFlicker flicker;

    // The picture's 200 x 100 size is what target sizes are measured against when the tests expect
    // a scale.
    SceneFlickerTest() { AddGrid("test.torchlight", 200, 100); }

    // Wraps the attributes in a single element and loads from it. The document and its text are
    // gone when this returns, while the tests go on reading and running the flicker.
    void Load(const std::u16string& attributes)
    {
        const std::u16string text = u"<Flicker " + attributes + u"/>";
        XmlDocument document(text.c_str());
        flicker.Load(document.GetRoot());
    }
};

TEST_F(SceneFlickerTest, TypeComesFromTheTypeAttributeInAnyCase)
{
    const struct {
        const char16_t* attribute;
        // In radians a second, so pi is half a turn a second and 8 pi is four turns.
        FloatRange slow;
    } cases[] = {
        {u"type=\"TORCH\"", {pi, 8 * pi}},
        {u"type=\"torch\"", {pi, 8 * pi}},
        {u"type=\"Torch\"", {pi, 8 * pi}},
        {u"", {0.8f * pi, 1.8f * pi}},
        {u"type=\"candle\"", {0.8f * pi, 1.8f * pi}},
        {u"type=\"lamp\"", {pi, 3 * pi}},
        {u"type=\"LAMP\"", {pi, 3 * pi}},
    };
    // One flicker is loaded again for each case, so a row without a type, coming after the torch
    // rows, also shows that the earlier type does not linger.
    for (const auto& c : cases) {
        Load(u"texture=\"test.torchlight\" " + std::u16string(c.attribute));
        ASSERT_TRUE(flicker.IsActive());
        EXPECT_FLOAT_EQ(flicker.slowSpeed.min, c.slow.min);
        EXPECT_FLOAT_EQ(flicker.slowSpeed.max, c.slow.max);
    }
    EXPECT_EQ(SceneFlicker::TypeFromName(u"tOrCh"), SceneFlicker::torch);
    EXPECT_EQ(SceneFlicker::TypeFromName(u""), SceneFlicker::plain);
    EXPECT_EQ(SceneFlicker::TypeFromName(u"lamp"), SceneFlicker::lamp);
}

TEST_F(SceneFlickerTest, PlacementSizeAndDepthFromTheElement)
{
    // A missing, empty or unreadable x gives 0, and a missing or empty target size keeps the
    // picture's own size. With sizes given, 400 / 200 scales x by 2 and 50 / 100 scales y by 0.5.
    const struct {
        const char16_t* attributes;
        float x, y, scaleX, scaleY, depth;
    } cases[] = {
        {u"texture=\"test.torchlight\"", 0, 0, 1, 1, 7},
        {u"texture=\"test.torchlight\" x=\"\" targetWidth=\"\" depth=\"\"", 0, 0, 1, 1, 7},
        {u"texture=\"test.torchlight\" x=\"12.5\" y=\"30\" targetWidth=\"400\" targetHeight=\"50\" depth=\"42\"", 12.5f,
         30, 2, 0.5f, 42},
        {u"texture=\"test.torchlight\" x=\"left\"", 0, 0, 1, 1, 7},
    };
    for (const auto& c : cases) {
        // Set again for each row because the element's depth replaces it: without this the last
        // row would find the 42 of the row before. A missing or empty depth attribute leaves this
        // 7 in place.
        flicker.SetDepth(7);
        Load(c.attributes);
        ASSERT_TRUE(flicker.IsActive());
        EXPECT_EQ(flicker.sprite.x, c.x);
        EXPECT_EQ(flicker.sprite.y, c.y);
        EXPECT_FLOAT_EQ(flicker.sprite.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(flicker.sprite.scaleY, c.scaleY);
        EXPECT_EQ(flicker.GetDepth(), c.depth);
        EXPECT_EQ(flicker.sprite.blend[0], 4);
    }
}

TEST_F(SceneFlickerTest, AMissingTextureOrElementLeavesItIdleAndUndrawn)
{
    // An unknown texture, no texture attribute, and a name with a character beyond the 8-bit
    // range. The hex escape ends before the r, which is no hex digit.
    for (const char16_t* attributes : {u"texture=\"nav.nosuchlight\"", u"", u"texture=\"nav.t\x0100rch\""}) {
        Load(attributes);
        EXPECT_FALSE(flicker.IsActive());
        driver.Frame({&flicker});
        EXPECT_TRUE(driver.draws.empty());
    }
    flicker.Setup(nullptr, 0, 0, 10, 10, 1);
    EXPECT_FALSE(flicker.IsActive());
    flicker.Load(nullptr);
    EXPECT_FALSE(flicker.IsActive());
}

// Each episode comes at the end of a slow turn once its calm is over: the first calm
// lasts 3 s, each later one its type's calm range, and a slow turn at most 2 pi over the
// slowest slow speed. An episode of its turns at its fast speed lasts from the fewest
// turns at the highest speed to the most at the lowest.
TEST_F(SceneFlickerTest, SwaysWithinItsBandAndBreaksIntoEpisodesOnlyAfterTheCalmAtATurnsEnd)
{
    // Episode lengths are turns times two half turns, over the speed. In the first row 4 turns at
    // 22 half turns a second take 8 / 22 = 0.36 s, and 8 turns at 19 take 16 / 19 = 0.84 s.
    const struct {
        std::int32_t type;
        float calmMin, calmMax, slowest; // s, s, half turns a second
        float episodeMin, episodeMax;    // s
    } cases[] = {
        {0, 3, 9, 1, 2 * 4 / 22.0f, 2 * 8 / 19.0f},
        {1, 3, 11, 0.8f, 2 * 6 / 14.0f, 2 * 10 / 12.0f},
        {2, 3, 6, 1, 2 * 8 / 16.0f, 2 * 14 / 12.0f},
    };
    constexpr float frame = EffectDriver::frameSeconds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        flicker.Setup("test.torchlight", 0, 0, 200, 100, c.type);
        // Seconds for one full turn at the slowest speed: 2 s at one half turn a second, 2.5 s at
        // 0.8.
        const float turn = 2 / c.slowest;
        float elapsed = 0;
        float since = 0; // in the calm or the episode
        std::int32_t episodes = 0;
        std::int32_t last = flicker.state;
        while (elapsed < 60) {
            driver.Frame({&flicker});
            elapsed += frame;
            since += frame;
            const float alpha = flicker.sprite.GetAlpha(0);
            if (last == SceneFlicker::steady && flicker.state == SceneFlicker::episode) {
                // The first calm has a fixed length, so its lower bound serves as its upper one
                // too. The increment also makes the messages below count episodes from 1.
                const float calmMax = episodes++ == 0 ? c.calmMin : c.calmMax;
                EXPECT_GE(since, c.calmMin) << "calm before episode " << episodes;
                // The calm may run out just after a turn has ended, and the episode then waits for
                // nearly another whole turn. In the second row that allows 11 + 2.5 = 13.5 s, plus
                // a frame.
                EXPECT_LE(since, calmMax + turn + frame) << "calm before episode " << episodes;
                EXPECT_GE(flicker.phase, 0);
                // The phase restarts at the end of a turn. The fastest slow speed of the types is
                // 8 pi a second, so one frame can carry it at most about 0.42 past zero.
                EXPECT_LT(flicker.phase, 8 * pi * frame) << "a turn has just ended";
                since = 0;
            }
            if (last == SceneFlicker::episode && flicker.state == SceneFlicker::steady) {
                EXPECT_GE(since, c.episodeMin - frame) << "episode " << episodes;
                EXPECT_LE(since, c.episodeMax + frame) << "episode " << episodes;
                since = 0;
            }
            // The band applies to plain swaying, so the first quarter second, the episodes and the
            // frames on which the state changes are left out.
            if (flicker.state == SceneFlicker::steady && last == SceneFlicker::steady && elapsed > 0.25f) {
                ASSERT_GE(alpha, 0.25f - 0.005f) << "at " << elapsed;
                ASSERT_LE(alpha, 0.41f + 1e-5f) << "at " << elapsed;
            }
            last = flicker.state;
        }
        // Even in the slowest row, with the longest calms, turns and episodes, the third episode
        // begins after about 36 s of the 60.
        EXPECT_GE(episodes, 3);
    }
}

TEST_F(SceneFlickerTest, LowDetailStopsItAtTheNextUpdateForGood)
{
    flicker.Setup("test.torchlight", 0, 0, 200, 100, 2);
    driver.Run(flicker, 10);
    EXPECT_FALSE(driver.draws.empty());
    SetLowDetail(true);
    // Switching the option does nothing by itself; the flicker notices it in its update and stops
    // before drawing, so this very frame is already empty.
    driver.Frame({&flicker});
    EXPECT_FALSE(flicker.IsActive());
    EXPECT_TRUE(driver.draws.empty());
    // Turning detail back up must not revive a flicker that has stopped.
    SetLowDetail(false);
    driver.Run(flicker, 10);
    EXPECT_FALSE(flicker.IsActive());
    EXPECT_TRUE(driver.draws.empty());
}

// A torch light swaying through its first calm of 3 s, then a flicker episode and the
// recovery, a calm of 3 to 6 s and a second episode; put out once the low-detail option
// is switched on.
TEST_F(SceneFlickerTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/sceneflicker.draws", "SceneFlicker", 0.25f);
    driver.course = &course;
    flicker.Setup("test.torchlight", 100, 50, 200, 100, 2);
    std::int32_t episodes = 0;
    // Two episodes take at most 3 + 2 + 2.33 s and then 6 + 2 + 2.33 s, about 17.7 s, which leaves
    // room within 25 s.
    for (std::int32_t frame = 0; frame < 25 * 60 && episodes < 2; ++frame) {
        const std::int32_t before = flicker.state;
        driver.Frame({&flicker});
        episodes += before == SceneFlicker::episode && flicker.state == SceneFlicker::steady ? 1 : 0;
    }
    ASSERT_EQ(episodes, 2) << "two episodes over within 25 s";
    // One second of the next calm, which lasts at least 3 s, so a third episode cannot begin
    // before the option is switched.
    driver.Run(flicker, 60);
    course.Note("low detail");
    SetLowDetail(true);
    driver.Run(flicker, 30);
    EXPECT_FALSE(flicker.IsActive());
    course.Check();
}

} // namespace
