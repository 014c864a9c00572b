/*
 * Plays samples by name and checks the channel, volume and count that result. The fixture loads a
 * one-second click and a two-second piece of music as dynamic resources before each test, and Step
 * moves clock and sound system together, so the age of a play and its position agree.
 */
#include "Game/core/soundeffects.h"

#include "soundmedia.h"

namespace {

class SoundEffects : public SoundMedia {
protected:
    void SetUp() override
    {
        SoundMedia::SetUp();
        WriteIndex({{"sfx.click", 1}, {"music_a", 2}});
        ASSERT_NE(GetDynamicResource(WideString(u"sfx.click"), false), nullptr);
        ASSERT_NE(GetDynamicResource(WideString(u"music_a"), false), nullptr);
    }
};

TEST_F(SoundEffects, PlayOnTheEffectsGroup)
{
    const int plain = PlaySfx("sfx.click", 0);
    // The base fixture gives channels 0 to 10 to its three groups, so an effect has to land on 11
    // or above.
    ASSERT_GE(plain, 11);
    EXPECT_FLOAT_EQ(sound.GetChannelVolume(plain), 1);
    const int placed = PlaySfxEx("sfx.click", 0.25f, 0.9f, 0.5f);
    ASSERT_GE(placed, 11);
    EXPECT_NE(placed, plain);
    EXPECT_FLOAT_EQ(sound.GetChannelVolume(placed), 0.25f);
    EXPECT_EQ(PlaySfx("sfx.missing", 0), -1);
    EXPECT_EQ(PlaySoundOnGroup("sfx.click", soundGroupVoice, 1, centrePan, 0), 9);
    EXPECT_EQ(PlaySoundOnGroup("sfx.click", soundGroupVoice, 1, centrePan, 0), 10);
    EXPECT_EQ(PlaySoundOnGroup("sfx.click", soundGroupVoice, 1, centrePan, 0), -1) << "both voice channels busy";
}

TEST_F(SoundEffects, CountPlayingSampleSeesRecentPlaysOnly)
{
    PlaySfx("sfx.click", 0);
    Step(0.25f);
    Step(0.25f);
    PlaySfx("sfx.click", 0);
    Step(0.25f);
    // The plays are now 0.75 and 0.25 seconds old: both fall within 1 second, only the newer
    // within 0.3.
    EXPECT_EQ(CountPlayingSample("sfx.click", 1), 2);
    EXPECT_EQ(CountPlayingSample("sfx.click", 0.3f), 1);
    EXPECT_EQ(CountPlayingSample("music_a", 1), 0);
    EXPECT_EQ(CountPlayingSample("sfx.missing", 1), 0);
    for (int i = 0; i < 5; ++i)
        Step(0.25f);
    // The newer play is 1.5 seconds old by now and lasted one, so even a window of 10 seconds
    // finds nothing.
    EXPECT_EQ(CountPlayingSample("sfx.click", 10), 0) << "both ended";
}

TEST_F(SoundEffects, FadeMusicFadesThePlayingMusicChannel)
{
    currentMusicChannel = 1;
    FadeMusic(0, 1); // nothing plays there
    const int channel = PlaySoundOnGroup("music_a", soundGroupMusic, 1, centrePan, 0);
    ASSERT_EQ(channel, 0);
    currentMusicChannel = channel;
    FadeMusic(0.2f, 1);
    Step(0.5f);
    // Halfway from 1 to 0.2 the volume is 1 - 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(sound.GetChannelVolume(channel), 0.6f, 1e-5);
    Step(0.5f);
    EXPECT_NEAR(sound.GetChannelVolume(channel), 0.2f, 1e-5);
}

} // namespace
