/*
 * Runs a scene's music playlist and background loops through frames of a tenth of a second and
 * checks which state they are in and what the sound channels play. The fixture turns a small
 * settings text into scenes and loads their sounds beforehand. A test enters a scene, runs frames
 * and reads the ambience's own fields beside the channel volumes. One ambience serves a whole
 * test, so loops and the playing track carry over between its scenes, and several tests rest on
 * that.
 */
#include "Game/core/ambientsound.h"

#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Strevan/Common/rngtwister.h"
#include "soundmedia.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float updateSeconds = 0.1f;

// Some entries test the reading: " m2 " has blanks to cut, one track has a blank name, Wind has a
// capital. Volumes are percentages, so 50-80 becomes 0.5 to 0.8.
constexpr const char* soundSettings =
    "<Settings><sound>"
    "<three><music><t name=\"m1\" duration=\"1\"/><t name=\" m2 \" duration=\"1\"/><t name=\"m3\" duration=\"1\"/>"
    "<t name=\"  \"/></music></three>"
    "<two><music><t name=\"m1\" duration=\"1\"/><t name=\"m2\" duration=\"1\"/></music></two>"
    "<a><music><t name=\"m1\"/></music></a>"
    "<b><music><t name=\"m2\" volume=\"50-80\"/></music></b>"
    "<unloadable><music><t name=\"m_none\"/></music></unloadable>"
    "<quiet><ambient><s name=\"drip\"/></ambient></quiet>"
    "<forest><ambient loop=\"true\"><s name=\"Wind\"/></ambient>"
    "<ambient delay=\"2-4\"><s name=\"drip\" volume=\"50\"/><s name=\"\"/></ambient></forest>"
    "<cave><ambient loop=\"true\" duration=\"10-20\" delay=\"5\"><s name=\"drip\"/></ambient></cave>"
    "</sound></Settings>";

class AmbientSoundTest : public SoundMedia {
protected:
    Voices voices; // the ambience's update runs the voices first
    AmbientSound ambient;

    // The fixed seed makes the random choices repeat from run to run. With both volumes at 1 a
    // channel's volume is the sound's own. Configure comes before Preload, which can find just the
    // sounds listed there.
    void SetUp() override
    {
        SoundMedia::SetUp();
        globalRng.Seed(7);
        Players::Instance()->SetMusicVolume(1);
        Players::Instance()->SetAmbientVolume(1);
        Configure(soundSettings, {{"m1", 2}, {"m2", 2}, {"m3", 2}, {"m_none", 0}, {"wind", 1}, {"drip", 1}});
        Preload();
    }

    // Loaded at once, so that the music and loops find their sounds without waiting.
    static void Preload()
    {
        // m_none is left out because it does not load. A failed assertion leaves this function
        // alone; a test that came here through Enter runs on.
        for (const char16_t* name : {u"m1", u"m2", u"m3", u"wind", u"drip"})
            ASSERT_NE(GetDynamicResource(WideString(name), false), nullptr);
    }

    void Frame()
    {
        Step(updateSeconds);
        ambient.Update(updateSeconds);
    }

    // The old scene is left before the new one is set. Preload may ask for sounds that are still
    // loaded: that hands back the one there.
    void Enter(const char16_t* scene)
    {
        ambient.Stop();
        ambient.SetScene(WideString(scene));
        Preload();
    }

    // A channel counts as long as it holds the sample, even when faded to silence.
    int ChannelsHolding(const char* name) const
    {
        int holding = 0;
        for (int channel = 0; channel < sound.ChannelCount(); ++channel)
            if (sound.GetChannelSample(channel) && sound.GetChannelSample(channel)->name.Equals(name))
                ++holding;
        return holding;
    }

    // Runs frames until the music state is the one asked for; false after the limit.
    bool RunUntilState(int state, int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            // The state is looked at after the frame, so one held already at the call still costs
            // a frame. The default limit is 20 s.
            Frame();
            if (ambient.musicState == state)
                return true;
        }
        return false;
    }
};

TEST_F(AmbientSoundTest, SettingsBecomePlaylistAndLoops)
{
    ambient.SetScene(WideString(u"three"));
    ASSERT_EQ(ambient.playlist.count, 3) << "a track without a name is left out";
    EXPECT_TRUE(ambient.playlist[1].name.Equals(u"m2"));
    EXPECT_FLOAT_EQ(ambient.playlist[0].volume.minimum, 1);
    ambient.Stop();
    ambient.SetScene(WideString(u"b"));
    ASSERT_EQ(ambient.playlist.count, 1);
    EXPECT_FLOAT_EQ(ambient.playlist[0].volume.minimum, 0.5f);
    EXPECT_FLOAT_EQ(ambient.playlist[0].volume.maximum, 0.8f);

    ambient.SetScene(WideString(u"forest"));
    ASSERT_EQ(ambient.loops.count, 2);
    EXPECT_TRUE(ambient.loops[0].name.Equals(u"forest0"));
    EXPECT_TRUE(ambient.loops[1].name.Equals(u"forest1"));
    EXPECT_TRUE(ambient.loops[0].looping);
    EXPECT_FALSE(ambient.loops[1].looping);
    // The first wait may be shorter than the delay: the lower bound is a quarter of the least
    // delay, 2 / 4 = 0.5 s, the upper one the full 4 s.
    EXPECT_GE(ambient.loops[1].timer, 0.5f);
    EXPECT_LE(ambient.loops[1].timer, 4.0f);
    ASSERT_EQ(ambient.sounds.count, 2) << "a sound without a name is left out";
    EXPECT_TRUE(ambient.sounds[0].name.Equals(u"wind")) << "lower-cased";
    EXPECT_FLOAT_EQ(ambient.sounds[1].volume.maximum, 0.5f);
    EXPECT_EQ(ambient.sounds[1].loopIndex, 1);

    ambient.Stop();
    // An unknown scene empties the playlist but leaves the forest's loops in the list.
    ambient.SetScene(WideString(u"nowhere"));
    EXPECT_EQ(ambient.playlist.count, 0);
    EXPECT_EQ(ambient.loops.count, 2);
}

// Each track plays for its one-second duration, then the next is chosen.
TEST_F(AmbientSoundTest, TracksNeverRepeatTheLatestStarted)
{
    struct Case {
        const char16_t* scene;
        std::ptrdiff_t avoided;
    };
    // The avoided number is one less than the tracks: of three the latest two are barred, and two
    // must alternate.
    for (const Case c : {Case{u"three", 2}, Case{u"two", 1}}) {
        SCOPED_TRACE(c.avoided);
        Enter(c.scene);
        std::vector<int> started;
        int channel = currentMusicChannel;
        for (int i = 0; i < 400; ++i) {
            Frame();
            // A new track starts on the other music channel, so a change of channel marks a start.
            if (currentMusicChannel == channel)
                continue;
            channel = currentMusicChannel;
            const int position = ambient.currentPosition;
            // The window holds fewer starts while the list is short: with one start and two to
            // avoid, min(2, 1) takes that one.
            const auto recent = started.end() - std::min(c.avoided, static_cast<std::ptrdiff_t>(started.size()));
            EXPECT_EQ(std::find(recent, started.end(), position), started.end());
            started.push_back(position);
        }
        // 400 frames are 40 s, so this asks for a start every 2 s on average and keeps the loop
        // from passing with nothing compared.
        EXPECT_GE(started.size(), 20u);
    }
}

TEST_F(AmbientSoundTest, TrackThatDoesNotLoadIsAbandonedAfterThreeSeconds)
{
    Enter(u"unloadable");
    ASSERT_TRUE(RunUntilState(AmbientSound::musicStarting));
    int waited = 0;
    while (ambient.musicState == AmbientSound::musicStarting && waited < 100) {
        Frame();
        ++waited;
    }
    // In frames this is 30 to 32; the frame that reached musicStarting is not counted.
    EXPECT_GE(waited * updateSeconds, 3.0f);
    EXPECT_LE(waited * updateSeconds, 3.2f);
    EXPECT_EQ(ambient.history.count, 0);
    // It is chosen afresh.
    EXPECT_TRUE(RunUntilState(AmbientSound::musicStarting));
    EXPECT_EQ(ambient.history.count, 0);
}

// The first frame asks for the change and fades the old track out over 1.5 s, the
// second chooses the new one, the third starts it on the other channel, fading in over
// 2.5 s to a volume of its 50-80 range.
TEST_F(AmbientSoundTest, SceneWithoutThePlayingTrackCrossFades)
{
    Enter(u"a");
    ASSERT_TRUE(RunUntilState(AmbientSound::musicPlaying, 20));
    for (int i = 0; i < 30; ++i)
        Frame();
    const int oldChannel = currentMusicChannel;
    ASSERT_TRUE(sound.GetChannelSample(oldChannel)->name.Equals("m1"));
    EXPECT_FLOAT_EQ(sound.GetChannelVolume(oldChannel), 1);

    Enter(u"b");
    std::vector<float> oldVolumes;
    std::vector<float> newVolumes;
    for (int i = 0; i < 28; ++i) {
        Frame();
        oldVolumes.push_back(sound.GetChannelVolume(oldChannel));
        newVolumes.push_back(sound.GetChannelVolume(1 - oldChannel));
    }
    EXPECT_EQ(currentMusicChannel, 1 - oldChannel);
    ASSERT_TRUE(sound.GetChannelSample(currentMusicChannel)->name.Equals("m2"));
    // Index 0 is the frame that asks for the change, still at full volume. Six steps later the
    // volume is 1 - 0.6 / 1.5 = 0.6, and after fifteen it is 0.
    EXPECT_NEAR(oldVolumes[6], 0.6f, 1e-4);
    EXPECT_GT(oldVolumes[14], 0);
    EXPECT_NEAR(oldVolumes[15], 0, 1e-5);
    // The new track starts at index 2 and rises for 25 steps, so index 27 is the first at its full
    // volume. At index 14 it has 12 / 25 of that: 0.312 if the volume drawn is 0.65.
    const float target = newVolumes[27];
    EXPECT_GE(target, 0.5f);
    EXPECT_LE(target, 0.8f);
    EXPECT_NEAR(newVolumes[2 + 12], target * 12 / 25, 1e-4);
    EXPECT_LT(newVolumes[2 + 24], target);
}

// Without a playlist the music state rests and the track goes on.
TEST_F(AmbientSoundTest, SceneWithoutMusicLetsTheTrackPlayOn)
{
    Enter(u"a");
    ASSERT_TRUE(RunUntilState(AmbientSound::musicPlaying, 20));
    const int channel = currentMusicChannel;
    Enter(u"quiet");
    // Five seconds are enough for a fade of 1.5 s to have ended and shown itself.
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_EQ(ambient.musicState, AmbientSound::musicNoPlaylist);
    EXPECT_TRUE(sound.IsChannelPlaying(channel));
    EXPECT_FLOAT_EQ(sound.GetChannelVolume(channel), 1);
}

TEST_F(AmbientSoundTest, StartMusicChangesTrackAtOnce)
{
    Enter(u"two");
    ASSERT_TRUE(RunUntilState(AmbientSound::musicPlaying, 20));
    const int channel = currentMusicChannel;
    // The three frames after the call last 0.3 s, less than the track's one-second duration, so
    // the change does not come from the track running out.
    ambient.StartMusic(2);
    Frame();
    EXPECT_EQ(ambient.musicState, AmbientSound::musicFadingOut);
    Frame();
    Frame();
    EXPECT_NE(currentMusicChannel, channel);
}

TEST_F(AmbientSoundTest, ReenteringReactivatesLoopsWithoutDuplicates)
{
    Enter(u"forest");
    for (int i = 0; i < 20; ++i)
        Frame();
    const int channel = ambient.loops[0].channel;
    ASSERT_GE(channel, 2);
    ASSERT_LE(channel, 8);
    EXPECT_EQ(ambient.loops[0].channelState, AmbientSoundItemA::channelEndless);
    EXPECT_EQ(ChannelsHolding("wind"), 1);

    // Left and entered again while the loop still fades out: its channel is taken over.
    Enter(u"quiet");
    Frame();
    // The entry gives its channel up at once, though the sound still fades there.
    EXPECT_EQ(ambient.loops[0].channel, -1);
    Enter(u"forest");
    // Quiet added one loop and one sound of its own, and the second entry into forest added none:
    // 2 + 1 = 3.
    EXPECT_EQ(ambient.loops.count, 3);
    EXPECT_EQ(ambient.sounds.count, 3);
    Frame();
    EXPECT_EQ(ambient.loops[0].channel, channel);
    EXPECT_EQ(ChannelsHolding("wind"), 1);

    // Left long enough to fall silent: the silent channel is stopped and a new one starts.
    Enter(u"quiet");
    for (int i = 0; i < 45; ++i)
        Frame();
    Enter(u"forest");
    // The silent channel is gone once Enter returns; the new start waits for the next frame.
    EXPECT_EQ(ChannelsHolding("wind"), 0);
    Frame();
    EXPECT_NE(ambient.loops[0].channel, -1);
    EXPECT_EQ(ChannelsHolding("wind"), 1);
}

TEST_F(AmbientSoundTest, TimedLoopFadesAfterItsDurationThenWaitsItsDelay)
{
    Enter(u"cave");
    const AmbientSoundItemA& loop = ambient.loops[0];
    EXPECT_GE(loop.timer, 1.25f);
    EXPECT_LE(loop.timer, 5.0f);
    std::vector<float> starts;
    float fadeStart = -1;
    float stop = -1;
    int channel = -1;
    // Two starts take at most about 5 + 20 + 4 + 5 = 34 s, well within these 60 s.
    for (int i = 1; i <= 600 && starts.size() < 2; ++i) {
        const int state = loop.channelState;
        Frame();
        const float now = i * updateSeconds;
        if (state == AmbientSoundItemA::channelNone && loop.channelState == AmbientSoundItemA::channelTimed) {
            starts.push_back(now);
            channel = loop.channel;
        }
        if (state == AmbientSoundItemA::channelTimed && loop.channelState == AmbientSoundItemA::channelFading)
            fadeStart = now;
        if (state == AmbientSoundItemA::channelFading && loop.channelState == AmbientSoundItemA::channelNone) {
            stop = now;
            EXPECT_NEAR(sound.GetChannelVolume(channel), 0, 1e-5);
        }
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_GE(fadeStart - starts[0], 10 - 0.01f);
    // A change shows at the end of a frame, so a time may come out one frame late; 0.01 covers
    // rounding.
    EXPECT_LE(fadeStart - starts[0], 20 + updateSeconds + 0.01f);
    EXPECT_NEAR(stop - fadeStart, 4, updateSeconds + 0.01f);
    // The delay counts from the end of the fade, not from its beginning.
    EXPECT_NEAR(starts[1] - stop, 5, updateSeconds + 0.01f);
}

TEST_F(AmbientSoundTest, SingleSoundsWaitTheirDelayAfterEnding)
{
    Enter(u"forest");
    const AmbientSoundItemA& birds = ambient.loops[1];
    std::vector<int> plays; // a play sets the timer to the next delay
    for (int i = 1; i <= 300; ++i) {
        const float timer = birds.timer;
        Frame();
        // The timer otherwise runs down, so a rise of more than a second is a newly drawn delay.
        if (birds.timer > timer + 1)
            plays.push_back(i);
    }
    // One-second sounds, 2 to 4 s apart.
    ASSERT_GE(plays.size(), 3u);
    for (std::size_t i = 1; i < plays.size(); ++i) {
        // The delay starts when the sound ends: 1 + 2 = 3 s at least and 1 + 4 = 5 s at most, with
        // two frames to spare.
        EXPECT_GE((plays[i] - plays[i - 1]) * updateSeconds, 3.0f - 0.01f);
        EXPECT_LE((plays[i] - plays[i - 1]) * updateSeconds, 5.0f + 2 * updateSeconds);
    }
}

} // namespace
