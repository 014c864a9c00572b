/*
 * Takes the rose pedestal's close-up through its eye's states: idle, waking, awake and done.
 * LoadPedestal builds a scene with a chosen number of click interactions, Complete marks them done
 * in the game state, and the pedestal takes its state from them. What is completed before Load
 * decides the state it opens in; what is completed afterwards is noticed by a later Update and can
 * play a change. The tests mostly read the eye sprite's frame number, gathered as a sequence
 * without repeats, and the last one checks the drawn course.
 */
#include "Game/setpieces/rosepedestal.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "Strevan/Common/rngtwister.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RosePedestalTest : public SetPieceFixture {
protected:
    RosePedestal pedestal;

    RosePedestalTest()
    {
        AddTexture("zoom.eyeanim", 512, 512);
        LoadPedestal(5);
    }

    // The pedestal's zoom with that many click interactions, P1, P2, ...
    void LoadPedestal(int interactions)
    {
        // Zones start 10 apart and are 8 wide, so they never overlap: P1 covers x 10 to 18, P2
        // starts at 20.
        std::string acts;
        for (int i = 1; i <= interactions; ++i)
            acts += "<interaction name=\"P" + std::to_string(i) + "\" type=\"click\"><zone x=\"" + std::to_string(10 * i)
                + "\" y=\"10\" width=\"8\" height=\"8\"/></interaction>";
        LoadScenes("<forge type=\"nav\" path=\"Game/Nav/Forge\">"
                   "<forge_pedestal type=\"zoom\" class=\"Action_RosePedestal\" x=\"600\" y=\"300\" width=\"80\" height=\"80\">"
                   + acts + "</forge_pedestal></forge>");
    }
    // Completes P1 up to the count, so a later call with a higher count repeats the earlier ones.
    // The name is built from one digit, which limits the count to 9.
    void Complete(int count)
    {
        for (int i = 1; i <= count; ++i)
            state.InteractionComplete(WideString(u"forge_pedestal"), WideString((u"P" + std::u16string(1, u'0' + i)).c_str()));
    }
    // Runs no Update, so a test can look at the state as loading alone left it.
    void Load()
    {
        pedestal.Load(WideString(u"forge_pedestal"), nullptr);
        pedestal.ToggleZoom(0);
    }
    void Update(float seconds = frameSeconds)
    {
        shader.LockVertexBuffers();
        pedestal.Update(seconds);
        shader.UnlockVertexBuffers();
        shader.Flush();
    }
    // The pictures shown over the seconds, each run of one picture once.
    std::vector<std::int32_t> Pictures(float seconds)
    {
        std::vector<std::int32_t> shown;
        for (float t = 0; t < seconds; t += frameSeconds) {
            Update();
            // Compares with the last entry only, so a picture that returns is listed again: 3, 3,
            // 4, 4, 3 becomes 3, 4, 3.
            if (shown.empty() || shown.back() != pedestal.eyeSprite.frame)
                shown.push_back(pedestal.eyeSprite.frame);
        }
        return shown;
    }
    static std::vector<std::int32_t> Head(const std::vector<std::int32_t>& all, std::size_t n)
    {
        // Limited to the length of the list, so too short a run fails the comparison instead of
        // reading past the end.
        return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size()))};
    }
};

TEST_F(RosePedestalTest, TheIdleEyeOpensGlancesBothWaysAndBlinks)
{
    Load();
    const std::vector<std::int32_t> idle = Pictures(6);
    // Picture 3 is the open eye at rest: 0 to 3 open it, 4 and 5 are the glance one way, 6 and 7
    // the glance the other way, and each glance returns to 3.
    EXPECT_EQ(Head(idle, 12), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 4, 3, 6, 7, 6, 3}));
    EXPECT_FLOAT_EQ(pedestal.eyeSprite.GetAlpha(0), pedestal.windowAlpha);

    // A blink comes at random, so it is forced here; clock and hold are cleared so that it starts
    // at its beginning with no earlier hold left to wait out.
    pedestal.lookPhase = RosePedestal::phaseBlink;
    pedestal.phaseClock = 0;
    pedestal.hold = 0;
    EXPECT_EQ(Head(Pictures(1), 7), (std::vector<std::int32_t>{3, 2, 1, 0, 1, 2, 3}));
}

// Idle, the eye holds each glance for up to 1.2 s, rests for up to 1 s once it has opened,
// after each glance the other way and after each blink, and goes on glancing both ways and
// blinking at random for as long as it is idle.
TEST_F(RosePedestalTest, IdleHoldsAndRestsLastUpToTheirTimes)
{
    struct Seen {
        std::int32_t holds = 0, rests = 0, blinks = 0, glances[2] = {};
    };
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        globalRng.Seed(seed);
        // Closes the close-up of the previous seed, so that each run starts again with the eye
        // opening.
        pedestal.Stop();
        Load();
        Seen seen;
        constexpr float frame = 1.0f / 30;
        for (float t = 0; t < 30; t += frame) {
            // Taken before the step, because holds, rests and phase changes are recognised by
            // comparing the values on both sides of one Update.
            const float hold = pedestal.hold, clock = pedestal.phaseClock;
            const std::int32_t phase = pedestal.lookPhase;
            Update(frame);
            ASSERT_EQ(pedestal.state, RosePedestal::stateIdle);
            // A hold counts down, so a rise means a new one was drawn.
            if (pedestal.hold > hold) {
                ++seen.holds;
                EXPECT_GE(pedestal.hold, 0) << "at " << t << " s";
                EXPECT_LT(pedestal.hold, 1.2f) << "at " << t << " s";
            }
            // A rest is a negative clock that runs up to zero. Only the drop into it counts: 0.4
            // to -0.7 is a rest, the following step from -0.7 to about -0.67 is not.
            if (pedestal.phaseClock < 0 && pedestal.phaseClock < clock) {
                ++seen.rests;
                EXPECT_GT(pedestal.phaseClock, -1) << "at " << t << " s";
            }
            if (pedestal.lookPhase != phase && pedestal.lookPhase == RosePedestal::phaseBlink)
                ++seen.blinks;
            if (pedestal.lookPhase != phase && pedestal.lookPhase != RosePedestal::phaseBlink)
                ++seen.glances[pedestal.lookPhase == RosePedestal::phaseLookOneWay ? 0 : 1];
        }
        // Lower limits rather than exact counts, since the lengths and the order of blinks depend
        // on the seed.
        EXPECT_GE(seen.holds, 10);
        EXPECT_GE(seen.rests, 5);
        EXPECT_GE(seen.blinks, 2);
        EXPECT_GE(seen.glances[0], 5);
        EXPECT_GE(seen.glances[1], 5);
    }
}

TEST_F(RosePedestalTest, TheFourthInteractionWakesTheEyeAndTheFifthClosesIt)
{
    Complete(3);
    Load();
    Update();
    ASSERT_EQ(pedestal.state, RosePedestal::stateIdle);
    Complete(4);
    float woke = -1;
    std::vector<std::int32_t> shown;
    // Half a second longer than the awakening, so the list also shows that the eye stays on
    // picture 14 afterwards.
    for (float t = 0; t < 2; t += frameSeconds) {
        Update();
        if (shown.empty() || shown.back() != pedestal.eyeSprite.frame)
            shown.push_back(pedestal.eyeSprite.frame);
        if (woke < 0 && pedestal.state == RosePedestal::stateAwake)
            woke = t;
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_NEAR(woke, 1.5f, 0.02f);
    Complete(5);
    Update();
    EXPECT_EQ(pedestal.state, RosePedestal::stateDone);
    EXPECT_EQ(pedestal.eyeSprite.frame, 0);
}

TEST_F(RosePedestalTest, LoadShowsTheEyeAsTheInteractionsLeftIt)
{
    // The state follows the number completed, not the number the zoom has: four of four is awake
    // and not done, and five of six is done with one still open.
    const struct {
        int interactions, done;
        std::int32_t state, picture;
    } cases[] = {{5, 4, RosePedestal::stateAwake, 14}, {5, 5, RosePedestal::stateDone, 0},
                 {4, 4, RosePedestal::stateAwake, 14}, {6, 5, RosePedestal::stateDone, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interactions * 10 + c.done);
        LoadPedestal(c.interactions);
        Complete(c.done);
        Load();
        // Checked before the first Update, since the state comes from Load itself; the picture is
        // read only after a step.
        EXPECT_EQ(pedestal.state, c.state);
        Update();
        EXPECT_EQ(pedestal.eyeSprite.frame, c.picture);
    }
}

TEST_F(RosePedestalTest, TwoCompletedInOneFrameSkipTheAwakening)
{
    Complete(3);
    Load();
    Update();
    // No Update runs between the fourth and the fifth, so the pedestal never sees exactly four
    // done, the count that starts the awakening.
    Complete(5);
    const std::vector<std::int32_t> shown = Pictures(3);
    EXPECT_EQ(pedestal.state, RosePedestal::stateIdle);
    // Pictures from 8 on belong to the awakening.
    for (const std::int32_t picture : shown)
        EXPECT_LT(picture, 8);
}

// The idle eye with three interactions done, glancing and blinking on for 12 s (a glance
// each way with its holds and rests takes up to 4.7 s), woken by the fourth and closed by
// the fifth, the close-up drawn as the navigation scene draws it; then the finished
// close-up closing by itself, and opened again on the closed eye before it closes once more.
TEST_F(RosePedestalTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/rosepedestal.draws", "RosePedestal");
    // Steps the pedestal by hand to draw its overlay after the close-up. The flush must come last,
    // because course.Frame reads the draws that it clears.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            shader.LockVertexBuffers();
            pedestal.Update(frameSeconds);
            shader.UnlockVertexBuffers();
            pedestal.Render();
            pedestal.RenderOverlay();
            course.Frame(shader.draws, frameSeconds);
            shader.Flush();
        }
    };
    Complete(3);
    Load();
    frames(3 * 60);
    course.PassUnseen(5, 0.1f);
    frames(9 * 60);
    course.Note("fourth interaction");
    Complete(4);
    frames(2 * 60);
    course.Note("fifth interaction");
    Complete(5);
    frames(30);
    course.Note("the finished close-up closing by itself");
    frames(30);
    course.Note("opened again");
    // All five are still complete, so this Load opens straight on the closed eye.
    pedestal.Stop();
    Load();
    frames(70);
    course.Check();
}

} // namespace
