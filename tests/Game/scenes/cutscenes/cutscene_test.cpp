#include "Game/scenes/cutscenes/cutscene.h"

#include "Game/core/voices.h"
#include "Game/effects/subtitle.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/support/uitestbed.h"
#include "framefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The skip text in the test font (10 pixels a character) ends at x 1152: 40 pixels wide.
constexpr int skipLeft = 1112;
constexpr int skipRight = 1152;
constexpr int skipTop = 64;
constexpr int skipBottom = 96;

class CutsceneTest : public UITestBed {
protected:
    Voices& voices = *Voices::Instance();
    MenuSystem menus; // its subtitles, fresh for each test
    Cutscene cutscene;

    CutsceneTest()
    {
        for (const char* name : {"cs.intro.panel1", "cs.intro.panel2", "cs.intro.panel3", "cs.intro.castle",
                                 "cs.intro.sorel", "cs.intro.enchantress0", "cs.intro.enchantress1"})
            AddGrid(name, 512, 512);
        for (const char* name : {"cs.intro.ripples", "clouds", "lightning3", "flare7", "leaves"})
            AddGrid(name, 64, 64);
        AddFont("font_objectivehead");
        AddSounds({"sfx.mouseover", "sfx.mouseclick"});
        LoadStrings(u"[Button_Skip] Skip\r\n[Story1_Line0] First words\r\n");
        VoiceSet set;
        set.name.Assign(u"VO_Test");
        set.lines.AddCopy(WideString(u"VO_Test0"));
        set.lines.AddCopy(WideString(u"VO_Test1"));
        voices.sets.AddCopy(set);
        MoveTo(0, 0);
    }
    // The picture the draws of the named grid use.
    ITexture* Slice(const char16_t* name)
    {
        return dynamic_cast<TextureGrid*>(Loader().FindByWideName(name))->slices[0].texture;
    }

    // Story1 and the rest of Settings/Cutscenes from the text.
    static void Define(const std::string& stories)
    {
        LoadSettings(("<Settings><Cutscenes>" + stories + "</Cutscenes></Settings>").c_str());
    }
    void Play(const std::string& story1)
    {
        Define("<Story1>" + story1 + "</Story1>");
        cutscene.Load(0);
        ASSERT_TRUE(cutscene.IsActive());
    }

    UIWidget Widget()
    {
        return {[this] { cutscene.HandleInput(); }, [this](float seconds) { cutscene.Update(seconds); }, &cutscene};
    }
    void Step() { Frame({Widget()}); }
    // Frames until the clock has passed the time.
    void RunUntil(float clock)
    {
        for (int frame = 0; cutscene.IsActive() && cutscene.clock < clock; ++frame) {
            ASSERT_LT(frame, 60 * (clock + 1)) << "the story clock stands still";
            Step();
        }
    }
    // Frames until the condition holds; the story clock then, -1 when it never did.
    template <class Condition> float ClockWhen(Condition condition)
    {
        for (int i = 0; i < 60 * 60; ++i) {
            Step();
            if (condition())
                return cutscene.clock;
        }
        return -1;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> Queued() const
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> lines;
        for (std::int32_t i = voices.queue.head; i != -1; i = voices.queue.node(i).next)
            lines.emplace_back(voices.queue[i].line, static_cast<std::int32_t>(voices.queue[i].force));
        return lines;
    }
};

TEST_F(CutsceneTest, PanelWindowsFollowTheDefinition)
{
    struct Window {
        float start, end; // start -1: not loaded
    };
    const struct Case {
        const char* name;
        const char* story;
        Window windows[3];
        float lastEnd;
    } cases[] = {
        {"no times", "<panel index=\"0\"/><panel index=\"1\"/><panel index=\"2\"/>", {{0, 4}, {4, 8}, {8, 12}}, 12},
        {"end only", "<panel index=\"0\"/><panel index=\"1\" end=\"10\"/>", {{0, 4}, {4, 10}, {-1, 0}}, 10},
        {"last element wins", "<panel index=\"0\" end=\"20\"/><panel index=\"1\" start=\"0\" end=\"4\"/>",
         {{0, 20}, {0, 4}, {-1, 0}}, 4},
        {"bad indices", "<panel index=\"\" end=\"30\"/><panel end=\"30\"/><panel index=\"-1\" end=\"30\"/>"
                        "<panel index=\"5\" start=\"1\" end=\"40\"/><panel index=\"2\"/>",
         {{-1, 0}, {-1, 0}, {0, 4}}, 4},
        {"other elements", "<Panel index=\"0\" end=\"9\"/><pane index=\"1\"/><panel index=\"1\" start=\"2\"/>",
         {{-1, 0}, {2, 6}, {-1, 0}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ICutsceneFrame* frame : {static_cast<ICutsceneFrame*>(&cutscene.gameIntroFrame1),
                                      static_cast<ICutsceneFrame*>(&cutscene.gameIntroFrame2),
                                      static_cast<ICutsceneFrame*>(&cutscene.gameIntroFrame3)})
            frame->Stop();
        Play(c.story);
        ASSERT_EQ(cutscene.frames.count, 3);
        EXPECT_FLOAT_EQ(cutscene.lastEnd, c.lastEnd);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const ICutsceneFrame& frame = *cutscene.frames[i];
            if (c.windows[i].start < 0) {
                EXPECT_FALSE(cutscene.frames[i]->IsActive());
                continue;
            }
            EXPECT_EQ(frame.state, 0);
            EXPECT_FLOAT_EQ(frame.start, c.windows[i].start);
            EXPECT_FLOAT_EQ(frame.end, c.windows[i].end);
        }
    }
}

TEST_F(CutsceneTest, EachStoryTakesItsOwnFrames)
{
    Define("<Story1/><Story2/><Story3/>");
    const std::vector<ICutsceneFrame*> stories[] = {
        {&cutscene.gameIntroFrame1, &cutscene.gameIntroFrame2, &cutscene.gameIntroFrame3},
        {&cutscene.canopyFrame1, &cutscene.canopyFrame2, &cutscene.canopyFrame3, &cutscene.canopyFrame4,
         &cutscene.canopyFrame5, &cutscene.canopyFrame6, &cutscene.canopyFrame7, &cutscene.canopyFrame8},
        {&cutscene.bonusIntroFrame1}};
    for (std::int32_t story = 0; story < 3; ++story) {
        SCOPED_TRACE(story);
        cutscene.Load(story);
        EXPECT_EQ(cutscene.state, Cutscene::stateLoaded);
        ASSERT_EQ(cutscene.frames.count, static_cast<std::int32_t>(stories[story].size()));
        for (std::int32_t i = 0; i < cutscene.frames.count; ++i)
            EXPECT_EQ(cutscene.frames[i], stories[story][i]);
    }
}

// A story whose definition leaves panels out still runs its frames, loaded or not.
TEST_F(CutsceneTest, FramesWithoutAPanelRunAlong)
{
    Define("<Story1><panel index=\"1\"/></Story1><Story2><panel index=\"3\"/></Story2>"
           "<Story3><panel index=\"4\"/></Story3>");
    for (std::int32_t story = 0; story < 3; ++story) {
        SCOPED_TRACE(story);
        cutscene.Load(story);
        Frames({Widget()}, 10);
        EXPECT_TRUE(cutscene.IsActive());
    }
}

TEST_F(CutsceneTest, AMissingStoryStaysStopped)
{
    Define("<Story1><panel index=\"0\"/></Story1>");
    for (std::int32_t story : {1, 2, 3, -1}) {
        SCOPED_TRACE(story);
        cutscene.Load(story);
        EXPECT_FALSE(cutscene.IsActive());
        EXPECT_FALSE(cutscene.IsEnding());
    }
}

// The fade starts two seconds before the end of the last panel read; the picture is black
// at that end and clear again two seconds later.
TEST_F(CutsceneTest, TheStoryFadesOutAtTheEndOfItsLastPanel)
{
    const struct Case {
        const char* story;
        float fade;
    } cases[] = {{"<panel index=\"0\"/><panel index=\"1\"/><panel index=\"2\"/>", 10},
                 {"<panel index=\"0\" end=\"20\"/><panel index=\"1\" start=\"0\" end=\"4\"/>", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        Play(c.story);
        const float fade = ClockWhen([&] { return cutscene.state == Cutscene::stateFadingOut; });
        EXPECT_GT(fade, c.fade);
        EXPECT_LT(fade, c.fade + frameSeconds * 1.5f);
        const float ending = ClockWhen([&] { return cutscene.IsEnding(); });
        EXPECT_NEAR(ending, c.fade + 2, frameSeconds * 2.5f);
        const float stopped = ClockWhen([&] { return !cutscene.IsActive(); });
        EXPECT_NEAR(stopped, c.fade + 4, frameSeconds * 4);
    }
}

// Gaps below a subtitle's index stay played, so only the named records queue their line,
// each once, in the first update whose clock is past its start.
TEST_F(CutsceneTest, SubtitlesQueueTheirLinesOnceWhenTheClockPassesThem)
{
    Play("<voice name=\"VO_Test\"/><panel index=\"0\" end=\"10\"/>"
         "<subtitle index=\"2\" voIndex=\"1\" start=\"0.5\" name=\"Story1_Line0\"/>"
         "<subtitle index=\"4\" voIndex=\"7\" start=\"1\"/>");
    ASSERT_EQ(cutscene.subtitles.count, 5);
    for (std::int32_t i : {0, 1, 3})
        EXPECT_TRUE(cutscene.subtitles[i].played) << i;
    EXPECT_FALSE(cutscene.subtitles[2].played);
    EXPECT_EQ(std::u16string(cutscene.subtitles[2].text.data), u"First words");
    EXPECT_EQ(std::u16string(cutscene.voiceSet.data), u"VO_Test");

    const float queued = ClockWhen([&] { return !Queued().empty(); });
    EXPECT_GT(queued, 0.5f);
    EXPECT_LE(queued - frameSeconds, 0.5f + 1e-4f) << "in the first update past the start";
    EXPECT_EQ(Queued(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}}));
    EXPECT_FLOAT_EQ(voices.queue[voices.queue.head].delay, 0);
    RunUntil(3);
    // The line outside the set queued nothing and the story ran on.
    EXPECT_EQ(Queued().size(), 1u);
    EXPECT_TRUE(cutscene.subtitles[4].played);
    EXPECT_EQ(cutscene.state, Cutscene::statePlaying);

    // Another story without a voice element keeps the set.
    Define("<Story2><subtitle index=\"0\" voIndex=\"0\"/><panel index=\"0\"/></Story2>");
    cutscene.Load(1);
    EXPECT_EQ(std::u16string(cutscene.voiceSet.data), u"VO_Test");
    voices.queue.Clear();
    RunUntil(0.1f);
    EXPECT_EQ(Queued(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 1}}));
}

// A story holds 1024 subtitle records: an index past them is ignored, not grown to.
TEST_F(CutsceneTest, SubtitleIndicesPastWhatAStoryHoldsAreIgnored)
{
    Play("<panel index=\"0\"/><subtitle index=\"2147483647\" start=\"1\"/><subtitle index=\"1024\" start=\"1\"/>"
         "<subtitle index=\"1023\" voIndex=\"1\" start=\"2\"/>");
    ASSERT_EQ(cutscene.subtitles.count, 1024);
    EXPECT_FALSE(cutscene.subtitles[1023].played);
    EXPECT_EQ(cutscene.subtitles[1023].voiceLine, 1);
    EXPECT_EQ(cutscene.subtitles[1023].start, 2);
}

TEST_F(CutsceneTest, LinesAreNotQueuedOnceTheStoryFades)
{
    Play("<voice name=\"VO_Test\"/><panel index=\"0\" end=\"3\"/><subtitle index=\"0\" voIndex=\"0\" start=\"1.5\"/>");
    RunUntil(2);
    EXPECT_EQ(cutscene.state, Cutscene::stateFadingOut);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(CutsceneTest, ThePointerIsOverTheSkipTextInItsRightAlignedBox)
{
    Play("<panel index=\"0\" end=\"30\"/>");
    const struct {
        int x, y;
        bool over;
    } cases[] = {{skipLeft, skipTop, true},          {skipRight, skipBottom, true},   {1130, 80, true},
                 {skipLeft - 1, 80, false},          {skipRight + 1, 80, false},      {1130, skipTop - 1, false},
                 {1130, skipBottom + 1, false},      {1280 - 640 + 10, 80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        MoveTo(c.x, c.y);
        Step();
        EXPECT_EQ(cutscene.hover, c.over ? 0 : -1);
        EXPECT_EQ(mouse.RequestedCursor(), c.over ? Cutscene::skipCursor : 0);
        MoveTo(0, 0);
        Step();
    }
}

TEST_F(CutsceneTest, HoveringSoundsOnceAndBrightensTheText)
{
    Play("<panel index=\"0\" end=\"30\"/>");
    Step();
    EXPECT_FLOAT_EQ(cutscene.skipText.GetAlpha(), Cutscene::skipAlpha);
    MoveTo(1130, 80);
    Step();
    EXPECT_EQ(Playing("sfx.mouseover"), 1);
    Frames({Widget()}, 3);
    EXPECT_EQ(Playing("sfx.mouseover"), 1) << "only on entering";
    EXPECT_FLOAT_EQ(cutscene.skipText.GetAlpha(), Cutscene::skipHoverAlpha);
    EXPECT_EQ(cutscene.state, Cutscene::statePlaying);
}

TEST_F(CutsceneTest, AClickOnTheSkipTextFadesTheStoryOut)
{
    Play("<voice name=\"VO_Test\"/><panel index=\"0\" end=\"30\"/>");
    RunUntil(1);
    voices.Queue(WideString(u"VO_Test"), 0, true, 5);
    menus.ShowSubtitle(u"Spoken", 670.0f, 0);
    MoveTo(1130, 80);
    Press();
    Step();
    EXPECT_EQ(cutscene.state, Cutscene::stateFadingOut);
    EXPECT_EQ(Playing("sfx.mouseclick"), 1);
    EXPECT_TRUE(Queued().empty()) << "every voice line stopped";

    // The fade: half black after a second, black at two, then half a second of black and
    // a second and a half back to clear, with nothing under it.
    const float skipped = cutscene.clock;
    const struct {
        float after;
        std::int32_t state;
        float alpha;
    } timeline[] = {{1, Cutscene::stateFadingOut, 0.5f},
                    {2.05f, Cutscene::stateFadingIn, 1},
                    {2.5f + 0.75f, Cutscene::stateFadingIn, 0.5f}};
    for (const auto& point : timeline) {
        SCOPED_TRACE(point.after);
        RunUntil(skipped + point.after - frameSeconds / 2);
        EXPECT_EQ(cutscene.state, point.state);
        EXPECT_NEAR(cutscene.fade.GetAlpha(0), point.alpha, 0.01f);
        if (point.state == Cutscene::stateFadingIn) {
            EXPECT_EQ(cutscene.frames.count, 0);
            EXPECT_FLOAT_EQ(GetSubtitleAnchor(), Cutscene::endSubtitleAnchor);
            EXPECT_TRUE(cutscene.IsEnding());
        }
    }
    RunUntil(skipped + 4.1f);
    EXPECT_FALSE(cutscene.IsActive());
}

TEST_F(CutsceneTest, AClickWhileFadingDoesNothingButTheHoverStillWorks)
{
    Play("<panel index=\"0\" end=\"3\"/>");
    RunUntil(1.5f);
    ASSERT_EQ(cutscene.state, Cutscene::stateFadingOut);
    const float timer = cutscene.timer;
    MoveTo(1130, 80);
    Press();
    Step();
    EXPECT_EQ(cutscene.hover, 0);
    EXPECT_EQ(Playing("sfx.mouseover"), 1);
    EXPECT_EQ(Playing("sfx.mouseclick"), 0);
    EXPECT_GT(cutscene.timer, timer);
}

TEST_F(CutsceneTest, SubtitlesAreHiddenFromAQuarterIntoTheLastSecond)
{
    Play("<panel index=\"0\" end=\"30\"/>");
    MoveTo(1130, 80);
    Press();
    Step();
    Release();
    const float skipped = cutscene.clock;
    RunUntil(skipped + 1.15f);
    menus.ShowSubtitle(u"Late line", 670.0f, 0);
    const Subtitle* line = nullptr;
    for (std::int32_t i = 0; i < menus.subtitles.count; ++i)
        if (menus.subtitles[i].IsActive() && menus.subtitles[i].GetText().Equals(u"Late line"))
            line = &menus.subtitles[i];
    ASSERT_NE(line, nullptr);
    RunUntil(skipped + 1.2f); // the fade's timer runs a frame ahead of the clock
    EXPECT_LT(line->clock, Subtitle::pastAnyHold) << "still held";
    RunUntil(skipped + 1.3f);
    EXPECT_EQ(line->clock, Subtitle::pastAnyHold) << "dismissed";
}

// Overlapping panels draw in list order; the skip text and the fade then draw in canvas
// pixels, and the view and the screen transform are put back.
TEST_F(CutsceneTest, RenderDrawsThePanelsThenTheTextAndTheFade)
{
    Play("<panel index=\"0\" end=\"3\"/><panel index=\"1\" start=\"0\" end=\"3\"/>");
    RunUntil(1.5f); // fading: the fade draws
    ITexture* first = Slice(u"cs.intro.panel1");
    ITexture* second = Slice(u"cs.intro.panel2");
    int firstAt = -1;
    int secondAt = -1;
    for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
        if (draws[i].texture == first && firstAt < 0)
            firstAt = i;
        if (draws[i].texture == second && secondAt < 0)
            secondAt = i;
    }
    ASSERT_GE(firstAt, 0);
    EXPECT_GT(secondAt, firstAt);

    shader.Flush();
    shader.restoredTransforms.clear();
    const Matrix4 view = shader.GetTransform(0);
    cutscene.Render();
    ASSERT_GE(shader.draws.size(), 2u);
    const RecordingShaderManager::Draw& fade = shader.draws.back();
    EXPECT_EQ(fade.texture, nullptr);
    EXPECT_FLOAT_EQ(fade.view.m41, -640);
    EXPECT_FLOAT_EQ(fade.view.m42, -384);
    EXPECT_NE(shader.draws[shader.draws.size() - 2].texture, nullptr) << "the skip text before the fade";
    ASSERT_GE(shader.restoredTransforms.size(), 2u);
    EXPECT_EQ(std::vector<std::int32_t>(shader.restoredTransforms.end() - 2, shader.restoredTransforms.end()),
              (std::vector<std::int32_t>{2, 0}));
    EXPECT_FLOAT_EQ(shader.GetTransform(0).m41, view.m41);
}

// The opening story as the game defines it, its three panels one after another, to the
// fade to black two seconds before the last panel's end and back to clear.
TEST_F(CutsceneTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/cutscene.draws", "Cutscene", 0.5f);
    Play("<voice name=\"VO_Test\"/><panel index=\"0\"/><panel index=\"1\"/><panel index=\"2\"/>");
    std::int32_t state = cutscene.state;
    for (int i = 0; i < 60 * 20 && cutscene.IsActive(); ++i) {
        Step();
        if (cutscene.state != state) {
            state = cutscene.state;
            course.Note("state " + std::to_string(state));
        }
        course.Frame(draws, frameSeconds);
    }
    ASSERT_FALSE(cutscene.IsActive()) << "still playing after twenty seconds";
    course.Check();
}

// The opening story skipped in its first panel: the pointer brightens the skip text, the
// click fades to black at once, the panels are dropped and the black clears. Loaded again,
// it starts afresh: its first panel clear and the skip text dim.
TEST_F(CutsceneTest, DrawsASkip)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/cutsceneskip.draws", "Cutscene", 0.25f);
    Play("<voice name=\"VO_Test\"/><panel index=\"0\"/><panel index=\"1\"/><panel index=\"2\"/>");
    const auto run = [&](int frames) {
        for (int i = 0; i < frames && cutscene.IsActive(); ++i) {
            Step();
            course.Frame(draws, frameSeconds);
        }
    };
    run(30);
    course.Note("pointer over the skip text at 1130,80");
    MoveTo(1130, 80);
    run(30);
    course.Note("click");
    Press();
    run(1);
    Release();
    ASSERT_EQ(cutscene.state, Cutscene::stateFadingOut);
    course.Note("pointer away");
    MoveTo(0, 0);
    run(60 * 5);
    ASSERT_FALSE(cutscene.IsActive()) << "still showing five seconds after the skip";
    course.Note("the story loaded again");
    cutscene.Load(0);
    run(30);
    course.Check();
}

} // namespace
