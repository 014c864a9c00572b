/*
 * Steps two scripted appearances, the hut and the cottage, one frame at a time and checks their
 * states, timings, voice lines and drawn pictures. Each fixture registers pictures and loads flags
 * in its constructor, then a test calls Setup before the first Step. From there the flags carry
 * control: the test sets one to move a scene on, and the hut sets one that the test reads back.
 * The voice queue belongs to the shared Voices instance, so the test that examines it clears it
 * between cases.
 */
#include "Game/battles/enchantressappearances.h"

#include "Game/battles/support/screenview.h"
#include "Game/core/voices.h"
#include "Game/gameui/menusystem.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class EnchantressHutTest : public SetPieceFixture {
protected:
    EnchantressHut hut;

    EnchantressHutTest()
    {
        for (const char* name : {"flare7", "snow", "star5", "nav.enchantress", "enchantress_bust", "nav.lightmap",
                                 "null", "nav.portal0", "nav.portal1", "nav.portal2"})
            AddGrid(name, 64, 64);
        AddSound("sfx.enchantresshut", 1);
        LoadWithFlags("", {"HutEnchantressVanish", "LairPortalOpen", "EchantressRooftopEscape"});
    }

    // Seconds until the state changes from the one it is in.
    float TimeInState()
    {
        // The frame that changes the state is counted too, so the result is a whole number of
        // frames. A state that never ends gives about 20 instead of hanging the test.
        const std::int32_t from = hut.state;
        float seconds = 0;
        while (hut.state == from && seconds < 20) {
            Step(hut);
            seconds += EffectDriver::frameSeconds;
        }
        return seconds;
    }
};

// Walks the four timed phases in order. TimeInState returns with the hut already in the next
// state, so each pass starts where the last one stopped: 2 + 9 + 3 + 1 = 15 s up to the grey
// portal. The single Step taken before the loop already belongs to the prelude and is covered by
// the 0.05 s tolerance.
TEST_F(EnchantressHutTest, SheSpeaksOnceAndLeavesHerPortalOpen)
{
    hut.Setup(nullptr);
    EXPECT_EQ(hut.portal.state, Portal::stateOpen) << "open from the start";
    Step(hut);
    EXPECT_EQ(hut.state, EnchantressHut::statePrelude);
    EXPECT_TRUE(hut.IsShowing());
    struct Phase {
        std::int32_t state;
        float seconds;
    };
    for (const Phase& phase : {Phase{EnchantressHut::statePrelude, 2}, Phase{EnchantressHut::stateSpeaking, 9},
                               Phase{EnchantressHut::stateReceding, 3}, Phase{EnchantressHut::stateSettling, 1}}) {
        SCOPED_TRACE(phase.state);
        ASSERT_EQ(hut.state, phase.state);
        EXPECT_NEAR(TimeInState(), phase.seconds, 0.05f);
        // TimeInState has just run the prelude out, so the sound and the raised subtitle anchor
        // are read as she begins to speak. The anchor must be back at 78 once she has gone.
        if (phase.state == EnchantressHut::statePrelude) {
            EXPECT_TRUE(Playing("sfx.enchantresshut"));
            EXPECT_EQ(GetSubtitleAnchor(), 670);
        }
    }
    EXPECT_EQ(hut.state, EnchantressHut::stateGreyPortal);
    EXPECT_FALSE(hut.IsShowing());
    EXPECT_TRUE(IsFlagSet(u"HutEnchantressVanish"));
    EXPECT_EQ(GetSubtitleAnchor(), 78);
    // Sixty frames are one second, enough for the opening to settle before it is compared within a
    // thousandth.
    for (int i = 0; i < 60; ++i)
        Step(hut);
    EXPECT_NEAR(hut.portal.openAmount, 0.4f, 1e-3f) << "grey and half open";
    EXPECT_EQ(hut.portal.items[0].ends, 0xFFB2B27Cu);

    // The flag is noticed in the next Step; the same portal item is then read again, so its colour
    // must change along with the opening.
    SetFlag(u"LairPortalOpen");
    Step(hut);
    EXPECT_EQ(hut.state, EnchantressHut::stateOpenPortal);
    for (int i = 0; i < 60; ++i)
        Step(hut);
    EXPECT_NEAR(hut.portal.openAmount, 1, 1e-3f);
    EXPECT_EQ(hut.portal.items[0].ends, 0xFFE4E55Bu);
}

// Back to front: her portal, her glow, her figure, her bust; the bust comes in over
// 0.2 s as the figure goes.
TEST_F(EnchantressHutTest, HerBustTakesTheFiguresPlaceInFrontOfThePortal)
{
    hut.Setup(nullptr);
    Step(hut);
    const auto frames = [&](float seconds) {
        // Rounded because the quotient may land just under a whole number: 0.1 s should be 6
        // frames, and cutting the fraction off could make it 5.
        for (long i = std::lround(seconds / EffectDriver::frameSeconds); i > 0; --i)
            Step(hut);
    };
    const auto alpha = [&](const char* picture) { return FirstAlpha(shader, driver.draws, picture); };
    frames(1);
    EXPECT_NEAR(alpha("nav.enchantress"), 1, 0.01f) << "before she speaks";
    EXPECT_EQ(alpha("enchantress_bust"), 0);
    // The cap of 300 frames is 5 s, well over the 2 s prelude; the assertion below tells a timeout
    // from an arrival.
    for (int i = 0; i < 300 && hut.state != EnchantressHut::stateSpeaking; ++i)
        Step(hut);
    ASSERT_EQ(hut.state, EnchantressHut::stateSpeaking);
    // Half of the 0.2 s change, so both pictures stand at 0.5. The drawing order is taken here,
    // while figure and bust are both partly visible.
    frames(0.1f);
    EXPECT_NEAR(alpha("enchantress_bust"), 0.5f, 0.01f);
    EXPECT_NEAR(alpha("nav.enchantress"), 0.5f, 0.01f);
    const std::vector<std::string> order = {"flare7", "snow", "nav.enchantress", "enchantress_bust"};
    EXPECT_EQ(DrawnPictures(driver.draws, order), order);
    frames(0.1f);
    EXPECT_NEAR(alpha("enchantress_bust"), 1, 0.01f);
    EXPECT_NEAR(alpha("nav.enchantress"), 0, 0.01f);
}

// Her appearance from the prelude to the grey portal she leaves, opened in full later and
// staying open into the second turn of its slowest streak (13.3 s).
TEST_F(EnchantressHutTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/enchantresshut.draws", "EnchantressHut", 1);
    // Attached before Setup, so the record covers the appearance from its first frame.
    driver.course = &course;
    hut.Setup(nullptr);
    for (int i = 0; i < 1200 && hut.state != EnchantressHut::stateGreyPortal; ++i)
        Step(hut);
    ASSERT_EQ(hut.state, EnchantressHut::stateGreyPortal);
    for (int i = 0; i < 60; ++i)
        Step(hut);
    course.Note("the lair's portal flag set");
    SetFlag(u"LairPortalOpen");
    // 900 frames are 15 s, which passes the 13.3 s turn by 1.7 s.
    for (int i = 0; i < 15 * 60; ++i)
        Step(hut);
    course.Check();
}

} // namespace

namespace {

class EnchantressCottageTest : public SetPieceFixture {
protected:
    EnchantressCottage cottage;

    EnchantressCottageTest()
    {
        VoiceSet lines;
        lines.name.Assign(u"VO_Enchantress_Cottage");
        // Two lines are needed because SecondLineQueued looks for index 1, counted from zero.
        for (const char16_t* line : {u"vo.first", u"vo.second"})
            lines.lines.AddCopy(WideString(line));
        Voices::Instance()->sets.AddCopy(lines);
        for (const char* name : {"nav.portal", "nav.portal_empty", "hint_slash", "lampglow", "snow", "star5",
                                 "nav.lightmap", "enchantress_bust", "flare7", "null"})
            AddGrid(name, 64, 64);
        LoadWithFlags("", {"CottageEnchantressShown", "CottageEnchantressVanish", "CottageGardenOpen"});
    }

    bool SecondLineQueued() const
    {
        // The queue is a list linked by indices: it starts at head, follows next, and ends at -1.
        // An empty queue therefore skips the loop and gives false.
        const MemObjList<VoiceQueueEntry>& queue = Voices::Instance()->queue;
        for (std::int32_t i = queue.head; i != -1; i = queue.node(i).next)
            if (queue.node(i).value.line == 1)
                return true;
        return false;
    }
};

TEST_F(EnchantressCottageTest, TheSecondLineWaitsForAPauseInHerSpeech)
{
    struct Case {
        float from;    // s into her speech
        float silence; // of the voices then
        bool queued;
    };
    const Case cases[] = {
        {1.5f, 0.6f, false}, // too early
        {3, 0.4f, false},    // she still speaks
        {3, 0.6f, true},
        {11.95f, 0.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Voices::Instance()->queue.Clear();
        cottage.Setup(nullptr);
        // Written after Setup, these values put the cottage straight into the middle of her speech
        // without playing the scenes that lead to it.
        cottage.state = EnchantressCottage::stateSpeaking;
        cottage.timer = c.from;
        cottage.voicePending = true;
        Voices::Instance()->silenceTime = c.silence;
        Step(cottage);
        EXPECT_EQ(SecondLineQueued(), c.queued);
        EXPECT_EQ(cottage.voicePending, !c.queued);
    }
    // Her speech over before any pause: the line is dropped.
    Voices::Instance()->queue.Clear();
    cottage.timer = 12;
    Voices::Instance()->silenceTime = 0;
    Step(cottage);
    EXPECT_EQ(cottage.state, EnchantressCottage::stateReceding);
    Voices::Instance()->silenceTime = 1;
    for (int i = 0; i < 10; ++i)
        Step(cottage);
    EXPECT_FALSE(SecondLineQueued());
}

// The sparks gather from her right to the middle; the
// opening portal shakes the view, which is still while she speaks.
TEST_F(EnchantressCottageTest, TheSparksGatherAndThePortalShakesTheView)
{
    // Frames until the state has run for the seconds; false after 20 s.
    const auto until = [&](std::int32_t wanted, float seconds) {
        // Both the state and its own timer must match. With 0 seconds the wait ends as soon as the
        // state is entered; if the state has already gone by, the frames run out and the result is
        // false.
        for (int i = 0; i < 1200 && (cottage.state != wanted || cottage.timer < seconds); ++i)
            Step(cottage);
        return cottage.state == wanted && cottage.timer >= seconds;
    };
    cottage.Setup(nullptr);
    SetFlag(u"CottageEnchantressShown");
    ASSERT_TRUE(until(EnchantressCottage::stateSummoning, 1));
    const float from = cottage.emitter.groups[0].offset.x; // where the sparks are drawn
    for (int i = 0; i < 60; ++i)
        Step(cottage);
    EXPECT_LT(cottage.emitter.groups[0].offset.x, from - 1) << "towards the middle";

    const Vector3 middle{640, 384, 0};
    // Gives the farthest the middle of the 1280 by 768 screen is drawn from its own place. The
    // largest distance is kept because a shaking view also passes through its rest position, where
    // a single frame would show nothing.
    const auto sway = [&](float seconds) {
        float most = 0;
        for (long i = std::lround(seconds / EffectDriver::frameSeconds); i > 0; --i) {
            Step(cottage);
            const Vector3 drawn = DisplayPoint(shader, middle);
            most = std::max(most, std::hypot(drawn.x - middle.x, drawn.y - middle.y));
        }
        return most;
    };
    ASSERT_TRUE(until(EnchantressCottage::statePortalOpens, 0));
    EXPECT_GT(sway(0.3f), 2) << "the portal opens";
    // A full second into her speech, so what is left of the opening shake does not count against
    // the stillness.
    ASSERT_TRUE(until(EnchantressCottage::stateSpeaking, 1));
    EXPECT_LT(sway(2), 0.05f) << "she speaks";
}

// From the flag that calls her to the closed portal.
TEST_F(EnchantressCottageTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/enchantresscottage.draws", "EnchantressCottage", 1.5f);
    driver.course = &course;
    cottage.Setup(nullptr);
    // One frame before the flag puts the waiting cottage into the record as well.
    Step(cottage);
    course.Note("her flag set");
    SetFlag(u"CottageEnchantressShown");
    // Ends when the cottage reports itself inactive, or after 2400 frames (40 s), which the
    // assertion turns into a failure.
    for (int i = 0; i < 2400 && cottage.IsActive(); ++i)
        Step(cottage);
    ASSERT_FALSE(cottage.IsActive());
    Step(cottage);
    course.Check();
}

} // namespace
