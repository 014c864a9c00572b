/*
 * Asks for sounds by name, waited for or in the background, and checks what comes back, how often
 * a sound is made and what a release drops. A counting maker stands in for the usual one, and the
 * index lists two sounds that load and one, vo_late, that does not arrive. Waits move a test
 * clock, except in the test that turns it off.
 */
#include "Game/core/dynamicresources.h"

#include "Game/core/soundeffects.h"
#include "soundmedia.h"

#include <atomic>

namespace {

// Counts the sounds it makes.
class CountingSoundMaker : public SoundMaker {
public:
    // Atomic, since a background job may make a sound while the test reads the count.
    std::atomic<int> made{0};
    IResource* Make(XmlNode* element, IIOStream* stream) override
    {
        ++made;
        return SoundMaker::Make(element, stream);
    }
};

class DynamicResourcesTest : public SoundMedia {
protected:
    CountingSoundMaker counting;

    void SetUp() override
    {
        SoundMedia::SetUp();
        loader.RegisterMaker("sound", &counting);
        WriteIndex({{"vo_a", 1}, {"vo_b", 1}, {"vo_late", 0}});
    }
};

TEST_F(DynamicResourcesTest, WaitedRequestsLoadOnce)
{
    IResource* first = GetDynamicResource(WideString(u"vo_a"), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetDynamicResource(WideString(u"vo_a"), false), first);
    EXPECT_EQ(counting.made, 1);
    EXPECT_EQ(port::TestClock::SleptMilliseconds(), 0);
}

TEST_F(DynamicResourcesTest, UnlistedNamesGiveNull)
{
    EXPECT_EQ(GetDynamicResource(WideString(u"vo_unknown"), false), nullptr);
    EXPECT_EQ(GetDynamicResource(WideString(u"VO_A"), false), nullptr) << "names compare exactly";
    EXPECT_EQ(counting.made, 0);
}

// The test clock only moves by the waits: a load that never arrives is given up after
// two seconds of polling every millisecond.
TEST_F(DynamicResourcesTest, WaitForABackgroundLoadEndsAfterTwoSeconds)
{
    EXPECT_EQ(GetDynamicResource(WideString(u"vo_late"), true), nullptr);
    loader.FinalizeLoading();
    EXPECT_EQ(GetDynamicResource(WideString(u"vo_late"), false), nullptr);
    // The sum covers both requests, so the background one added no wait.
    EXPECT_EQ(port::TestClock::SleptMilliseconds(), 2000);
}

TEST_F(DynamicResourcesTest, WaitedRequestAfterABackgroundOneGetsItsResource)
{
    port::TestClock::Disable(); // the job runs in real time
    EXPECT_EQ(GetDynamicResource(WideString(u"vo_a"), true), nullptr);
    IResource* waited = GetDynamicResource(WideString(u"vo_a"), false);
    ASSERT_NE(waited, nullptr);
    EXPECT_EQ(waited, loader.Find("vo_a"));
    // One make for two requests: the second takes the background job's result instead of loading
    // again.
    EXPECT_EQ(counting.made, 1);
}

TEST_F(DynamicResourcesTest, ReleaseKeepsWhatStillPlays)
{
    auto* playing = dynamic_cast<SoundSample*>(GetDynamicResource(WideString(u"vo_a"), false));
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(GetDynamicResource(WideString(u"vo_b"), false), nullptr);
    ASSERT_NE(PlaySampleOnGroup(playing, soundGroupVoice, 1, centrePan, 0), -1);
    Step(0.1f);

    ReleaseDynamicResources();
    EXPECT_EQ(loader.Find("vo_a"), playing);
    EXPECT_EQ(loader.Find("vo_b"), nullptr);

    // Once the line has ended it goes too; asked for again, it is loaded afresh.
    for (int i = 0; i < 12; ++i)
        Step(0.1f);
    // The steps since the line began add up to 1.3 s, past its one second.
    ReleaseDynamicResources();
    EXPECT_EQ(loader.Find("vo_a"), nullptr);
    EXPECT_NE(GetDynamicResource(WideString(u"vo_b"), false), nullptr);
    // vo_a was made once and vo_b twice.
    EXPECT_EQ(counting.made, 3);
}

} // namespace
