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

    SceneFlickerTest() { AddGrid("test.torchlight", 200, 100); }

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

TEST_F(SceneFlickerTest, SwaysWithinItsBandAndBreaksIntoEpisodesOnlyAfterTheCalmAtATurnsEnd)
{
    for (const std::int32_t type : {0, 1, 2}) {
        flicker.Setup("test.torchlight", 0, 0, 200, 100, type);
        float elapsed = 0;
        std::int32_t episodes = 0;
        std::int32_t last = flicker.state;
        while (elapsed < 60) {
            driver.Frame({&flicker});
            elapsed += EffectDriver::frameSeconds;
            const float alpha = flicker.sprite.GetAlpha(0);
            if (last == SceneFlicker::steady && flicker.state == SceneFlicker::episode) {
                if (episodes++ == 0) {
                    EXPECT_GE(elapsed, 3) << "type " << type;
                }
                EXPECT_GE(flicker.phase, 0);
                EXPECT_LT(flicker.phase, 8 * pi * EffectDriver::frameSeconds) << "a turn has just ended";
            }
            if (flicker.state == SceneFlicker::steady && last == SceneFlicker::steady && elapsed > 0.25f) {
                ASSERT_GE(alpha, 0.25f - 0.005f) << "type " << type << " at " << elapsed;
                ASSERT_LE(alpha, 0.41f + 1e-5f) << "type " << type << " at " << elapsed;
            }
            last = flicker.state;
        }
        EXPECT_GE(episodes, 2) << "type " << type;
    }
}

TEST_F(SceneFlickerTest, LowDetailStopsItAtTheNextUpdateForGood)
{
    flicker.Setup("test.torchlight", 0, 0, 200, 100, 2);
    driver.Run(flicker, 10);
    EXPECT_FALSE(driver.draws.empty());
    SetLowDetail(true);
    driver.Frame({&flicker});
    EXPECT_FALSE(flicker.IsActive());
    EXPECT_TRUE(driver.draws.empty());
    SetLowDetail(false);
    driver.Run(flicker, 10);
    EXPECT_FALSE(flicker.IsActive());
    EXPECT_TRUE(driver.draws.empty());
}

// A torch light swaying through its calm, then one flicker episode and the recovery; put
// out once the low-detail option is switched on.
TEST_F(SceneFlickerTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/sceneflicker.draws", "SceneFlicker", 0.25f);
    driver.course = &course;
    flicker.Setup("test.torchlight", 100, 50, 200, 100, 2);
    bool flickered = false;
    for (std::int32_t frame = 0; frame < 15 * 60 && !(flickered && flicker.state == 0); ++frame) {
        driver.Frame({&flicker});
        flickered = flickered || flicker.state == 1;
    }
    ASSERT_TRUE(flickered && flicker.state == 0) << "an episode over within 15 s";
    driver.Run(flicker, 60);
    course.Note("low detail");
    SetLowDetail(true);
    driver.Run(flicker, 30);
    EXPECT_FALSE(flicker.IsActive());
    course.Check();
}

} // namespace
