/*
 * Tests the foyer's lamps, darkness and spider. A newly set emblem flag makes the dark foyer flare
 * for a while, and FoyerIlluminated lights it, after the end of a flare that is already running.
 * The spider has a state of its own inside the piece: its outline follows lamp 0 during a flare,
 * and it fades as soon as the light flag is seen. Emblem flags set before Setup count as known and
 * cause no flare, so the order of SetFlag and Setup decides what a test sees. Durations are
 * counted in steps of a sixtieth of a second.
 */
#include "Game/setpieces/foyerlight.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class FoyerLightTest : public SetPieceFixture {
protected:
    FoyerLight piece;

    FoyerLightTest()
    {
        AddTexture("nav.shadow", 640, 384);
        AddTexture("nav.spider", 128, 128);
        AddTexture("lampglow", 64, 64);
        AddTexture("lava", 32, 32);
        AddSound("sfx.spiderling_aggro", 5);
        LoadWithFlags("", {"FoyerIlluminated", "DiningEmblem", "JewelryEmblem", "ArmoryEmblem", "CourtyardEmblem"});
    }

    int Growls() const
    {
        const auto plays = sound.Playing();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const SoundLog::Play& play) {
            return play.name == "sfx.spiderling_aggro";
        }));
    }
    float Glow(std::int32_t lamp) { return piece.lamps[lamp].glow; }
    float Silhouette() const { return piece.spider.sprite.GetAlpha(1); }

    // Frames until the flare is over.
    int FlareFrames()
    {
        // Gives up at 600 frames, ten seconds, so a caller can tell a flare that hangs by a result
        // of 600.
        int frames = 0;
        while (piece.state == FoyerLight::stateFlare && frames < 600) {
            Step(piece);
            ++frames;
        }
        return frames;
    }
};

TEST_F(FoyerLightTest, EachNewEmblemFlaresOnceForLongerTheMoreAreBack)
{
    // The length depends on how many emblems are back in all, not on how many are new: 0.2 s plus
    // 0.8 s for each. One gives 1.0 s, two give 1.8 s whether they come together or apart, and one
    // known with three new gives 0.2 + 4 * 0.8 = 3.4 s.
    const struct {
        std::vector<const char16_t*> known;
        std::vector<const char16_t*> newlySet;
        float seconds;
    } cases[] = {
        {{}, {u"DiningEmblem"}, 1.0f},
        {{u"DiningEmblem"}, {u"JewelryEmblem"}, 1.8f},
        {{}, {u"DiningEmblem", u"JewelryEmblem"}, 1.8f},
        {{u"ArmoryEmblem"}, {u"DiningEmblem", u"JewelryEmblem", u"CourtyardEmblem"}, 3.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        sound.sound.StopAll();
        // Cleared before Setup, or the emblems of the case before would count as known.
        for (const char16_t* flag : {u"DiningEmblem", u"JewelryEmblem", u"ArmoryEmblem", u"CourtyardEmblem"})
            SetFlag(flag, false);
        for (const char16_t* flag : c.known)
            SetFlag(flag);
        piece.Setup();
        Steps(piece, 120);
        EXPECT_EQ(piece.state, FoyerLight::stateDark) << "flags known at entry never flare";
        EXPECT_EQ(Growls(), 0);

        for (const char16_t* flag : c.newlySet)
            SetFlag(flag);
        Step(piece);
        ASSERT_EQ(piece.state, FoyerLight::stateFlare);
        // A sound still to come has a negative start time, so negating it gives the delay that is
        // left. One frame may already have run off it, hence the lower bound of 0.2 s less 1/60.
        const float delay = -StartTime("sfx.spiderling_aggro");
        EXPECT_GE(delay, 0.2f - 1.0f / 60) << "a growl starts 0.2 to 0.8 s after the flag";
        EXPECT_LT(delay, 0.8f);
        // The step that started the flare is added to those FlareFrames takes, which makes about
        // 60 frames for 1 s, 108 for 1.8 s and 204 for 3.4 s.
        const int frames = FlareFrames() + 1;
        EXPECT_NEAR(frames / 60.0f, c.seconds, 2.5f / 60); // a timer summed in frames
        EXPECT_EQ(Growls(), 1) << "one growl for the flare";
        EXPECT_EQ(sound.Playing()[0].volume, 0.4f);
        EXPECT_EQ(sound.Playing()[0].pan, 0.5f);
        Steps(piece, 120);
        EXPECT_EQ(piece.state, FoyerLight::stateDark) << "a flag flares only once";
    }
}

TEST_F(FoyerLightTest, AFlarePulsesTheLampsAndTheSpiderFollowsTheFirst)
{
    piece.Setup();
    Step(piece);
    EXPECT_EQ(Silhouette(), 1) << "a black shape in the dark";
    SetFlag(u"DiningEmblem");
    SetFlag(u"JewelryEmblem");
    SetFlag(u"ArmoryEmblem");
    Step(piece);
    float peak = 0;
    float lightest = 1;
    for (int frame = 0; piece.state == FoyerLight::stateFlare; ++frame) {
        ASSERT_LT(frame, 1200) << "the flare never ends";
        Step(piece);
        peak = std::max(peak, Glow(5));
        lightest = std::min(lightest, Silhouette());
        // Held to lamp 0's light, then creeping back by a quarter a second.
        EXPECT_LE(Silhouette(), 1 - std::min(1.5f * Glow(0), 1.0f) + 0.25f / 60 + 1e-6f);
    }
    EXPECT_NEAR(peak, 0.6f, 0.03f);
    // At a glow of 0.6 the outline is held to 1 - 1.5 * 0.6 = 0.1, plus at most one frame of
    // creeping back, 0.25 / 60.
    EXPECT_LT(lightest, 0.15f) << "lit up at the peak";
    const float atEnd = Silhouette();
    Steps(piece, 30);
    EXPECT_EQ(Glow(0), 0) << "the lamps die within 0.3 s";
    EXPECT_GT(Silhouette(), atEnd) << "and the shape creeps back";
}

TEST_F(FoyerLightTest, LightDuringAFlareWaitsForItsEndButTheSpiderGoesAtOnce)
{
    piece.Setup();
    Step(piece);
    SetFlag(u"DiningEmblem");
    Step(piece);
    // A flare for one emblem lasts about 60 frames. The light flag is seen at frame 22 and the
    // spider is gone by frame 41, so the flare is still running when its state is checked.
    Steps(piece, 20);
    SetFlag(u"FoyerIlluminated");
    Step(piece);
    EXPECT_EQ(piece.spider.state, FoyerSpider::stateFading);
    int frames = 0;
    while (piece.spider.IsActive() && frames < 60) {
        Step(piece);
        ++frames;
    }
    EXPECT_LE(frames, 19) << "gone within 0.3 s";
    ASSERT_EQ(piece.state, FoyerLight::stateFlare) << "the flare runs on";
    EXPECT_EQ(piece.shadow.GetAlpha(0), 1);

    FlareFrames();
    Step(piece);
    ASSERT_EQ(piece.state, FoyerLight::stateLighting);
    const float before = Glow(3);
    Step(piece);
    EXPECT_GT(Glow(3), before) << "the lamps brighten at once";
    // The step that began the lighting, the one after it and these 22 make 24 frames, just the 0.4
    // s of waiting. Four more are enough to see the darkness thin.
    Steps(piece, 22);
    EXPECT_EQ(piece.shadow.GetAlpha(0), 1) << "the darkness waits 0.4 s";
    Steps(piece, 4);
    EXPECT_LT(piece.shadow.GetAlpha(0), 1);
    // This makes 158 frames of lighting, a little over 2.6 s, by which the darkness is gone and
    // the last of the 24 lamps is full.
    Steps(piece, 130);
    EXPECT_EQ(piece.shadow.GetAlpha(0), 0);
    EXPECT_EQ(Glow(23), 1);
}

TEST_F(FoyerLightTest, EnteredLitTheDarknessIsGoneAndTheLampsFull)
{
    SetFlag(u"FoyerIlluminated");
    // Clear at entry, so that setting it later is a new emblem, which would start a flare in a
    // dark foyer.
    SetFlag(u"DiningEmblem", false);
    piece.Setup();
    // Checked before the first step: Setup itself has to remove the darkness and the spider, or
    // they would show for a frame.
    EXPECT_EQ(piece.shadow.GetAlpha(0), 0);
    EXPECT_FALSE(piece.spider.IsActive());
    Step(piece);
    EXPECT_EQ(piece.state, FoyerLight::stateLighting);
    SetFlag(u"DiningEmblem");
    for (int i = 0; i < 60; ++i) {
        Step(piece);
        // The index takes the lamps in turn, one a frame, so 60 frames look at each of the 24 at
        // least twice.
        ASSERT_EQ(Glow(i % 24), 1);
    }
    EXPECT_EQ(piece.state, FoyerLight::stateLighting) << "no flare once lit";
    EXPECT_EQ(piece.lamps.count, 24);
    EXPECT_GT(piece.emitter.GetParticleCount(), 0) << "the flames burn from the first frame";
}

// The dark foyer with its spider watching, an emblem's flare, then the light: the spider
// fading, the lamps coming up and the darkness lifting; then the lit lamps breathing on
// into their second ten-second breath.
TEST_F(FoyerLightTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/foyerlight.draws", "FoyerLight FoyerSpider", 0.1f);
    driver.course = &course;
    piece.Setup();
    Step(piece);
    course.Note("set DiningEmblem");
    SetFlag(u"DiningEmblem");
    Step(piece);
    ASSERT_EQ(piece.state, FoyerLight::stateFlare);
    ASSERT_LT(FlareFrames(), 600);
    // Half a second, longer than the 0.3 s in which the lamps die, so the light comes up from a
    // dark foyer.
    Steps(piece, 30);
    course.Note("set FoyerIlluminated");
    SetFlag(u"FoyerIlluminated");
    Steps(piece, 3 * 60);
    course.PassUnseen(1.5, 0.5f);
    Steps(piece, 9 * 60);
    course.Check();
}

// Entered with one emblem back, a second one flares for longer; the light comes during
// that flare: the spider fades at once, the lamps and the darkness only after the flare.
TEST_F(FoyerLightTest, DrawsALongerFlareLitHalfWay)
{
    DrawCourse course(shader, "Game/setpieces/records/foyerlightsecond.draws", "FoyerLight FoyerSpider", 0.1f);
    driver.course = &course;
    SetFlag(u"DiningEmblem");
    course.Note("entered with DiningEmblem set");
    piece.Setup();
    Step(piece);
    course.Note("set JewelryEmblem");
    SetFlag(u"JewelryEmblem");
    Step(piece);
    ASSERT_EQ(piece.state, FoyerLight::stateFlare);
    // That is 51 frames into a flare of 1.8 s, about 108 frames, so roughly half of it is left
    // when the light comes.
    Steps(piece, 50);
    course.Note("set FoyerIlluminated");
    SetFlag(u"FoyerIlluminated");
    // About 57 of these 240 frames go to the rest of the flare. Some 180 remain for the lighting,
    // more than the 158 after which the darkness has to be gone.
    Steps(piece, 4 * 60);
    course.Check();
}

} // namespace
