/*
 * Opens the book on a story and runs it frame by frame through opening and diving to done,
 * checking the page shown, the music's fade, the streaks and the single scene request at the end.
 * Each test frame updates the book, steps the sound, checks the input block and only then counts
 * it down and takes away any scene request. That order lets the tests count journeys and see the
 * block as the book left it. Opening again in mid-dive puts the book back to its beginning,
 * whatever it had reached.
 */
#include "Game/ambient/shardbook.h"

#include "Game/core/inputblock.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/soundlog.h"
#include "support/drawcourse.h"
#include "support/fakecanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reports a fixed screen of 1280 x 768. The settings belong to the canvas, so the pointer it hands
// out is good only while the canvas exists.
class SizedCanvas : public FakeCanvas {
public:
    DisplaySettings settings;
    SizedCanvas()
    {
        settings.width = 1280;
        settings.height = 768;
    }
    const DisplaySettings* GetCurrentSettings() const override { return &settings; }
};

// The book over a game with two storybook scenes, music playing, and the director's
// count-down of the input block after every frame.
class ShardBookTest : public EffectFixture {
protected:
    // Members are built in this order and destroyed in reverse, so the book goes first, while the
    // driver, the sound log and the canvas still exist.
    SizedCanvas canvas;
    SoundLog sounds;
    EffectDriver driver{shader};
    ShardBook book;
    int music = -1;
    int requests = 0;       // scene requests seen
    // Once a frame finds input free this stays false, so one check at the end of a test covers all
    // the frames before it.
    bool alwaysBlocked = true; // input blocked after every update

    void SetUp() override
    {
        // Scenes for the two names that tests carry on into a dive. The page test opens names
        // without a definition as well, but runs no frames.
        LoadDefinition("<find15_hansel type=\"hob\" path=\"Game/Hob/Hansel\"/>"
                       "<nowhere type=\"hob\" path=\"Game/Hob/Nowhere\"/>");
        sounds.AddSound(Loader(), "music.story", 12);
        music = PlaySoundOnGroup("music.story", soundGroupMusic, 1, centrePan, 0);
        ASSERT_GE(music, 0);
        // The book is not handed the channel; the test names it as the current music here, and the
        // volume checks then follow that channel.
        currentMusicChannel = music;
    }
    // The music goes while its sound system is still there.
    void TearDown() override { Loader().Release(Loader().Find("music.story")); }

    void Open(const char16_t* name)
    {
        // This string dies when the call returns, yet the journey to the named scene is requested
        // seconds later, so the book cannot lean on the pointer.
        const WideString scene(name);
        book.Open(&scene);
    }

    // One frame of the book, its sound and the director's part.
    void Frame()
    {
        driver.Frame({&book});
        sounds.Step(EffectDriver::frameSeconds);
        // Checked after the book's update and before the count-down, so a block that the book has
        // just renewed is seen at full strength.
        alwaysBlocked = alwaysBlocked && IsInputBlocked();
        CountDownInputBlock();
        CountDownInputBlock();
        if (GetRequestedSceneRef().scene != sceneNone) {
            ++requests;
            // An empty request replaces the one just counted; otherwise the same request would be
            // counted again on the next frame.
            PostSceneRequest(SceneRef());
        }
    }

    // Frames until the dive ends; the seconds it took.
    float DiveToTheEnd()
    {
        float seconds = 0;
        // Gives up after 10 s so that a stuck dive fails rather than hangs. The caller must check
        // the state or the time returned to tell the two endings apart.
        while (book.state != ShardBook::done && seconds < 10) {
            Frame();
            seconds += EffectDriver::frameSeconds;
        }
        return seconds;
    }

    float MusicVolume() { return sounds.sound.GetChannelVolume(music); }

    // Every picture the book draws.
    void AddBookPictures()
    {
        for (const char* name : {"shardbook", "shardbookglow", "fire7", "hint_slash"})
            AddGrid(name, 64, 64);
        AddGrid("shardbookpages", 1024, 1024);
    }
};

// The pages lie two by two, numbered along the rows. Names are matched with regard to case, so a
// capital F is enough to fall back to the first page.
TEST_F(ShardBookTest, EachStoryHasItsPageAndAnyOtherNameTheFirst)
{
    AddGrid("shardbookpages", 1024, 1024);
    const struct {
        const char16_t* name;
        std::int32_t page;
        float x, y;
    } cases[] = {{u"find15_alice", 0, 2, 2},
                 {u"find15_tmr", 1, 364, 2},
                 {u"find15_gepetto", 2, 2, 443},
                 {u"find15_hansel", 3, 364, 443},
                 {u"nowhere", 0, 2, 2},
                 {u"Find15_hansel", 0, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.x);
        EXPECT_EQ(ShardBook::PageOf(WideString(c.name)), c.page);
        Open(c.name);
        // The image holds fractions of the texture, and times its 1024 pixels they give the page's
        // corner: 364 / 1024 becomes 364 again.
        EXPECT_FLOAT_EQ(book.page.image.u * 1024, c.x);
        EXPECT_FLOAT_EQ(book.page.image.v * 1024, c.y);
        EXPECT_EQ(book.page.image.frameWidth, 358);
        EXPECT_EQ(book.page.image.frameHeight, 438);
    }
}

TEST_F(ShardBookTest, TheDiveEndsInBlackAndTravelsOnce)
{
    Open(u"nowhere");
    EXPECT_EQ(book.state, ShardBook::opening);
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_EQ(book.state, ShardBook::diving);
    EXPECT_NEAR(book.backdrop.GetAlpha(0), 0.7f, 1e-5f);
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.02f); // fading to silence over 2 s

    // The 1 is the second already run above, so the dive itself may take 5.1 to 5.7 s more.
    const float seconds = 1 + DiveToTheEnd();
    EXPECT_GT(seconds, 6.1f);
    EXPECT_LT(seconds, 6.7f);
    EXPECT_EQ(book.curtain.GetAlpha(0), 1);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(state.GetPendingLocation().Equals(u"nowhere"));
    EXPECT_LT(MusicVolume(), 0.01f); // silent, just turning back
    // The view turned toward the shard: transform 0 stays until the next frame's set-up.
    EXPECT_GT(std::fabs(shader.GetTransform(0).m12), 0.05f);

    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.02f); // and back to full over 2 s
    // One frame beyond the second second, so that rounding in the summed frame times cannot leave
    // the fade just short of full.
    for (int frame = 0; frame < 61; ++frame)
        Frame();
    EXPECT_NEAR(MusicVolume(), 1, 1e-5f);
    EXPECT_EQ(requests, 1);
    // After the journey the book stays active in its black end state and goes on blocking input,
    // as the next check confirms for all frames.
    EXPECT_TRUE(book.IsActive());
    EXPECT_TRUE(alwaysBlocked);
}

TEST_F(ShardBookTest, OpeningAgainWhileDivingStartsOver)
{
    Open(u"find15_hansel");
    // Four seconds: past the opening, and well before the earliest end of a dive at 6.1 s.
    for (int frame = 0; frame < 240; ++frame)
        Frame();
    ASSERT_EQ(book.state, ShardBook::diving);
    ASSERT_GT(book.zoomX, 1);
    // The first fade has silenced the music by now. Back at full volume, it can show that the
    // second opening starts a fade of its own, half done after 1 s.
    sounds.sound.SetChannelVolume(music, 1, 0);

    Open(u"find15_hansel");
    // Checked before any frame runs, so opening itself must do the resetting, not the next update.
    EXPECT_EQ(book.state, ShardBook::opening);
    EXPECT_EQ(book.zoomX, 1);
    EXPECT_EQ(book.progress, 0);
    EXPECT_EQ(book.curtain.GetAlpha(0), 0);
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.02f);
    EXPECT_EQ(requests, 0);
}

TEST_F(ShardBookTest, StreaksFlyOutOfTheShardOnceTheDiveIsUnderWay)
{
    Open(u"find15_hansel");
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    // The streaks' group fades in with the dive, its alpha being exactly the progress.
    EXPECT_EQ(book.emitter.GetGroupAlpha(1), book.progress);
    for (int frame = 0; frame < 200; ++frame)
        Frame();
    EXPECT_GT(book.progress, 0.1f);
    EXPECT_GT(book.emitter.GetGroupParticleCount(1), 10);
    // By now the shard's outline has been placed with all its points, and the streaks start along
    // that path.
    EXPECT_EQ(book.placedOutline.points.count, ShardBook::outlinePoints);
    EXPECT_EQ(book.streaks.shape, PositionGenerator::shapePath);
}

TEST_F(ShardBookTest, StreaksGrowOverTheirLifeOnBothPasses)
{
    ShardBook::GlowShader streak;
    Sprite sprite;
    sprite.SetImageRect(nullptr, 0, 0, 32, 16);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetAlpha(1, 0.5f);
    sprite.SetBlend(1, 7);
    // Half lengths in units of the sprite's 32 pixel width, growing from 0.5 to 2.25. Three
    // quarters of the growth is reached at half the life: 0.5 + 0.75 x 1.75 = 1.8125, a streak 116
    // pixels long, between 32 at birth and 144 at the end.
    for (const auto& [age, halfLength] : {std::pair{0.0f, 0.5f}, std::pair{0.5f, 0.5f + 0.75f * 1.75f},
                                          std::pair{1.0f, 2.25f}}) {
        SCOPED_TRACE(age);
        Particle p;
        // With a life of 1 the age is also the fraction of life spent.
        p.life = 1;
        p.age = age;
        p.position = Vector3{0, 0, 640};
        p.lastPosition = Vector3{0, -3, 640}; // moving down the screen
        driver.Write([&] {
            // The sprite's corners are committed first, and the shader then reshapes them within
            // the same write.
            sprite.Commit();
            streak.OnVertices(&p, &sprite);
        });
        for (const int pass : {0, 1}) {
            SpriteVertex first, second;
            sprite.GetVertex(pass, 0, &first);
            sprite.GetVertex(pass, 1, &second);
            // The edge between the first two corners runs along the motion, so for a particle
            // moving straight down it is vertical and has the streak's full length.
            EXPECT_NEAR(second.y - first.y, 2 * halfLength * 32, 1e-3f);
            EXPECT_NEAR(second.x, first.x, 1e-3f);
        }
    }
}

// The book opens on the story's page, dives into the shard and ends in black.
TEST_F(ShardBookTest, DrawsItsCourse)
{
    AddBookPictures();
    DrawCourse course(shader, "Game/ambient/records/shardbook.draws", "ShardBook", 0.25f);
    driver.course = &course;
    Open(u"find15_hansel");
    DiveToTheEnd();
    // The dive helper also returns when its time is up, so reaching the end has to be confirmed
    // here.
    ASSERT_EQ(book.state, ShardBook::done);
    course.Note("travelled");
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_EQ(requests, 1);
    course.Check();
}

// A name of no story opens on the first page; opened again while diving, the book starts
// over from its opening on the new story's page.
TEST_F(ShardBookTest, DrawsItsCourseWhenOpenedAgain)
{
    AddBookPictures();
    DrawCourse course(shader, "Game/ambient/records/shardbookagain.draws", "ShardBook", 0.25f);
    driver.course = &course;
    Open(u"nowhere");
    // Two seconds, enough to be past the opening and into the dive when the second story is
    // opened.
    for (int frame = 0; frame < 120; ++frame)
        Frame();
    course.Note("opened again for find15_hansel");
    Open(u"find15_hansel");
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    // Neither opening ran long enough to reach its end, so no journey may have been asked for.
    EXPECT_EQ(requests, 0);
    course.Check();
}

} // namespace
