// The pendulum that chandeliers and tapestries swing on, and what a chandelier carries.
#include "Game/ambient/chandelier.h"
#include "Game/ambient/pendulum.h"
#include "Game/ambient/tapestry.h"
#include "Game/effects/effecthelpers.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Common/mathutil.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// 0.035 s holds three steps of 0.01 s and leaves 0.005 s in the accumulator, so one long frame
// must give the same swing as three short ones.
TEST(Pendulum, ALongFrameRunsWholeCentisecondStepsAndCarriesTheRest)
{
    Pendulum once{.length = 100, .swingSpeed = 0.5f, .swingSpeedCap = 1};
    // Copied before either pendulum moves, so both start from the same state.
    Pendulum stepped = once;
    once.Simulate(0.035f);
    EXPECT_NEAR(once.accumulator, 0.005f, 1e-6f);
    for (int i = 0; i < 3; ++i)
        stepped.Simulate(0.01f);
    EXPECT_FLOAT_EQ(once.swingAngle, stepped.swingAngle);
    EXPECT_FLOAT_EQ(once.swingSpeed, stepped.swingSpeed);
    // Two pendulums that never moved would also be equal, so this makes sure that there was motion
    // to compare.
    EXPECT_NE(once.swingAngle, 0);
}

// Each case runs ten times, so that a bad value has time to spread through angle and speed. The
// finite check catches both infinity and NaN, which a division by a zero length could give.
TEST(Pendulum, NegativeOrZeroFramesAndAZeroLengthStayFinite)
{
    const struct {
        float length, dt;
    } cases[] = {{100, -0.02f}, {100, 0}, {0, 0.01f}};
    for (const auto& c : cases) {
        Pendulum p{.length = c.length, .swingSpeed = 0.1f, .swingSpeedCap = 0.1f};
        for (int i = 0; i < 10; ++i)
            p.Simulate(c.dt);
        EXPECT_TRUE(std::isfinite(p.swingAngle)) << c.length << " " << c.dt;
        EXPECT_TRUE(std::isfinite(p.swingSpeed));
    }
}

class ChandelierTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    Chandelier chandelier;
    // 64 by 32 pixels: with the pivot (32, 0) passed to Setup, the image hangs by the middle of
    // its top edge, 32 pixels to either side.
    TextureGrid* image = AddGrid("test.chandelier", 64, 32);

    ChandelierTest()
    {
        for (const char* name : {"candleflame_normal", "flare4", "fire4", "lampglow"})
            AddGrid(name, 32, 32);
    }

    // A tapestry armed by hand: hung at (200, 50) on a 120-pixel pendulum swinging at 0.4.
    void Arm(Tapestry& tapestry) const
    {
        SetWholeImage(tapestry.sprite, image);
        tapestry.x = 200;
        tapestry.y = 50;
        tapestry.length = 120;
        // Length, speed and cap match the bare pendulum that the tapestry test steps alongside, so
        // the two can be compared angle for angle.
        tapestry.swingSpeed = 0.4f;
        tapestry.swingSpeedCap = 0.4f;
        tapestry.state = 0;
    }

    // The end of the rope on screen, where y grows downwards and angle 0 hangs straight down. The
    // scale stretches the rope: length 200 at scale 1.5 reaches 300, so from (640, 100) the tip
    // rests at (640, 400).
    Vector2 Tip() const
    {
        const float reach = chandelier.length * chandelier.scale;
        return {chandelier.x + reach * std::sin(chandelier.swingAngle),
                chandelier.y + reach * std::cos(chandelier.swingAngle)};
    }

    // The largest swing speed over the seconds.
    float PeakSpeed(float seconds)
    {
        // Takes the absolute value because the speed changes sign with the direction of the swing.
        // It moves the chandelier on, so successive calls measure successive windows of time.
        float peak = 0;
        for (float t = 0; t < seconds; t += EffectDriver::frameSeconds) {
            driver.Frame({&chandelier});
            peak = std::max(peak, std::fabs(chandelier.swingSpeed));
        }
        return peak;
    }
};

TEST_F(ChandelierTest, SwingsForEverAtItsSetUpSpeedAndAPushDiesAwayToIt)
{
    chandelier.Setup(image, 32, 0, 640, 100, 200, 0.011f);
    EXPECT_NE(chandelier.swingAngle, 0) << "starts in mid-swing";
    // Two windows of 20 s, each several swings long, must reach the same peak; a swing that slowly
    // died would show a lower second one.
    EXPECT_NEAR(PeakSpeed(20), 0.011f, 2e-4f);
    EXPECT_NEAR(PeakSpeed(20), 0.011f, 2e-4f);

    // The push takes the sign of the current speed, so it speeds the swing up whichever way it is
    // going. It adds about 0.052, hence the peak above 0.05.
    chandelier.swingSpeed += SignOf(chandelier.swingSpeed) * pi / 60;
    float previous = PeakSpeed(2);
    EXPECT_GT(previous, 0.05f);
    for (int window = 0; window < 20; ++window) {
        // A swing takes 5.2 s, so 3 s covers more than half of one and takes in a pass through the
        // lowest point, where the speed peaks. A shorter window could miss it and make the peaks
        // rise and fall.
        const float peak = PeakSpeed(3);
        EXPECT_LE(peak, previous + 1e-4f) << "window " << window;
        EXPECT_GE(peak, 0.011f - 2e-4f) << "window " << window;
        previous = peak;
    }
    EXPECT_LT(previous, 0.02f) << "back towards the set-up speed";
}

TEST_F(ChandelierTest, CandlesFollowTheTipAndLampsTakeTheirFactors)
{
    chandelier.Setup(image, 32, 0, 640, 100, 200, 0.3f);
    chandelier.scale = 1.5f;
    chandelier.AddCandle(0, 0, 1);
    chandelier.AddCandle(0, 40, 0.5f);
    // The rate of 4 comes out as 4/3, and the size factor 1.4 widens the 32-pixel glow to 44.8.
    // The colour's red and green bytes, FF and D6, must be the values of their curves at 0.
    chandelier.AddLamp(10, 20, 1.4f, 0.65f, 4, static_cast<std::int32_t>(0xFFFFD660));
    LampGlow& lamp = chandelier.lamps[0].glow;
    EXPECT_FLOAT_EQ(lamp.rate, 4.0f / 3);
    EXPECT_FLOAT_EQ(lamp.alpha, 0.65f);
    EXPECT_FLOAT_EQ(lamp.glow.width, 32 * 1.4f);
    EXPECT_EQ(ParticleShader0::EvaluateCurve(0, lamp.glow.redCurve), 0xFF);
    EXPECT_EQ(ParticleShader0::EvaluateCurve(0, lamp.glow.greenCurve), 0xD6);
    EXPECT_TRUE(lamp.IsVisible());

    for (int frame = 0; frame < 90; ++frame) {
        driver.Frame({&chandelier});
        // Worked out after the frame, because the frame has just moved the swing.
        const Vector2 tip = Tip();
        const Sprite& first = chandelier.candles[0].flame.candle;
        ASSERT_NEAR(first.x, tip.x, 1e-3f);
        ASSERT_NEAR(first.y, tip.y, 1e-3f);
        const Sprite& second = chandelier.candles[1].flame.candle;
        // Only the distance is checked, as the offset may turn with the swing: 40 pixels at scale
        // 1.5 stay 60 from the tip. The candle's own size is 0.5 * 1.5 = 0.75.
        ASSERT_NEAR(std::hypot(second.x - tip.x, second.y - tip.y), 40 * 1.5f, 1e-3f);
        ASSERT_FLOAT_EQ(chandelier.candles[1].flame.scale, 0.75f);
    }
    const LampGlow& glow = chandelier.lamps[0].glow;
    // Base size, lamp factor and chandelier scale multiply: 0.945 at least and 1.05 at most.
    EXPECT_FLOAT_EQ(glow.glow.size.min, 0.45f * 1.4f * 1.5f);
    EXPECT_FLOAT_EQ(glow.glow.size.max, 0.5f * 1.4f * 1.5f);
    EXPECT_GT(glow.emitter.GetGroupParticleCount(LampGlow::glowGroup), 0);
}

TEST_F(ChandelierTest, ShearLeansTheImageByEachCornersDropBelowTheRope)
{
    chandelier.Setup(image, 32, 0, 640, 100, 200, 0.3f);
    chandelier.shear = true;
    chandelier.swingAngle = 0.2f;
    chandelier.swingSpeed = 0;
    driver.Frame({&chandelier});
    const Sprite& sprite = chandelier.sprite;
    EXPECT_EQ(sprite.rotation, 0);
    for (int corner = 0; corner < 4; ++corner) {
        SpriteVertex v;
        sprite.GetVertex(0, corner, &v);
        // Takes the lean back out: each corner is shifted by its drop below the hanging point
        // times the sine of the angle. At 0.2 a corner 200 below moves about 39.7 and one 232
        // below about 46.1; without the shift both must lie 32 from the middle.
        const float upright = v.x - (v.y - chandelier.y) * std::sin(chandelier.swingAngle);
        EXPECT_NEAR(std::fabs(upright - 640), 32, 0.01f) << "corner " << corner;
        // Shearing moves corners sideways only, so they keep the upright heights: 100 + 200 at the
        // top and 32 more at the bottom.
        EXPECT_GE(v.y, 300 - 0.01f);
        EXPECT_LE(v.y, 332 + 0.01f);
        // The vertices sent to the shader must carry the same lean as those the sprite reports.
        const auto written = shader.VertexAt<SpriteVertex>(sharedVertexKey, sprite.instances[0].firstVertex0 + corner);
        EXPECT_EQ(written.x, v.x);
    }
}

// Stop empties the candles but leaves the lamps in their list, so code that reads the lamps after
// a stop still finds them until the next Setup.
TEST_F(ChandelierTest, NullTextureStaysIdleAndStopKeepsOnlyTheLamps)
{
    chandelier.Setup(nullptr, 0, 0, 0, 0, 100, 0.1f);
    EXPECT_FALSE(chandelier.IsActive());

    chandelier.Setup(image, 32, 0, 640, 100, 200, 0.1f);
    chandelier.AddCandle(0, 0, 1);
    chandelier.AddLamp(0, 0, 1, 0.65f, 4, static_cast<std::int32_t>(0xFFFFD660));
    chandelier.Stop();
    EXPECT_FALSE(chandelier.IsActive());
    EXPECT_EQ(chandelier.candles.count, 0);
    EXPECT_EQ(chandelier.lamps.count, 1);
    chandelier.Setup(image, 32, 0, 640, 100, 200, 0.1f);
    EXPECT_EQ(chandelier.lamps.count, 0) << "the next set-up empties the lamps";
}

TEST_F(ChandelierTest, TapestryIsIdleUntilArmedAndThenTipsOnTheSamePendulum)
{
    Tapestry tapestry;
    EXPECT_FALSE(tapestry.IsActive());
    driver.Frame({&tapestry});
    EXPECT_TRUE(driver.draws.empty());

    Arm(tapestry);
    // Stepped with the same frame time as the tapestry, so any difference in angle would come from
    // the tapestry itself.
    Pendulum same{.length = 120, .swingSpeed = 0.4f, .swingSpeedCap = 0.4f};
    for (int frame = 0; frame < 30; ++frame) {
        driver.Frame({&tapestry});
        same.Simulate(EffectDriver::frameSeconds);
    }
    EXPECT_FLOAT_EQ(tapestry.swingAngle, same.swingAngle);
    EXPECT_FLOAT_EQ(tapestry.sprite.rotationX, tapestry.swingAngle);
    // The picture hangs at the tip: at angle 0 its y is 50 + 120 = 170, and it rises as the swing
    // widens.
    EXPECT_FLOAT_EQ(tapestry.sprite.y, 50 + 120 * std::cos(tapestry.swingAngle));
    EXPECT_FALSE(driver.draws.empty());
    tapestry.Stop();
    EXPECT_FALSE(tapestry.IsActive());
}

// A chandelier with two candles and a lamp, pushed once, swinging through two seconds, then
// on through its second swing (a swing takes 5.2 s on its 200-pixel length) as the push dies
// away.
TEST_F(ChandelierTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/chandelier.draws", "Chandelier", 0.25f);
    driver.course = &course;
    chandelier.Setup(image, 32, 0, 640, 100, 200, 0.011f);
    chandelier.AddCandle(-20, 10, 1);
    chandelier.AddCandle(20, 10, 1);
    chandelier.AddLamp(0, 20, 1, 0.65f, 4, static_cast<std::int32_t>(0xFFFFD660));
    driver.Run(chandelier, 30);
    course.Note("push");
    chandelier.swingSpeed += SignOf(chandelier.swingSpeed) * pi / 60;
    driver.Run(chandelier, 120);
    course.PassUnseen(3, 0.5f);
    // With the 2.5 s before it this makes 11.5 s, enough for two swings of 5.2 s.
    driver.Run(chandelier, 9 * 60);
    course.Check();
}

// A hanging cloth on a heavier pull: pushed hard, its picture leans instead of turning,
// and its candle keeps its height; through a whole swing (4.2 s) and into the next, the
// push dying away.
TEST_F(ChandelierTest, DrawsItsCourseSheared)
{
    DrawCourse course(shader, "Game/ambient/records/chandeliersheared.draws", "Chandelier", 0.25f);
    driver.course = &course;
    chandelier.Setup(image, 32, 0, 640, 100, 200, 0.011f);
    chandelier.shear = true;
    chandelier.gravity = 300;
    chandelier.AddCandle(0, 60, 1);
    course.Note("push");
    // Ten times the push of the upright course, so that the lean shows clearly.
    chandelier.swingSpeed += SignOf(chandelier.swingSpeed) * pi / 6;
    driver.Run(chandelier, 6 * 60);
    course.Check();
}

using TapestryTest = ChandelierTest;

// A tapestry armed by hand tipping to and fro on its pendulum, through two whole swings
// (4 s each on a 120-pixel length).
TEST_F(TapestryTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/ambient/records/tapestry.draws", "Tapestry", 0.25f);
    driver.course = &course;
    Tapestry tapestry;
    Arm(tapestry);
    // 8.5 s: two swings of 4 s and the start of a third.
    driver.Run(tapestry, 8 * 60 + 30);
    course.Check();
}

} // namespace
