// What the visual effects show, read from their draws: the way their moving parts
// travel, the order of their pictures in a frame and how their pictures fade.
#include "Game/effects/acquireitemeffect.h"
#include "Game/effects/foundobjectpanel.h"
#include "Game/effects/hintzoneeffect.h"
#include "Game/effects/journalpage.h"
#include "Game/effects/lightning.h"
#include "Game/effects/sparks.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Public, so that the tables' rows can start effects on it.
class EffectDrawingTest : public EffectFixture {
public:
    EffectDriver driver{shader};
    Sparks sparks;
    AcquireItemEffect item;
    FoundObject_Panel panel;
    JournalPage page;
    HintZoneEffect hint;
    Lightning lightning;
    float elapsed = 0;

    EffectDrawingTest()
    {
        for (const char* name : {"flare5", "dust2", "hint_slash", "star6", "star5", "flare7", "hint_ribbon",
                                 "lightning3"})
            AddGrid(name, 32, 32);
        AddGrid("lightray", 64, 8);
        AddGrid("test.inv_key", 64, 48);
        AddGrid("journalpen", 256, 64);
        AddMask("mask.test.inv_key", 2, 1, {255, 255});
    }

    // Frames of the effect until the time, counted from its start.
    void RunTo(IEffect& effect, float seconds)
    {
        while (elapsed + EffectDriver::frameSeconds / 2 < seconds) {
            driver.Frame({&effect});
            elapsed += EffectDriver::frameSeconds;
        }
    }

    // The mean middle of the picture's quads in the last frame, and their highest alpha.
    struct Look {
        std::int32_t quads = 0;
        float x = 0, y = 0, alpha = 0;
    };
    Look LookOf(const std::string& picture) const
    {
        Look look;
        for (const DrawnQuad& quad : DrawnQuads(shader, driver.draws, picture)) {
            look.x += quad.x;
            look.y += quad.y;
            look.alpha = std::max(look.alpha, quad.Mean());
            ++look.quads;
        }
        if (look.quads) {
            look.x /= static_cast<float>(look.quads);
            look.y /= static_cast<float>(look.quads);
        }
        return look;
    }

    // A spark thrown to the right from (400, 300), slow enough to show no rays.
    IEffect& ThrowSpark(float life)
    {
        const Vector3 origin{400, 300, 0}, right{1, 0, 0}, axis{0, 0, 1};
        sparks.Start(&origin, &right, &axis, 0, 0);
        const float count[2] = {1, 1}, spacing[2] = {0, 0}, lives[2] = {life, life}, speed[2] = {100, 100};
        sparks.Emit(count, spacing, lives, speed);
        return sparks;
    }
    // An item picked up low on the left flying to a slot level with it.
    IEffect& FlyItem()
    {
        item.Start(Loader().Find("test.inv_key"), Loader().Find("mask.test.inv_key"), 300, 700, 900, 700, 0.5f, false, 0);
        return item;
    }
    IEffect& CompleteEntry()
    {
        panel.Start(100, 50, 80, 20, 0, true, false);
        return panel;
    }
    IEffect& WriteNote()
    {
        page.Start(1100, 674, 0);
        return page;
    }
};

// Screen y grows downward. Each row follows the picture's mean place between two times;
// a sign of 0 leaves that axis unchecked.
TEST_F(EffectDrawingTest, Direction)
{
    struct Case {
        const char* what;
        std::function<IEffect&(EffectDrawingTest&)> start;
        const char* picture;
        float from, to;
        int dx, dy;
    };
    const Case cases[] = {
        // Picked up low, the item arcs up along its flight and comes down onto its slot.
        {"AcquireItemEffect rising", [](EffectDrawingTest& t) -> IEffect& { return t.FlyItem(); }, "test.inv_key", 0.7f,
         0.9f, +1, -1},
        {"AcquireItemEffect landing", [](EffectDrawingTest& t) -> IEffect& { return t.FlyItem(); }, "test.inv_key", 1.2f,
         1.45f, +1, +1},
        // The pen writes rightward, then each return starts a line 8 pixels lower.
        {"JournalPage writing", [](EffectDrawingTest& t) -> IEffect& { return t.WriteNote(); }, "journalpen", 0.3f,
         1.0f, +1, 0},
        {"JournalPage next line", [](EffectDrawingTest& t) -> IEffect& { return t.WriteNote(); }, "journalpen",
         0.5f, 2.0f, 0, +1},
        // Thrown rightward, a spark falls under the gravity of 200 pixels a second squared.
        {"Sparks", [](EffectDrawingTest& t) -> IEffect& { return t.ThrowSpark(2); }, "dust2", 0.1f, 0.6f, +1, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        elapsed = 0;
        IEffect& effect = c.start(*this);
        RunTo(effect, c.from);
        const Look before = LookOf(c.picture);
        RunTo(effect, c.to);
        const Look after = LookOf(c.picture);
        ASSERT_GT(before.quads, 0);
        ASSERT_GT(after.quads, 0);
        if (c.dx) {
            EXPECT_GT((after.x - before.x) * static_cast<float>(c.dx), 1) << before.x << " to " << after.x;
        }
        if (c.dy) {
            EXPECT_GT((after.y - before.y) * static_cast<float>(c.dy), 1) << before.y << " to " << after.y;
        }
        effect.Stop();
    }
}

// Slashes of a completed entry glide right of where they are born (8 by 1 pixels, 12 left
// of the text and 7.5 above its middle), at 120 pixels a second just above the horizontal.
TEST_F(EffectDrawingTest, FoundEntrySlashesGlideRight)
{
    IEffect& effect = CompleteEntry();
    RunTo(effect, 2);
    const Look slashes = LookOf("hint_slash");
    ASSERT_GT(slashes.quads, 0);
    EXPECT_GT(slashes.x, 100 - 12 + 4 + 20);
    EXPECT_NEAR(slashes.y, 50 - 7.5f + 0.5f, 3);
}

// The pictures of one frame from the bottom up.
TEST_F(EffectDrawingTest, DrawOrder)
{
    struct Case {
        const char* what;
        std::function<IEffect&(EffectDrawingTest&)> start;
        float at;
        std::vector<std::string> order;
    };
    const Vector3 source{196, 768, 4000}, target{400, 300, 48000};
    const Vector3 from{300, 200, 1000}, to{700, 500, 1000};
    const Case cases[] = {
        // The trail, then the item's outline and the item itself.
        {"AcquireItemEffect", [](EffectDrawingTest& t) -> IEffect& { return t.FlyItem(); }, 1.0f,
         {"hint_slash", "star6", "test.inv_key"}},
        // Each streak's glints under its ribbon.
        {"HintZoneEffect",
         [&](EffectDrawingTest& t) -> IEffect& {
             t.hint.Start(7, &source, &target, 100, 2, 0);
             return t.hint;
         },
         1.0f, {"flare7", "hint_ribbon", "flare7", "hint_ribbon"}},
        // The glows along the segments under the bolt's strip.
        {"Lightning",
         [&](EffectDrawingTest& t) -> IEffect& {
             t.lightning.Build(&from, &to, 0xFFFF7855, 0xFF7EFAFF, 0.4f, 1, 2, 0.5f, 0, false);
             return t.lightning;
         },
         0.3f, {"flare7", "lightning3"}},
        // The sparks, their glows, then the rays of their trails.
        {"Sparks",
         [](EffectDrawingTest& t) -> IEffect& {
             const Vector3 origin{400, 300, 0}, right{1, 0, 0}, axis{0, 0, 1};
             t.sparks.Start(&origin, &right, &axis, 0, 0);
             const float count[2] = {3, 3}, spacing[2] = {0, 0}, lives[2] = {2, 2}, speed[2] = {800, 800};
             t.sparks.Emit(count, spacing, lives, speed);
             return t.sparks;
         },
         0.3f, {"flare5", "dust2", "lightray"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        elapsed = 0;
        IEffect& effect = c.start(*this);
        RunTo(effect, c.at);
        EXPECT_EQ(DrawnPictures(driver.draws), c.order);
        effect.Stop();
    }
}

// Opacity at given times: the brightest quad of the picture.
TEST_F(EffectDrawingTest, Fade)
{
    struct Case {
        const char* what;
        std::function<IEffect&(EffectDrawingTest&)> start;
        const char* picture;
        float at, alpha;
    };
    const auto note = [](EffectDrawingTest& t) -> IEffect& { return t.WriteNote(); };
    const auto spark = [](EffectDrawingTest& t) -> IEffect& { return t.ThrowSpark(1); };
    const Case cases[] = {
        // The writing pen at the envelope 8 (0.5 - 0.5 cos(2 pi t / 7)), held within 0 and 1.
        {"JournalPage fading in", note, "journalpen", 0.4f, 0.255f},
        {"JournalPage shown", note, "journalpen", 3.5f, 1},
        {"JournalPage fading out", note, "journalpen", 6.8f, 0.064f},
        // A spark's glow fades over the last 0.2 s of its life of 1 s.
        {"Sparks before the fade", spark, "dust2", 0.7f, 1},
        {"Sparks fading", spark, "dust2", 0.9f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        elapsed = 0;
        IEffect& effect = c.start(*this);
        RunTo(effect, c.at);
        EXPECT_NEAR(LookOf(c.picture).alpha, c.alpha, 0.03f);
        effect.Stop();
    }
}

} // namespace
