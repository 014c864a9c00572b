/*
 * Drives the voice lines frame by frame on silent sound channels: lines triggered by events,
 * queued and random lines of named sets, their subtitles, and the ducking of music and ambience. A
 * test writes the voice settings and then runs a frame, because the lines are read during an
 * update and not before. Events are set in the current game state and take effect with the next
 * frame. What began to play is collected in order in one list, which most checks read.
 */
#include "Game/core/voices.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/subtitles.h"
#include "Game/core/voiceallowance.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/rawresource.h"
#include "soundmedia.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ten frames make a second, so frame counts in the tests are tenths of seconds.
constexpr float frame = 0.1f;

// Events registered through the objectives of a small definition.
constexpr const char* definition = "<game><items/><objectives>"
                                   "<o1 event=\"E1\"/><o2 event=\"E2\"/><o3 event=\"E3\"/><o4 event=\"D1\"/>"
                                   "</objectives><scenes/></game>";

class VoicesTest : public SoundMedia {
protected:
    Voices voices;
    std::vector<std::string> started; // lines in the order they began to play

    void SetUp() override
    {
        SoundMedia::SetUp();
        // A fixed seed gives the random lines the same order in each run.
        globalRng.Seed(9);
        // The players' volumes and the group volumes start out equal, so no glide is under way
        // before a line plays.
        Players::Instance()->SetMusicVolume(1);
        Players::Instance()->SetAmbientVolume(0.5f);
        sound.SetGroupVolume(soundGroupMusic, 1);
        sound.SetGroupVolume(soundGroupAmbience, 0.5f);
        // Both modes need the events registered, since one test switches to mode 1 and sets E1
        // there.
        for (std::int32_t mode : {0, 1}) {
            const std::string name = "xml_game_voices" + std::to_string(mode);
            auto* document = new RawResource(name.c_str(), static_cast<int>(std::strlen(definition)));
            std::memcpy(document->Data(), definition, std::strlen(definition));
            loader.AddResource(document);
            // LoadDefinition gets the name without its prefix: the resource "xml_game_voices0" is
            // asked for as "voices0".
            GetGameStateOfMode(mode).LoadDefinition(name.c_str() + std::strlen("xml_game_"));
        }
    }

    // Lists the sounds for all tests; vo_first with 3 seconds and vo_long with 2 serve the timing
    // checks. Lines already read stay as they are, so a test that configures again empties
    // eventLines or sets to have the new text read.
    void Configure(const std::string& voice, const std::string& strings = "")
    {
        SoundMedia::Configure("<Settings><Voice>" + voice + "</Voice></Settings>",
                              {{"vo_first", 3}, {"vo_second", 1}, {"vo_a", 1}, {"vo_b", 1}, {"vo_c", 1}, {"vo_long", 2}},
                              strings);
    }

    static void SetEvent(const char16_t* name, bool value) { GetGameState()->SetEvent(WideString(name), value); }

    // One frame; notes a line that began to play.
    void Frame()
    {
        Step(frame);
        // Noted after the step and before the update, so a difference can only come from the
        // update. A line has begun if the channel or sample changed, or if the time went back,
        // which catches the same line starting over on the same channel.
        const int channel = voices.voiceChannel;
        const SoundSample* sample = sound.GetChannelSample(channel);
        const float channelTime = sound.GetChannelTime(channel);
        voices.Update(frame);
        const int now = voices.voiceChannel;
        if (now != -1 && (now != channel || sound.GetChannelSample(now) != sample ||
                          sound.GetChannelTime(now) < channelTime))
            started.push_back(sound.GetChannelSample(now)->name.data);
    }

    int ChannelsPlayingVoice() const
    {
        return static_cast<int>(sound.IsChannelPlaying(firstVoiceChannel)) +
               static_cast<int>(sound.IsChannelPlaying(lastVoiceChannel));
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Frames until a line starts; the number of frames, or -1 after the limit.
    int FramesUntilStart(int limit)
    {
        const std::size_t before = started.size();
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (started.size() > before)
                return i;
        }
        return -1;
    }
};

// vo_first (3 s) starts at once; vo_second is due two seconds later.
TEST_F(VoicesTest, DelayedLineWaitsOrInterrupts)
{
    struct Case {
        const char* interrupt;
        int earliest; // frames after vo_first started
        int latest;
    };
    // The delay of 2 seconds is 20 frames, with one either way for rounding. A line that waits
    // needs the 30 frames of vo_first and a few to notice its end.
    const Case cut{"", 19, 21};
    const Case waiting{" interrupt=\"false\"", 30, 33};
    // A missing attribute or "true" lets the line cut in; "false" and an unknown word such as
    // "yes" make it wait.
    for (const Case c : {waiting, cut, Case{" interrupt=\"true\"", cut.earliest, cut.latest},
                         Case{" interrupt=\"yes\"", waiting.earliest, waiting.latest}}) {
        SCOPED_TRACE(c.interrupt);
        Configure(std::string("<VO_Event><l event=\"E1\" name=\"vo_first\"/>"
                              "<l event=\"E2\" name=\"vo_second\" delay=\"2\"") +
                  c.interrupt + "/></VO_Event>");
        voices.StopAll();
        // Both events have to be clear before the frame that reads the lines, because a line whose
        // event is already set at that point counts as played.
        SetEvent(u"E1", false);
        SetEvent(u"E2", false);
        Frame(); // loads the lines
        started.clear();
        SetEvent(u"E1", true);
        SetEvent(u"E2", true);
        Frame();
        ASSERT_EQ(started, std::vector<std::string>{"vo_first"});
        const int frames = FramesUntilStart(40);
        EXPECT_GE(frames, c.earliest);
        EXPECT_LE(frames, c.latest);
        EXPECT_EQ(started.back(), "vo_second");
        voices.eventLines.Clear(); // read again for the next case
    }
}

TEST_F(VoicesTest, SceneLineWaitsForItsScene)
{
    Configure("<VO_Event><l event=\"E1\" name=\"vo_a\" scene=\"Hall\"/></VO_Event>");
    GetGameState()->currentScene.Assign(u"Cellar");
    Frame();
    SetEvent(u"E1", true);
    Frames(10);
    EXPECT_TRUE(started.empty());
    // The event is not used up in the wrong scene: the line stays untriggered and starts once the
    // scene fits, with the event still set.
    EXPECT_FALSE(voices.eventLines[0].triggered);
    GetGameState()->currentScene.Assign(u"Hall");
    Frame();
    EXPECT_EQ(started, std::vector<std::string>{"vo_a"});
}

// A cancelled line never plays, and cancelling it disturbs no other line.
TEST_F(VoicesTest, DisableEventStopsALineForGood)
{
    Configure("<VO_Event><l event=\"E1\" name=\"vo_a\" disable=\"D1\"/>"
              "<l event=\"E2\" name=\"vo_b\" delay=\"1\"/></VO_Event>");
    Frame();
    SetEvent(u"D1", true);
    SetEvent(u"E2", true);
    Frames(15);
    SetEvent(u"E1", true);
    Frames(15);
    EXPECT_EQ(started, std::vector<std::string>{"vo_b"});
    // The flag is set although the line was never heard; here it means that the line is done with.
    EXPECT_TRUE(voices.eventLines[0].played);
}

TEST_F(VoicesTest, SubtitlesAndVoiceAllowance)
{
    struct Case {
        const char* name;
        const char* languageSupport;
        const char* strings;
        bool allVoice;
        bool plays;
        const char16_t* subtitle;
    };
    // A line with text plays in any case and shows it. Without text it needs language support, or
    // all voice allowed, and shows nothing. The value " True " counts despite its spaces and
    // capital letter.
    const Case cases[] = {
        {"text plays and shows", "", "[vo_a]Hello there", false, true, u"Hello there"},
        {"no text, all voice allowed", "", "", true, true, u""},
        {"no text, all voice disallowed", "", "", false, false, u""},
        {"no text, language support", " languageSupport=\" True \"", "", false, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DefineStringVar(u"vo_a", u""); // no text unless the table defines one
        Configure(std::string("<VO_Event") + c.languageSupport + "><l event=\"E1\" name=\"vo_a\"/></VO_Event>",
                  c.strings);
        SetAllVoiceAllowed(c.allVoice);
        // No display is installed, so the text of the case before would still be kept and could
        // pass for this one's.
        ShowSubtitle(u"", 0);
        SetEvent(u"E1", false);
        voices.eventLines.Clear();
        started.clear();
        Frame();
        SetEvent(u"E1", true);
        Frame();
        EXPECT_EQ(!started.empty(), c.plays);
        EXPECT_EQ(std::u16string(GetShownSubtitle()), c.subtitle);
        voices.StopAll();
    }
}

// Music at 1 and ambience at 0.5 glide to 70 % while a two-second line plays, then
// back; each step is 0.4 x sign + k x gap per second, k = 2 going down, 1 going up.
TEST_F(VoicesTest, DuckingGlidesWithoutOvershooting)
{
    Configure("<VO_Event><l event=\"E1\" name=\"vo_long\"/></VO_Event>");
    Frames(2);
    SetEvent(u"E1", true);
    Frame();
    ASSERT_EQ(started, std::vector<std::string>{"vo_long"});
    std::vector<float> music;
    std::vector<float> ambience;
    for (int i = 0; i < 40; ++i) {
        Frame();
        music.push_back(sound.GetGroupVolume(soundGroupMusic));
        ambience.push_back(sound.GetGroupVolume(soundGroupAmbience));
        if (i == 10) {
            EXPECT_EQ(voices.GetSilenceTime(), 0);
        }
    }
    // Target 0.7, from 1: the gap of 0.3 gives 0.4 + 2 * 0.3 = 1 per second, so 0.9 after one
    // frame; then 0.4 + 2 * 0.2 = 0.8 gives 0.82. At 0.7048 the step of 0.041 exceeds the gap and
    // stops at the target.
    const float down[] = {0.9f, 0.82f, 0.756f, 0.7048f, 0.7f, 0.7f};
    for (std::size_t i = 0; i < std::size(down); ++i)
        EXPECT_NEAR(music[i], down[i], 1e-5) << i;
    // Ambience aims for 0.5 * 0.7 = 0.35 and passes 0.43 and 0.374 on its way there.
    EXPECT_NEAR(ambience[2], 0.35f, 1e-6);
    EXPECT_GE(*std::min_element(ambience.begin(), ambience.end()), 0.35f - 1e-6);

    // The two-second line ends: up again, gently.
    const auto rise = std::find_if(music.begin() + 5, music.end(), [](float v) { return v > 0.7f + 1e-6f; });
    // The search begins at sample 5, since those before are above 0.7 on the way down. At most 25
    // of the 40 samples may belong to the rise, so the volume stayed low for 15 frames or more.
    ASSERT_LE(music.end() - rise, 25);
    // Upwards the gap counts once: 0.4 + 0.3 = 0.7 per second gives 0.77, then 0.4 + 0.23 = 0.63
    // gives 0.833.
    const float up[] = {0.77f, 0.833f, 0.8897f, 0.94073f, 0.986657f, 1, 1};
    for (std::size_t i = 0; i < std::size(up); ++i)
        EXPECT_NEAR(rise[static_cast<std::ptrdiff_t>(i)], up[i], 1e-4) << i;
    EXPECT_FLOAT_EQ(ambience.back(), 0.5f);
    // The first rising frame does not count as silence yet, hence one less than the number of
    // samples.
    EXPECT_NEAR(voices.GetSilenceTime(), (music.end() - rise - 1) * frame, 1e-4);
}

TEST_F(VoicesTest, ReplayDelayHoldsBackUnforcedRequests)
{
    Configure("<Taunts replayDelay=\"30\"><l name=\"vo_a\"/><l name=\"vo_b\"/></Taunts>");
    EXPECT_FALSE(voices.Queue(WideString(u"Taunts"), 0, false, 0)) << "sets load with the first update";
    Frame();
    EXPECT_FALSE(voices.Queue(WideString(u"Nobody"), 0, false, 0));
    EXPECT_FALSE(voices.Queue(WideString(u"Taunts"), 2, false, 0));

    // 0.45 seconds lies between the fourth and the fifth frame, so rounding cannot move the start.
    ASSERT_TRUE(voices.Queue(WideString(u"Taunts"), 0, false, 0.45f));
    Frames(4);
    EXPECT_TRUE(started.empty()) << "queued with half a second of delay";
    Frame();
    EXPECT_EQ(started, std::vector<std::string>{"vo_a"});
    // Long enough for the one-second line to end, so only the replay delay can hold back the next
    // request.
    Frames(15);
    voices.Queue(WideString(u"Taunts"), 1, false, 0);
    Frame();
    EXPECT_EQ(started.size(), 1u) << "within the replay delay";

    voices.Queue(WideString(u"Taunts"), 0, true, 0);
    Frame();
    voices.Queue(WideString(u"Taunts"), 1, false, 0);
    Frame();
    voices.Queue(WideString(u"Taunts"), 1, true, 0);
    Frame();
    EXPECT_EQ(started, (std::vector<std::string>{"vo_a", "vo_a", "vo_b"})) << "forced ones cut in";
    // A line that cuts in has to stop the one before it, or both voice channels would speak at
    // once.
    EXPECT_EQ(ChannelsPlayingVoice(), 1);

    // The two requests below come about 29 and 30.1 seconds after vo_b began. It lasted a second,
    // so a delay counted from its end would still refuse the second one: it runs from the start of
    // a line.
    Frames(290);
    voices.Queue(WideString(u"Taunts"), 0, false, 0);
    Frame();
    EXPECT_EQ(started.size(), 3u);
    Frames(10);
    voices.Queue(WideString(u"Taunts"), 0, false, 0);
    Frame();
    EXPECT_EQ(started.size(), 4u) << "thirty seconds after the last line";
}

TEST_F(VoicesTest, RandomLinesNeverRepeatTheLatestPlayed)
{
    struct Case {
        const char* lines;
        std::ptrdiff_t avoided;
    };
    // Three lines keep clear of the latest two, which leaves one choice; two lines keep clear of
    // the latest one.
    for (const Case c : {Case{"<l name=\"vo_a\"/><l name=\"vo_b\"/><l name=\"vo_c\"/>", 2},
                         Case{"<l name=\"vo_a\"/><l name=\"vo_b\"/>", 1}}) {
        SCOPED_TRACE(c.avoided);
        Configure(std::string("<Chatter>") + c.lines + "</Chatter><Empty/>");
        voices.sets.Clear();
        started.clear();
        Frame();
        EXPECT_FALSE(voices.PlayRandom(WideString(u"Empty"), true, 0));
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(voices.PlayRandom(WideString(u"Chatter"), true, 0));
            Frame();
            ASSERT_EQ(started.size(), static_cast<std::size_t>(i + 1));
            // The window before the newest line is shorter at first: on the second pick only one
            // earlier line exists, even where two are avoided.
            const auto recent = started.end() - 1 - std::min<std::ptrdiff_t>(c.avoided, i);
            EXPECT_EQ(std::find(recent, started.end() - 1, started.back()), started.end() - 1);
        }
    }
}

TEST_F(VoicesTest, ClearedEventReloadsWithoutReplaying)
{
    Configure("<VO_Event><l event=\"E1\" name=\"vo_a\"/><l event=\"E2\" name=\"vo_b\"/></VO_Event>");
    Frame();
    SetEvent(u"E1", true);
    Frames(15);
    ASSERT_EQ(started, std::vector<std::string>{"vo_a"});
    // As when a saved game is loaded: E1 cleared, E2 set already.
    SetEvent(u"E1", false);
    // Clearing the event of a line that has played makes the lines be read again. E2 is set at
    // that reading, so vo_b counts as played and stays silent, while vo_a can play once more when
    // E1 returns.
    SetEvent(u"E2", true);
    Frames(15);
    EXPECT_EQ(started, std::vector<std::string>{"vo_a"});
    SetEvent(u"E1", true);
    Frames(15);
    EXPECT_EQ(started, (std::vector<std::string>{"vo_a", "vo_a"}));
}

TEST_F(VoicesTest, ChangeOfProfileOrModeReloads)
{
    struct Case {
        const char* name;
        void (*change)();
    };
    // Ten bytes are the four UTF-16 units of the name and its closing zero.
    const Case cases[] = {
        {"profile renamed", [] { std::memcpy(GetCurrentProfile()->current->name, u"Anna", 10); }},
        {"mode changed", [] { GetCurrentProfile()->SetMode(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure("<VO_Event><l event=\"E1\" name=\"vo_a\"/></VO_Event>");
        // Puts mode, name and events back to the same start, so that the change under test is the
        // only one the next frames see.
        GetCurrentProfile()->SetMode(0);
        std::memset(GetCurrentProfile()->current->name, 0, sizeof GetCurrentProfile()->current->name);
        for (std::int32_t mode : {0, 1})
            GetGameStateOfMode(mode).SetEvent(WideString(u"E1"), false);
        Frame();
        started.clear();
        // The event is set in the game state the change leads to.
        c.change();
        SetEvent(u"E1", true);
        // Without a reload the newly set event would start vo_a. The reload finds it set already
        // and marks the line as played.
        Frames(5);
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(voices.eventLines[0].played);
    }
}

TEST_F(VoicesTest, StopAllForgetsLineAndQueue)
{
    Configure("<Chatter><l name=\"vo_long\"/><l name=\"vo_a\"/></Chatter>");
    Frame();
    voices.Queue(WideString(u"Chatter"), 0, true, 0);
    // The first request starts at once; this one is still waiting out its second of delay when
    // everything is stopped.
    voices.Queue(WideString(u"Chatter"), 1, true, 1);
    Frame();
    ASSERT_NE(voices.voiceChannel, -1);
    voices.StopAll();
    EXPECT_EQ(voices.voiceChannel, -1);
    EXPECT_FALSE(sound.IsChannelPlaying(firstVoiceChannel));
    // Runs past that delay, so a request left in the queue would show up in the list.
    Frames(15);
    EXPECT_EQ(started, std::vector<std::string>{"vo_long"});
    // Two frames before the stop and fifteen after it add up, as stopping does not set the count
    // back.
    EXPECT_NEAR(voices.GetSilenceTime(), 0.2f + 1.5f, 1e-4) << "no update saw the line play";
}

TEST_F(VoicesTest, PreloadSetLoadsEveryLine)
{
    Configure("<Chatter><l name=\"vo_a\"/><l name=\"vo_b\"/><l name=\"vo_missing\"/></Chatter>");
    Frame();
    // The index has no vo_missing, and the call has to get past it; an unknown set is passed over
    // as well.
    voices.PreloadSet(WideString(u"Chatter"), false);
    EXPECT_NE(loader.Find("vo_a"), nullptr);
    EXPECT_NE(loader.Find("vo_b"), nullptr);
    voices.PreloadSet(WideString(u"Nobody"), false);
}

} // namespace
