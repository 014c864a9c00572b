/*
 * Drives a player profile screen by simulated mouse and keyboard and compares the widgets on the
 * page, the players in memory and the blocks in the store. The screen has a list of slots, a page
 * for a new name and difficulty, and a page that confirms a delete, with a fade out and a fade in
 * between them. A test sets up its players, calls Open, then alternates input helpers, which run
 * their own frames, with WaitForPage, so that the next input meets a page that is fully shown.
 */
#include "Game/gameui/profiles.h"

#include "Game/core/playerrecords.h"
#include "Game/core/players.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* nameFilterSettings = R"(<Settings><GlobalVars>
  <NameFilter>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.'</NameFilter>
</GlobalVars></Settings>)";

// The screen on a 1280-wide display: rows 384 x 56 centred on x 640 from y 288, 68
// apart; a used row's delete button 32 x 32 at (772, row y + 12); accept below them.
class ProfilesTest : public UITestBed {
protected:
    static constexpr int centreX = 640;
    Profiles profiles;
    Players& players = *Players::Instance();

    ProfilesTest()
    {
        AddSounds({"sfx.buttonover", "sfx.buttonclick", "sfx.mouseover", "sfx.typing"});
        for (const char* name : {"ui_profiles", "ui_inventory", "ui_dialog"})
            AddTexture(name, 1024, 1024);
        for (const char* name : {"font_panelui", "font_paneluiover", "font_objectivebody", "font_tutorial",
                                 "font_talking"})
            AddFont(name);
        LoadSettings(nameFilterSettings);
        LoadStrings(u"[Profiles_PlayerSelect] Who is playing?\n[Profiles_EnterName] Your name\n"
                    u"[Profiles_DuplicatePlayer] That name is taken\n[Profiles_ConfirmDelete] Delete?\n"
                    u"[Profiles_CreateNew] New player\n[Profiles_Difficulty] Difficulty\n"
                    u"[Profiles_Easy] Easy\n[Profiles_Normal] Normal\n[Profiles_Expert] Expert\n"
                    u"[Profiles_EasyHint] Relaxed\n[Profiles_NormalHint] As meant\n[Profiles_ExpertHint] Hard\n"
                    u"[Button_Accept] Accept\n[Button_Cancel] Cancel\n[Button_Delete] Delete\n");
        players.SetPlayerIndex(0);
    }

    // ShowNameEntry is the input step here, on whichever page is up; the frame then updates and
    // draws the screen.
    UIWidget ScreenWidget()
    {
        return {[this] { profiles.ShowNameEntry(); }, [this](float seconds) { profiles.Update(seconds); },
                &profiles};
    }
    void Run(float seconds)
    {
        // The small tolerance keeps rounding in the summed time from adding a frame:
        // Run(frameSeconds) is exactly one frame.
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Frame({ScreenWidget()});
    }
    void Open(bool closeOnCreate = false)
    {
        profiles.Build(closeOnCreate);
        Run(Profiles::screenFadeSeconds);
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // may stem from the first one reported.
        ASSERT_EQ(profiles.state, Profiles::stateShown);
    }
    // Out of the page and into the next one.
    void WaitForPage(int page)
    {
        // Gives no input: the click or key that starts the change must have come before. Both
        // fades have to pass before the state is shown again.
        Run(Profiles::pageFadeOutSeconds + Profiles::pageFadeInSeconds);
        ASSERT_EQ(profiles.page, page);
        ASSERT_EQ(profiles.state, Profiles::stateShown);
    }
    void Click(int x, int y)
    {
        // The pointer first rests on the spot for a frame with the button up, so that the press is
        // a new one on something already hovered. The click takes three frames and leaves the
        // button up and the pointer there.
        MoveTo(x, y);
        Release();
        Run(frameSeconds);
        Press();
        Run(frameSeconds);
        Release();
        Run(frameSeconds);
    }
    // Top of a row: row 2 lies at 288 + 136 = 424. Adding 28 gives the middle of both the row (56
    // high) and its delete button (12 down, 32 high).
    static int RowY(int row) { return 288 + 68 * row; }
    void ClickRow(int row) { Click(centreX, RowY(row) + 28); }
    void ClickDelete(int row) { Click(788, RowY(row) + 28); }
    // Alone on the list page, Accept is centred; on the other pages it shares the line with
    // Cancel, at x 526 and 754. The page is read at the moment of the call, so wait for the page
    // first.
    void ClickAccept() { Click(profiles.page == Profiles::pagePlayerSelect ? centreX : centreX - 114, 540); }
    void ClickCancel() { Click(centreX + 114, 540); }
    // A free row clicked: the name page.
    void StartNewProfile(int row)
    {
        ClickRow(row);
        WaitForPage(Profiles::pageNewProfile);
    }
    void TypeText(const std::u16string& text)
    {
        for (char16_t character : text) {
            Type(character);
            Run(frameSeconds);
        }
    }
    void PressEnter()
    {
        TapKey(VK_RETURN);
        Run(frameSeconds);
    }
    void PressEscape()
    {
        TapKey(VK_ESCAPE);
        Run(frameSeconds);
    }

    // The name as it stands in the box, trailing spaces included; trimming shows only in the
    // created player's name.
    std::u16string Typed()
    {
        StringVar out;
        profiles.nameBox.GetText(out);
        return out.GetExpanded();
    }
    // Leaves the new player current, so the last one made is the current one unless the index is
    // set afterwards. It saves nothing itself: a test that reads Stored needs SavePlayers or an
    // action of the screen that saves.
    void MakePlayer(int slot, const char16_t* name)
    {
        players.CreatePlayer(slot, name);
        players.SetPlayerIndex(slot);
    }
    std::u16string Name(int slot) { return players.GetPlayer(slot).GetStats()->name; }
    // Compares addresses, not names, so two players of one name are told apart; -1 when no slot
    // matches.
    int CurrentSlot()
    {
        for (int slot = 0; slot < Players::maxPlayers; ++slot)
            if (&players.GetPlayer(slot) == &players.GetCurrentProfile())
                return slot;
        return -1;
    }
    // The slot's standard block as the store holds it; inactive when nothing is stored.
    ProfileStats Stored(int slot)
    {
        ProfileStats stats{};
        const std::string entry = "profile" + std::to_string(slot + 1);
        MemoryStream bytes(FilePath(""), 0, 0, streamReadable | streamWritable);
        bool corrupt = false;
        // A missing block, or one shorter than storedSize, is not read; the zeroed stats go back
        // as they are, with active 0.
        if (store.LoadProfile(entry.c_str(), bytes, &corrupt) && bytes.GetSize() >= ProfileStats::storedSize)
            ReadRecord(reinterpret_cast<const std::uint8_t*>(bytes.Bytes()), stats);
        return stats;
    }
};

TEST_F(ProfilesTest, OpensOnThePlayerListWithTheCurrentProfilesOwnRowSelected)
{
    struct Case {
        const char* what;
        std::vector<const char16_t*> names; // by slot; null: free
        int current;
        int selected;
        bool pointerShown;
    };
    const Case cases[] = {
        {"no profile", {nullptr, nullptr, nullptr}, 0, 0, false},
        {"the current one", {u"Ann", u"Bo", nullptr}, 1, 1, true},
        {"the current one of two with one name", {u"Ann", u"Ann", nullptr}, 1, 1, true},
        {"the first used one when the current slot is free", {nullptr, u"Bo", u"Cy"}, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int slot = 0; slot < Players::maxPlayers; ++slot)
            if (c.names[static_cast<std::size_t>(slot)])
                MakePlayer(slot, c.names[static_cast<std::size_t>(slot)]);
            else
                players.RemovePlayer(slot);
        // Set after the players are made, since MakePlayer moves the index. In the last case it
        // points to the free slot 0, and opening has to move it to slot 1.
        players.SetPlayerIndex(c.current);
        Open();
        EXPECT_EQ(profiles.selectedRow, c.selected);
        EXPECT_EQ(CurrentSlot(), c.selected);
        EXPECT_EQ(profiles.pointer.IsVisible(), c.pointerShown);
        for (int slot = 0; slot < Players::maxPlayers; ++slot) {
            const char16_t* name = c.names[static_cast<std::size_t>(slot)];
            EXPECT_EQ(std::u16string(profiles.rows[slot].name.GetText().data), name ? name : u"New player");
            EXPECT_EQ(profiles.rows[slot].empty, name ? 0 : 1);
        }
    }
}

TEST_F(ProfilesTest, BlankNamesCannotBeAcceptedAndLeadingSpacesNeverStay)
{
    Open();
    StartNewProfile(0);
    // Leading spaces are dropped as they are typed, so the box stays empty and both ways to
    // accept, Enter and the button, must do nothing. Spaces after a letter stay in the box until
    // the profile is created.
    TypeText(u"   ");
    EXPECT_EQ(Typed(), u"");
    EXPECT_FALSE(profiles.accept.IsEnabled());
    PressEnter();
    ClickAccept();
    EXPECT_EQ(profiles.page, Profiles::pageNewProfile);
    EXPECT_FALSE(players.IsActive(0));

    TypeText(u" Bo  ");
    EXPECT_EQ(Typed(), u"Bo  ");
    EXPECT_TRUE(profiles.accept.IsEnabled());
    PressEnter();
    EXPECT_EQ(Name(0), u"Bo") << "trimmed at both ends";
}

TEST_F(ProfilesTest, ANameTakenInAnyLetterCaseShowsTheMessageAndDisablesAccept)
{
    MakePlayer(1, u"Ada");
    Open();
    StartNewProfile(0);
    // The trailing space is ignored in the comparison, as is the letter case. Two backspaces take
    // off the space and the last A, which leaves "aD", a free name.
    TypeText(u"aDA ");
    EXPECT_TRUE(profiles.message.GetText().Equals(u"That name is taken"));
    EXPECT_FLOAT_EQ(profiles.message.GetAlpha(), 1);
    EXPECT_FALSE(profiles.accept.IsEnabled());
    PressEnter();
    EXPECT_FALSE(players.IsActive(0));

    for (int i = 0; i < 2; ++i) {
        TapKey(VK_BACK);
        Run(frameSeconds);
    }
    EXPECT_EQ(Typed(), u"aD");
    EXPECT_FLOAT_EQ(profiles.message.GetAlpha(), 0);
    EXPECT_TRUE(profiles.accept.IsEnabled());
}

TEST_F(ProfilesTest, NamesKeepToEighteenCharactersOfTheNameFilter)
{
    struct Case {
        const char* what;
        const char* settings;
        std::u16string typed;
        std::u16string kept;
    };
    const Case cases[] = {
        {"the 19th refused", nameFilterSettings, u"abcdefghijklmnopqrs", u"abcdefghijklmnopqr"},
        {"outside the filter", nameFilterSettings, u"O'Neil_#1!", u"O'Neil1"},
        {"no filter: nothing typeable", "<Settings><GlobalVars/></Settings>", u"Ann", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the filter loaded before, since the settings of the last case define none and
        // would leave the old one in force.
        DefineStringVar(u"NameFilter", u"");
        LoadSettings(c.settings);
        Open();
        StartNewProfile(0);
        TypeText(c.typed);
        EXPECT_EQ(Typed(), c.kept);
    }
}

TEST_F(ProfilesTest, AcceptCreatesTheProfileInTheClickedSlotWithTheChosenDifficultyAndSaves)
{
    struct Case {
        const char* what;
        int row;
        int choice; // clicked; -1 none, -2 every choice cleared
        bool byEnter;
        int difficulty;
    };
    const Case cases[] = {
        {"easy, by click", 2, 0, false, 0},
        {"normal unless chosen, by Enter", 0, -1, true, 1},
        {"expert", 1, 2, false, 2},
        {"none selected", 1, -2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int slot = 0; slot < Players::maxPlayers; ++slot)
            players.RemovePlayer(slot);
        SavePlayers();
        Open();
        StartNewProfile(c.row);
        TypeText(u"Eve");
        if (c.choice >= 0) {
            const ProfilesItemB& choice = profiles.choices[c.choice];
            Click(static_cast<int>(choice.button.GetOffsetX()) + 16, static_cast<int>(choice.button.GetOffsetY()) + 16);
        } else if (c.choice == -2) {
            for (int i = 0; i < profiles.choices.count; ++i)
                profiles.choices[i].button.SetSelected(false);
        }
        c.byEnter ? PressEnter() : ClickAccept();

        EXPECT_EQ(players.GetActiveCount(), 1);
        EXPECT_EQ(Name(c.row), u"Eve");
        EXPECT_EQ(CurrentSlot(), c.row);
        EXPECT_EQ(players.GetCurrentProfile().GetDifficulty(), c.difficulty);
        // Read before waiting for the page change: the save belongs to accepting, not to the end
        // of the fade.
        const ProfileStats stored = Stored(c.row);
        EXPECT_EQ(std::u16string(stored.name), u"Eve");
        EXPECT_EQ(stored.difficulty, c.difficulty);
        WaitForPage(Profiles::pagePlayerSelect);
        EXPECT_EQ(profiles.selectedRow, c.row);
    }
}

TEST_F(ProfilesTest, BuildForANewPlayerClosesOnceTheCreatedProfileIsSaved)
{
    for (const bool closeOnCreate : {false, true}) {
        SCOPED_TRACE(closeOnCreate);
        // Frees the slot that the pass before filled; a click on row 0 would otherwise pick "Demo"
        // instead of opening the name page, and the name would be taken.
        players.RemovePlayer(0);
        Open(closeOnCreate);
        StartNewProfile(0);
        TypeText(u"Demo");
        PressEnter();
        EXPECT_EQ(std::u16string(Stored(0).name), u"Demo");
        // With closeOnCreate this covers the whole fade out; without it the same time is enough to
        // be back on the list page.
        Run(Profiles::screenFadeSeconds);
        EXPECT_EQ(profiles.IsActive(), !closeOnCreate);
        if (!closeOnCreate) {
            EXPECT_EQ(profiles.page, Profiles::pagePlayerSelect);
        }
    }
}

TEST_F(ProfilesTest, EscapeLeavesAnyPageWithoutCreatingOrDeleting)
{
    struct Case {
        const char* what;
        std::function<void()> toPage;
        // Picking a row makes its player current at once and Escape does not undo that, hence slot
        // 1 in the first case and 0 in the others.
        int current; // slot
    };
    const Case cases[] = {
        {"player list, after picking the second player", [this] { ClickRow(1); }, 1},
        {"new profile, with a name typed",
         [this] {
             StartNewProfile(2);
             TypeText(u"Cy");
         },
         0},
        {"delete confirmation",
         [this] {
             ClickDelete(0);
             WaitForPage(Profiles::pageDeleteConfirm);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePlayer(0, u"Ann");
        MakePlayer(1, u"Bo");
        players.RemovePlayer(2);
        players.SetPlayerIndex(0);
        SavePlayers();
        Open();
        c.toPage();
        PressEscape();
        EXPECT_EQ(profiles.state, Profiles::stateFadingOut);
        Run(Profiles::screenFadeSeconds);
        EXPECT_FALSE(profiles.IsActive());
        EXPECT_EQ(players.GetActiveCount(), 2);
        EXPECT_EQ(Name(0), u"Ann");
        EXPECT_EQ(Stored(0).active, 1);
        EXPECT_EQ(CurrentSlot(), c.current);
        EXPECT_EQ(Stored(2).active, 0);
    }
}

TEST_F(ProfilesTest, APressOnADeleteButtonPicksNoRowInThatFrame)
{
    MakePlayer(0, u"Ann");
    MakePlayer(1, u"Bo");
    Open();
    ASSERT_EQ(profiles.selectedRow, 1);
    // The delete button lies inside the row: x 788 is between 448 and 832, the row's edges. The
    // press would select row 0 if the scan did not stop at the button.
    MoveTo(788, RowY(0) + 28);
    Run(frameSeconds);
    Press();
    Run(frameSeconds);
    EXPECT_EQ(profiles.hoveredRow, -1) << "the scan stopped at the delete button";
    EXPECT_EQ(profiles.selectedRow, 1);
    EXPECT_EQ(CurrentSlot(), 1);
    Release();
    Run(frameSeconds);
    EXPECT_EQ(profiles.targetRow, 0);
    WaitForPage(Profiles::pageDeleteConfirm);
    ClickAccept(); // "Delete"
    EXPECT_FALSE(players.IsActive(0)) << "the row whose delete button was pressed";
    EXPECT_TRUE(players.IsActive(1)) << "not the selected row";
    EXPECT_EQ(Name(1), u"Bo");
}

TEST_F(ProfilesTest, AcceptOnTheListSavesAndCloses)
{
    MakePlayer(0, u"Ann");
    Open();
    // Created after the screen opened and not saved, so it takes the Accept click to bring this
    // player into the store.
    players.CreatePlayer(1, u"Bo");
    ASSERT_EQ(Stored(1).active, 0);
    ClickAccept();
    EXPECT_EQ(profiles.state, Profiles::stateFadingOut);
    EXPECT_EQ(Stored(1).active, 1);
}

TEST_F(ProfilesTest, RowsAreSlotsEvenWhenTwoPlayersShareAName)
{
    MakePlayer(0, u"Ann");
    MakePlayer(1, u"Ann");
    players.SetPlayerIndex(0);
    Open();
    ClickRow(1);
    EXPECT_EQ(profiles.selectedRow, 1);
    EXPECT_EQ(CurrentSlot(), 1) << "the clicked slot, not the first of that name";

    ClickDelete(1);
    WaitForPage(Profiles::pageDeleteConfirm);
    ClickAccept(); // "Delete"
    EXPECT_TRUE(players.IsActive(0));
    EXPECT_FALSE(players.IsActive(1));
    EXPECT_EQ(Stored(0).active, 1);
    EXPECT_EQ(Stored(1).active, 0);
    // The deleted row was the selected one; selection and current player fall back to row 0, the
    // one still in use.
    WaitForPage(Profiles::pagePlayerSelect);
    EXPECT_EQ(profiles.rows[1].empty, 1);
    EXPECT_EQ(profiles.selectedRow, 0);
    EXPECT_EQ(CurrentSlot(), 0);
}

TEST_F(ProfilesTest, CancelReturnsToTheListWithoutAChange)
{
    MakePlayer(0, u"Ann");
    Open();
    StartNewProfile(1);
    TypeText(u"Bo");
    ClickCancel();
    WaitForPage(Profiles::pagePlayerSelect);
    ClickDelete(0);
    WaitForPage(Profiles::pageDeleteConfirm);
    ClickCancel();
    WaitForPage(Profiles::pagePlayerSelect);
    EXPECT_EQ(players.GetActiveCount(), 1);
    EXPECT_EQ(Name(0), u"Ann");
}

TEST_F(ProfilesTest, ADifficultysHoverAreaShowsItsHintAndLeavingAllHidesIt)
{
    Open();
    StartNewProfile(0);
    const auto over = [this](int choice, float intoArea) {
        const ProfilesItemB& item = profiles.choices[choice];
        MoveTo(static_cast<int>(item.button.GetOffsetX() + intoArea), static_cast<int>(item.button.GetOffsetY()) + 16);
        Run(frameSeconds);
    };
    const ProfilesItemB& expert = profiles.choices[2];
    // The hover area starts at the button and takes in the caption: width - 1 is still inside,
    // while width + 1, tried last, is outside and short of the next choice. The hint's tag is the
    // index of the choice.
    over(2, expert.width - 1); // at the end of its caption
    ASSERT_TRUE(profiles.hint.IsActive());
    EXPECT_EQ(profiles.hint.GetTag(), 2);
    EXPECT_TRUE(profiles.hint.GetText().Equals(u"Hard"));
    over(0, 2);
    EXPECT_EQ(profiles.hint.GetTag(), 0);
    EXPECT_TRUE(profiles.hint.GetText().Equals(u"Relaxed"));
    over(0, profiles.choices[0].width + 1); // just past its area
    EXPECT_FALSE(profiles.hint.IsActive());
}

// With one profile ("Ada") in the first slot: the screen fading in, a free row hovered
// and clicked, the name page with a taken name and then a free one, a difficulty's hint
// and choice, back to the list, the delete page and back, then Escape.
TEST_F(ProfilesTest, DrawsEveryPageAndItsTransitions)
{
    for (const char* name : {"hint_edge1", "hint_edge2", "hint_border1", "hint_border2"})
        AddTexture(name, 256, 256);
    MakePlayer(0, u"Ada");
    MoveTo(100, 100);
    DrawCourse drawn(shader, "Game/gameui/records/profiles.draws", "Profiles ButtonView UITextBox");
    course = &drawn;
    // The step's input runs its own frames; the screen is watched for the rest of the time.
    const auto step = [&](const char* note, const std::function<void()>& input, float seconds) {
        drawn.Note(note);
        const int start = framesRun;
        input();
        // Frames used up by the input count towards the step's time: a click runs three, so three
        // fewer follow. The time given must therefore cover the input. Rounding keeps a ratio just
        // below a whole number from losing a frame.
        Frames({ScreenWidget()}, static_cast<int>(std::lround(seconds / frameSeconds)) - (framesRun - start));
    };
    // Built after the course is set, so the fade in is drawn into the record from its first frame.
    step("built", [&] { profiles.Build(false); }, 0.4f);
    step("pointer over the free second row", [&] { MoveTo(centreX, RowY(1) + 28); }, 0.2f);
    step("second row clicked", [&] { ClickRow(1); }, 0.5f);
    step("typed Ada, a taken name", [&] { TypeText(u"Ada"); }, 0.3f);
    // Makes the name "Adam", which is free, so the Accept click further down can create the
    // profile.
    step("typed m", [&] { TypeText(u"m"); }, 0.2f);
    step("pointer over Expert", [&] { MoveTo(820, 420); }, 0.3f);
    step("Expert clicked", [&] { Click(815, 425); }, 0.2f);
    step("Accept clicked", [&] { ClickAccept(); }, 0.5f);
    step("delete button of the first row clicked", [&] { ClickDelete(0); }, 0.5f);
    step("Cancel clicked", [&] { ClickCancel(); }, 0.5f);
    step("Escape", [&] { PressEscape(); }, 0.4f);
    drawn.Check();
}

} // namespace
