/*
 * Drives the extras scene frame by frame through its three books, its tip, the two pages it can
 * open, Escape and Back. A shared fixture supplies the pointer, keys, sound log and profile; a
 * test sets the lock, the scene come from and the remembered page, then calls SceneEnter and feeds
 * frames. What the scene did is read back from its own fields and from shared state: the requested
 * scene, the profile's mode and stats, and SV_PrevExtrasMenu. As that state outlives a scene
 * object, it has to be set or cleared before the step that is checked. The two course tests
 * compare the recorded draws with stored files.
 */
#include "Game/scenes/extrasscene.h"

#include "Port/w32/virtualkeys.h"
#include "extrasfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Centres of the books by index, 256 apart on one row. The index is also what decides a book's
// action, so the order matters here.
constexpr int bookX[ExtrasScene::bookCount] = {384, 640, 896};
constexpr int bookY = 420;

// The extras entered from the title, its books answering from the first frame on.
class ExtrasSceneTest : public ExtrasFixture {
protected:
    Players& players = *Players::Instance();
    ExtrasScene extras;

    // The scene member is already built when this body runs, but it is not entered yet, so a test
    // can still change the lock or the origin before its own SceneEnter. The lock is put on here
    // explicitly because Players is reached through a shared instance.
    ExtrasSceneTest()
    {
        CameFrom(sceneTitle);
        players.SetExtrasUnlocked(false);
    }

    // One frame after entering is enough to reach the state in which books answer. A failed ASSERT
    // returns from this helper only; the calling test runs on.
    void EnterToBooks()
    {
        extras.SceneEnter();
        RunFrame(extras);
        ASSERT_EQ(extras.state, ExtrasScene::stateBooks);
    }

    // Down in one frame, up in the next.
    void Click(int x, int y)
    {
        // The frame with the button down is the one a book acts on. The second frame lets go, so
        // that a later Click counts as a new press.
        Frame(extras, x, y, true);
        Frame(extras, x, y);
    }

    // Frames for the seconds with the pointer resting at the point.
    void Rest(int x, int y, float seconds)
    {
        // Stopping at half a frame absorbs the rounding of the repeated subtraction. At 60 frames
        // a second 0.4 s gives 24 calls, even if the remainder after the last one is a hair above
        // zero instead of zero.
        for (float left = seconds; left > frameSeconds / 2; left -= frameSeconds)
            Frame(extras, x, y);
    }

    // Adds up the entries of the log with that name, a match counting as 1. Tests compare totals,
    // so a case that needs a count of its own has to empty the log first.
    int Plays(const std::string& name) const
    {
        int count = 0;
        for (const SoundLog::Play& play : sound.Playing())
            count += play.name == name;
        return count;
    }
};

TEST_F(ExtrasSceneTest, BooksActByTheirIndexAndTheLock)
{
    enum Outcome { scores, novel, locked, bonus };
    struct Case {
        const char* what;
        bool unlocked;
        int book;
        bool bonusFinished;
        const char16_t* saved; // the bonus chapter's location; null: none
        Outcome outcome;
        const char16_t* location; // the navigation asked for
    };
    // Book 0 opens the scores whether locked or not, while books 1 and 2 give the tip when locked.
    // The last three rows tell apart a bonus chapter never begun, one resumed at its saved
    // location and a finished one, which starts over at storyscene3 although a location is saved.
    const Case cases[] = {
        {"scores while locked", false, 0, false, nullptr, scores, nullptr},
        {"bonus while locked", false, 1, false, nullptr, locked, nullptr},
        {"novel while locked", false, 2, false, nullptr, locked, nullptr},
        {"scores", true, 0, false, nullptr, scores, nullptr},
        {"novel", true, 2, false, nullptr, novel, nullptr},
        {"new bonus chapter", true, 1, false, nullptr, bonus, u"storyscene3"},
        {"bonus chapter under way", true, 1, false, u"bonusgate", bonus, u"bonusgate"},
        {"finished bonus chapter", true, 1, true, u"bonusgate", bonus, u"storyscene3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty request replaces what an earlier case left, so that sceneNone further down
        // means this case posted nothing.
        PostSceneRequest(SceneRef());
        DefineStringVar(u"SV_PrevExtrasMenu", u"");
        players.SetExtrasUnlocked(c.unlocked);
        PlayerProfile& profile = *GetCurrentProfile();
        // The bonus chapter's game state and stats are the ones reached while the mode is 1. They
        // are prepared in that mode, and the mode goes back to 0 before the scene is entered, so
        // that the mode read afterwards shows what the click chose.
        profile.SetMode(1);
        GameState& bonusState = *GetGameState();
        bonusState.Reset();
        bonusState.CommitNavigation();
        if (c.saved) {
            // NextLocation alone only leaves the location pending. The commit makes it the place
            // where the chapter was left, as opposed to a navigation the click asks for.
            bonusState.NextLocation(WideString(c.saved));
            bonusState.CommitNavigation();
        }
        profile.GetStats()->bonusCompleted = c.bonusFinished ? 1 : 0;
        // Any value but 0 would do: it must survive when the chapter is resumed and turn to 0 when
        // a finished chapter is restarted.
        profile.GetStats()->chapter = 4;
        profile.SetMode(0);
        // Empties the log, so the click sound count below starts from zero for this case.
        sound.sound.StopAll();

        // A new scene for each case keeps an open page or a showing tip from carrying over to the
        // next row.
        ExtrasScene scene;
        scene.SceneEnter();
        RunFrame(scene);
        // Only the press is sent. The checks below therefore also pin down that a book acts on the
        // button going down, without waiting for the release.
        Frame(scene, bookX[c.book], bookY, true);

        // The two pages have different types, so both addresses are cast to their common base to
        // give the conditional expression one type. Null stands for the outcomes that open no
        // page.
        const MenuElement* page = c.outcome == scores ? static_cast<MenuElement*>(&scene.scoresPage)
                                  : c.outcome == novel ? static_cast<MenuElement*>(&scene.novelPage)
                                                       : nullptr;
        EXPECT_EQ(scene.openPage, page);
        if (page) {
            EXPECT_TRUE(scene.openPage->IsActive());
            EXPECT_EQ(scene.openPage->state, MenuElement::stateOpening) << "fades in";
            EXPECT_EQ(Expanded(u"SV_PrevExtrasMenu"), c.outcome == scores ? u"ScoresMenu" : u"NovelMenu");
            EXPECT_EQ(profile.GetMode(), 2);
        }
        EXPECT_EQ(scene.tip.IsActive(), c.outcome == locked);
        if (c.outcome == locked) {
            EXPECT_EQ(Text(scene.tip.GetText()), u"Finish the game first.");
            // The tip's box is 256 wide and starts 128 left of and above the book's centre: for
            // book 1 that is 640 - 128 = 512 and 420 - 128 = 292.
            EXPECT_FLOAT_EQ(scene.tip.anchorRect.x, static_cast<float>(bookX[c.book] - 128));
            EXPECT_FLOAT_EQ(scene.tip.anchorRect.y, static_cast<float>(bookY - 128));
            EXPECT_FLOAT_EQ(scene.tip.anchorRect.width, 256);
            EXPECT_EQ(profile.GetMode(), 0) << "nothing else";
            EXPECT_EQ(Expanded(u"SV_PrevExtrasMenu"), u"");
        }
        // A locked book stays silent; the other outcomes play the click once.
        EXPECT_EQ(Plays("sfx.mouseclick"), c.outcome == locked ? 0 : 1);
        if (c.outcome == bonus) {
            // The click leaves the mode at 1, which is why GetGameState and GetStats below read
            // the bonus chapter's data without switching first.
            EXPECT_EQ(profile.GetMode(), 1);
            EXPECT_EQ(Text(GetGameState()->GetPendingLocation()), c.location);
            EXPECT_EQ(profile.GetStats()->bonusCompleted, 0);
            EXPECT_EQ(profile.GetStats()->chapter, c.bonusFinished ? 0 : 4) << "a finished chapter starts afresh";
        } else {
            EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
        }
        profile.SetMode(0);
    }
}

TEST_F(ExtrasSceneTest, ALockedBookDoesNotShowItsTipAgainWhileItShows)
{
    EnterToBooks();
    Click(bookX[1], bookY);
    ASSERT_TRUE(extras.tip.IsActive());
    // Lets the tip's clock run well past what two frames could reach, so a restart by the second
    // click would be plain to see.
    RunFrames(extras, 30);
    const float shownFor = extras.tip.clock;
    ASSERT_GT(shownFor, 0.4f);
    Click(bookX[1], bookY);
    // The two frames of the click only add to the clock. Had the tip been shown again, the clock
    // would have begun anew and lie below the earlier value.
    EXPECT_GT(extras.tip.clock, shownFor) << "not shown afresh";
}

TEST_F(ExtrasSceneTest, TheFirstBookUnderThePointerTakesTheClick)
{
    players.SetExtrasUnlocked(true);
    EnterToBooks();
    // Resting on the book brings its highlight to 1. Only the fully lifted book is large enough
    // for the overlap the test depends on.
    for (int i = 0; i < 30; ++i)
        Frame(extras, bookX[0], bookY);
    ASSERT_FLOAT_EQ(extras.books[0].highlight, 1);
    // 518 is 134 right of the first book's centre but only 122 left of the second's. The second
    // book is nearer, so the click shows that the order of the books decides, not the distance.
    ASSERT_TRUE(extras.books[0].book.HitTest(518, bookY)) << "the lifted book reaches over its neighbour";
    ASSERT_TRUE(extras.books[1].book.HitTest(518, bookY));

    Frame(extras, 518, bookY, true);
    EXPECT_EQ(extras.hover, 0);
    EXPECT_EQ(extras.openPage, &extras.scoresPage);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "the bonus book does not act";
    EXPECT_EQ(GetCurrentProfile()->GetMode(), 2);
    EXPECT_EQ(Plays("sfx.mouseclick"), 1);
}

TEST_F(ExtrasSceneTest, EscapeClosesAnOpenPageElseGoesBackToTheTitleOnce)
{
    EnterToBooks();
    Click(bookX[0], bookY);
    // Long enough for the page to finish fading in, since the state has to be open and not still
    // opening before Escape is tried.
    RunFrames(extras, 30);
    ASSERT_EQ(extras.scoresPage.state, MenuElement::stateOpen);
    EXPECT_EQ(Text(extras.header.GetText()), u"High scores");

    PressAndRun(extras, VK_ESCAPE);
    EXPECT_TRUE(extras.scoresPage.IsClosing());
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
    // Twenty frames outlast the fade. The scene keeps openPage set while the page is closing and
    // drops it only afterwards.
    RunFrames(extras, 20);
    EXPECT_EQ(extras.openPage, nullptr) << "gone once faded out";
    EXPECT_EQ(Text(extras.header.GetText()), u"Extras");

    PressAndRun(extras, VK_ESCAPE);
    EXPECT_EQ(extras.state, ExtrasScene::stateLeaving);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
    // With the remembered page cleared, the next entry has nothing to reopen.
    EXPECT_EQ(Expanded(u"SV_PrevExtrasMenu"), u"");
    // Takes the posted request away, so that a second one from the Escape below would show.
    PostSceneRequest(SceneRef());
    PressAndRun(extras, VK_ESCAPE);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "posted once";
}

TEST_F(ExtrasSceneTest, ThePageOpenBeforeTheBonusChapterReopensShownUnlessComingFromTheTitle)
{
    struct Case {
        std::int32_t from;
        const char16_t* page;
        bool novel; // reopened; else none
    };
    // Reopening needs both a remembered page and an origin other than the title. The third row has
    // the page but the wrong origin, the fourth the right origin but no page.
    const Case cases[] = {
        {sceneNavigation, u"NovelMenu", true},
        {sceneCutscene, u"NovelMenu", true},
        {sceneTitle, u"NovelMenu", false},
        {sceneNavigation, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        CameFrom(c.from);
        DefineStringVar(u"SV_PrevExtrasMenu", c.page);
        ExtrasScene scene;
        scene.SceneEnter();
        // Checked straight after SceneEnter, before any frame: the page has to be there at once,
        // in stateOpen and not in stateOpening, so no fade is seen on coming back.
        EXPECT_EQ(scene.openPage, c.novel ? &scene.novelPage : nullptr);
        EXPECT_EQ(scene.novelPage.state, c.novel ? MenuElement::stateOpen : MenuElement::stateStopped);
    }
}

TEST_F(ExtrasSceneTest, MovingBetweenBooksPlaysTheHoverSoundUnlessOneJustStarted)
{
    EnterToBooks();
    Frame(extras, bookX[0], bookY);
    EXPECT_EQ(Plays("sfx.mouseover"), 1);
    Frame(extras, bookX[1], bookY);
    EXPECT_EQ(Plays("sfx.mouseover"), 1) << "one started less than 0.2 s ago";
    // Waits until more than 0.2 s have passed since the first sound, so that the next change of
    // book is allowed to play again.
    RunFrames(extras, 15);
    Frame(extras, bookX[2], bookY);
    EXPECT_EQ(Plays("sfx.mouseover"), 2);
    Frame(extras, bookX[2], bookY);
    EXPECT_EQ(Plays("sfx.mouseover"), 2) << "staying on the book";
}

// Locked books (the first frame of "book", no icons): the header fading in over 0.3 s; the
// bonus book lifting and growing within 0.08 + 0.15 s under the pointer, clicked, its tip
// showing; the scores book taking over as the bonus book sinks back, clicked, its page
// fading in over 0.3 s with its title in the header; Escape fading it out; Back under the
// pointer, pressed and held, let go.
TEST_F(ExtrasSceneTest, DrawsItsCourse)
{
    AddTexture("snowflakes", 256, 256);
    AddTexture("hint_border1", 64, 64);
    AddTexture("hint_edge1", 16, 8);
    players.ResetHighScores();
    players.InsertHighScore(u"tester", 3725, 87);
    DrawCourse draws(shader, "Game/scenes/records/extrasscene.draws", "ExtrasScene", 0.2f);
    // From here on the fixture's frames go to this record. The fixture keeps only a pointer to a
    // local object, so it is set back to null before the test ends.
    course = &draws;
    // This point lies 320 above the row of books, so the header's fade is recorded with no book
    // lifted.
    Point(640, 100);
    extras.SceneEnter();
    draws.Note("entered from the title, the books locked");
    Rest(640, 100, 0.6f);
    draws.Note("the pointer over the bonus book");
    Rest(bookX[1], bookY, 0.4f);
    draws.Note("the bonus book clicked");
    Click(bookX[1], bookY);
    Rest(bookX[1], bookY, 0.6f);
    draws.Note("the pointer over the scores book");
    Rest(bookX[0], bookY, 0.4f);
    draws.Note("the scores book clicked");
    Click(bookX[0], bookY);
    Rest(bookX[0], bookY, 0.8f);
    draws.Note("Escape");
    PressAndRun(extras, VK_ESCAPE);
    Rest(640, 100, 0.6f);
    EXPECT_EQ(extras.openPage, nullptr);
    draws.Note("the pointer over Back");
    Rest(640, 740, 0.2f);
    draws.Note("Back pressed and held");
    Frame(extras, 640, 740, true);
    // Without this the following frames would have the button down but not down before, which
    // reads as a new press every frame.
    mouse.previousButtons[MouseDevice::buttonLeft] = 1; // held from the next frame on
    RunFrames(extras, 23);
    draws.Note("let go");
    Frame(extras, 640, 740);
    EXPECT_EQ(extras.state, ExtrasScene::stateLeaving);
    Rest(640, 740, 0.2f);
    course = nullptr;
    draws.Check();
}

// Unlocked books (the second frame of "book", with their icons), back from the bonus
// chapter: the novel page open already, shown at once; Back closes it over 0.3 s.
TEST_F(ExtrasSceneTest, DrawsItsCourseBackFromTheBonusChapter)
{
    AddTexture("snowflakes", 256, 256);
    players.SetExtrasUnlocked(true);
    // Replaces the title set by the constructor; coming from the title, the remembered page would
    // not be reopened.
    CameFrom(sceneNavigation);
    DefineStringVar(u"SV_PrevExtrasMenu", u"NovelMenu");
    // The novel must be in the loader before SceneEnter, because the page reads its chapters as it
    // opens.
    AddRawFile("novel", "[One]\nThe first chapter.\n[Two]\nThe second.");
    DrawCourse draws(shader, "Game/scenes/records/extrasscene_reopened.draws", "ExtrasScene", 0.2f);
    course = &draws;
    Point(640, 100);
    extras.SceneEnter();
    draws.Note("entered from the bonus chapter, the novel open");
    Rest(640, 100, 0.6f);
    draws.Note("Back clicked");
    // With a page open, Back closes the page. The 0.6 s that follow cover the 0.3 s fade, after
    // which openPage is null.
    Click(640, 740);
    Rest(640, 100, 0.6f);
    EXPECT_EQ(extras.openPage, nullptr);
    course = nullptr;
    draws.Check();
}

} // namespace
