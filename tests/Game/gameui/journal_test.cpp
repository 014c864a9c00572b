/*
 * Drives a real Journal frame by frame and checks its spreads, its input, its layout and what it
 * writes back to the player profile. UseEntries loads a definition and fills the profile, Open
 * reads both, and Run then passes frames that hand the journal input, time and a render layer. A
 * test that wants unread entries lowers the read count after UseEntries and before Open, because
 * UseEntries marks every known entry read. Pictures come from a maker registered with the loader,
 * so no picture file has to exist. DefineTimePlayed is also checked by itself, and the last
 * journal test records the draws of a whole visit.
 */
#include "Game/gameui/journal.h"

#include "Game/gameui/menusystem.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/iresourcemaker.h"

#include "support/maskfixture.h"
#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes every picture the journal asks for, whether its file exists or not, and keeps
// the names and paths it was given; drawn, a picture is named "test." and its path.
class PictureMaker : public IResourceMaker {
public:
    // One request as the maker received it: the resource name narrowed, the path left in the wide
    // form the element gave.
    struct Made {
        std::string name;
        std::u16string path;
    };
    // In the order of the requests, so an index tells which picture was asked for first.
    std::vector<Made> made;

    // Ignores the stream and answers with a 100 by 50 grid of the requested name. The size matters
    // to the layout checks, which work from a width of 100.
    IResource* Make(XmlNode* element, IIOStream*) override
    {
        NarrowString name, path;
        WideToNarrow(WideString(element->GetAttribute(u"name")), name);
        WideToNarrow(WideString(element->GetAttribute(u"path")), path);
        made.push_back({name.data, element->GetAttribute(u"path")});
        return MakeFakeGrid(name.data, 100, 50, ("test." + std::string(path.data)).c_str());
    }
};

// Lets the test bed draw the journal as a layer. It keeps only a reference, so the journal must
// outlive it; the fixture declares the journal first for that reason.
struct JournalLayer : RenderLayer {
    Journal& journal;
    explicit JournalLayer(Journal& journal) : journal(journal) {}
    void Render() override { journal.Render(); }
};

// An entry of one text in the test font and one picture, on every page.
std::string Entry(int i)
{
    // Entry(0) gives <E0> with the text "Line" and the picture pic0.png. With two items to an
    // entry, entry i owns items 2i (text) and 2i + 1 (picture).
    return "<E" + std::to_string(i) + "><text font=\"font_test\" string=\"Line\"/><image texture=\"pic" +
           std::to_string(i) + ".png\"/></E" + std::to_string(i) + ">";
}

std::string Entries(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Entry(i);
    return text;
}

class JournalTest : public UITestBed {
protected:
    // The book's mask covers it whole: (182, 48) to (1142, 752).
    static constexpr int offBookX = 100;
    // Well inside the mask's 182 to 1142, while offBookX at 100 lies left of it; pageY at 400 is
    // within 48 to 752. Only x therefore decides whether a click hits the book.
    static constexpr int onBookX = 600;
    static constexpr int pageY = 400;

    MenuSystem menus;
    PictureMaker pictures;
    Journal journal;
    JournalLayer layer{journal};

    JournalTest()
    {
        AddSounds({"sfx.journalopen", "sfx.journalclose", "sfx.journalpageflip", "sfx.buttonover",
                   "sfx.buttonclick"});
        AddGrid("journal_bg", 1024, 1024);
        AddGrid("lightray", 64, 64);
        // 960 by 704 is the size of the rectangle above (1142 - 182 and 752 - 48), and every byte
        // is 255, so no pixel inside it counts as off the book.
        AddMask("journal_mask", 960, 704, std::vector<std::uint8_t>(960 * 704, 255));
        Loader().RegisterMaker("texture", &pictures);
        // TimeFormat1 has hours and minutes, TimeFormat2 minutes only. The time tests compare
        // against these exact wordings.
        LoadStrings(u"[Line] A line\n[TimeFormat1] $(SVHours) h $(SVMinutes) min\n"
                    u"[TimeFormat2] $(SVMinutes) min\n[Panel_Map] Map\n[Panel_Guide] Guide\n");
    }
    // Stop gives back the page pictures while the picture maker and the test bed are still alive;
    // members and base are destroyed only after this body.
    ~JournalTest() override { journal.Stop(); }

    // The entries, all unlocked and known, none unread, the journal left on page 0.
    void UseEntries(const std::string& entries, int known)
    {
        LoadDefinition("<Hall type=\"nav\" path=\"h\"/>", "", "<journal>" + entries + "</journal>");
        state.Refresh();
        PlayerProfile& profile = *GetCurrentProfile();
        profile.SetJournalEntriesKnown(known);
        profile.SetJournalEntriesRead(known);
        profile.SetJournalPage(0);
    }

    UIWidget JournalWidget()
    {
        // Input reaches the journal only while it is active, but Update runs in every frame, open
        // or not.
        return {[this] {
                    if (journal.IsActive())
                        journal.HandleInput();
                },
                [this](float seconds) { journal.Update(seconds); }, &layer};
    }
    void Run(float seconds)
    {
        // The small slack keeps rounding in the summed t from adding a frame. Run(frameSeconds)
        // does one pass at t = 0 and stops, since t = frameSeconds is no longer below the limit.
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Frame({JournalWidget()});
    }
    // The 0.2 seconds cover the opening. A failed ASSERT here leaves only this helper, and the
    // calling test carries on.
    void OpenFully()
    {
        journal.Open();
        Run(0.2f);
        ASSERT_EQ(journal.state, Journal::stateOpen);
    }
    // The 0.3 seconds let the turn finish, so callers can look at the new spread at once.
    void TurnWithKey(BYTE key)
    {
        TapKey(key);
        Run(0.3f);
    }
    bool Loaded(int item) const
    {
        // Page pictures are named after their index in journal.items, not after their page or
        // entry: item 3 is "JournalPage3".
        return ResourceLoader::Instance()->Find(("JournalPage" + std::to_string(item)).c_str()) != nullptr;
    }
};

} // namespace

// The page number is that of the left page and moves in twos: five entries fill pages 0 to 4,
// giving spreads 0, 2 and 4. The buttons are disabled at the two ends.
TEST_F(JournalTest, FiveEntriesMakeThreeSpreads)
{
    UseEntries(Entries(5), 5);
    OpenFully();
    EXPECT_EQ(journal.page, 0);
    EXPECT_FALSE(journal.prevButton.IsEnabled());
    EXPECT_TRUE(journal.nextButton.IsEnabled());
    TurnWithKey(VK_RIGHT);
    EXPECT_EQ(journal.page, 2);
    EXPECT_EQ(Playing("sfx.journalpageflip"), 1);
    // The turn is stored in the profile as well, which is where a later opening finds it.
    EXPECT_EQ(GetCurrentProfile()->GetJournalPage(), 2);
    TurnWithKey(VK_RIGHT);
    EXPECT_EQ(journal.page, 4);
    EXPECT_TRUE(journal.prevButton.IsEnabled());
    EXPECT_FALSE(journal.nextButton.IsEnabled());
    // Page 5 is empty: only page 4's text and picture are laid out.
    EXPECT_EQ(journal.usedTextBoxes, 1);
    EXPECT_EQ(journal.usedSprites, 1);
    // On the last spread the key has no effect: neither the page nor the state changes.
    TurnWithKey(VK_RIGHT);
    EXPECT_EQ(journal.page, 4);
    EXPECT_EQ(journal.state, Journal::stateOpen);
}

TEST_F(JournalTest, WithoutEntriesThePagesStayShutAndTheTimeShows)
{
    UseEntries("", 0);
    // 125 seconds are 2 minutes and 5 seconds. The odd seconds are dropped and the minutes padded,
    // hence "02 min".
    GetCurrentProfile()->GetStats()->scoredPlayTime = 125;
    OpenFully();
    EXPECT_FALSE(journal.prevButton.IsEnabled());
    EXPECT_FALSE(journal.nextButton.IsEnabled());
    EXPECT_EQ(journal.usedTextBoxes + journal.usedSprites, 0);
    EXPECT_TRUE(journal.timeText.GetText().Equals(u"02 min"));
}

TEST_F(JournalTest, AnUnreadEntryOpensTheNewestSpreadThenTheStoredOne)
{
    UseEntries(Entries(5), 5);
    PlayerProfile& profile = *GetCurrentProfile();
    // Entries 3 and 4 become unread. The newest, entry 4, lies on spread 4, so the stored page 0
    // is passed over.
    profile.SetJournalEntriesRead(3);
    OpenFully();
    EXPECT_EQ(journal.page, 4);
    // Opening marks all known entries read, so the second opening below finds nothing new and goes
    // to the stored page 2.
    EXPECT_EQ(profile.GetJournalEntriesRead(), 5);
    TurnWithKey(VK_LEFT);
    EXPECT_EQ(journal.page, 2);
    TapKey(VK_ESCAPE);
    Run(0.3f);
    ASSERT_FALSE(journal.IsActive());
    OpenFully();
    EXPECT_EQ(journal.page, 2);
}

// The newest entry is on page 5, a right page, and the spread is named by its left page, 4. No
// frame runs here: Open itself picks the page and stores it.
TEST_F(JournalTest, AnUnreadSixthEntryOpensTheSpreadOfPagesFourAndFive)
{
    UseEntries(Entries(6), 6);
    GetCurrentProfile()->SetJournalEntriesRead(5);
    journal.Open();
    EXPECT_EQ(journal.page, 4);
    EXPECT_EQ(GetCurrentProfile()->GetJournalPage(), 4);
}

TEST_F(JournalTest, OpenTakesNoMoreEntriesThanTheProfileKnows)
{
    // The definition holds five entries but the profile knows three. The newest known one is on
    // page 2, and the read count rises to 3, not 5.
    UseEntries(Entries(5), 3);
    GetCurrentProfile()->SetJournalEntriesRead(0);
    journal.Open();
    EXPECT_EQ(journal.items.count, 6); // three entries of a text and a picture
    EXPECT_EQ(journal.page, 2);
    EXPECT_EQ(GetCurrentProfile()->GetJournalEntriesRead(), 3);
    EXPECT_EQ(GetCurrentProfile()->GetJournalPage(), 2);
}

TEST_F(JournalTest, TimePlayedShowsHoursOnlyFromTheFirstHour)
{
    struct Case {
        float seconds;
        const char16_t* shown;
    };
    // 3599 seconds are 59 full minutes and one second short of the hour, so no hours show. 3660
    // are one hour and one minute, with the hour unpadded and the minute padded.
    for (const Case& c : {Case{3599, u"59 min"}, Case{3660, u"1 h 01 min"}, Case{0, u"00 min"}}) {
        UseEntries("", 0);
        GetCurrentProfile()->GetStats()->scoredPlayTime = c.seconds;
        journal.Open();
        Run(frameSeconds);
        WideString shown(journal.timeText.GetText());
        // The narrow copy serves only the failure message; the comparison is made on the wide
        // text.
        NarrowString narrow;
        WideToNarrow(shown, narrow);
        EXPECT_TRUE(shown.Equals(c.shown)) << c.seconds << " shows " << narrow.data;
    }
}

TEST_F(JournalTest, TextsComeBeforePicturesAndDrawingFollowsDepth)
{
    // The picture stands first in the definition yet ends up as item 2, after both texts, which
    // keep their own order. The alignments are given once in capitals and once in small letters,
    // and the angle in degrees.
    UseEntries("<E0><image texture=\"a.png\" depth=\"2\" xAlign=\"RIGHT\" angle=\"90\"/>"
               "<text font=\"font_test\" string=\"Line\" depth=\"2\"/>"
               "<text font=\"font_test\" string=\"Line\" depth=\"1\" xAlign=\"center\"/></E0>",
               1);
    OpenFully();
    ASSERT_EQ(journal.items.count, 3);
    EXPECT_NE(journal.items[0].font, nullptr);
    // A text without xAlign is left-aligned. Texts carry the wordWrap bit, the picture does not.
    EXPECT_EQ(journal.items[0].align, JournalItem::alignLeft | JournalItem::wordWrap);
    EXPECT_EQ(journal.items[1].align, JournalItem::alignCentre | JournalItem::wordWrap);
    EXPECT_EQ(journal.items[2].font, nullptr);
    EXPECT_EQ(journal.items[2].align, JournalItem::alignRight);
    EXPECT_NEAR(journal.items[2].angle, 3.1415927f / 2, 1e-6f);
    // Depth 1 first; the two at depth 2 keep the order of the list: text, then picture.
    std::vector<RenderLayer*> order;
    // The layers form a linked list of indices ending at -1. Walking it from the head gives the
    // sorted order, which the array positions do not.
    for (std::int32_t node = journal.pageLayers.layers.head; node != -1;
         node = journal.pageLayers.layers.node(node).next)
        order.push_back(journal.pageLayers.layers[node]);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &journal.textBoxes[1]);
    EXPECT_EQ(order[1], &journal.textBoxes[0]);
    EXPECT_EQ(order[2], &journal.sprites[0]);
    // A right-aligned picture of 100 pixels ends at the right page edge.
    EXPECT_FLOAT_EQ(journal.sprites[0].x, journal.origin.x + 42 + 384 - 50);
}

// A placement no page can hold, or no number at all, reads as the default 0 and the
// text is still laid out; a placement within reach is kept.
TEST_F(JournalTest, APlacementOffEveryPageReadsAsZero)
{
    struct Case {
        const char* value;
        float read;
    };
    // Each value is paired with what must be read from it. Minus one million is still kept, while
    // minus two million is already out of reach and reads as 0, as do nan and inf.
    const std::vector<Case> cases = {{"12.5", 12.5f}, {"-1000000", -1e6f}, {"1e30", 0},
                                     {"-2000000", 0}, {"nan", 0},       {"inf", 0}};
    std::string texts;
    // One text per case, with the same value in all four attributes. As all are texts, item i
    // belongs to case i.
    for (const Case& c : cases)
        texts += std::string("<text font=\"font_test\" string=\"Line\" xOff=\"") + c.value + "\" yOff=\"" + c.value +
                 "\" depth=\"" + c.value + "\" angle=\"" + c.value + "\"/>";
    UseEntries("<E0>" + texts + "</E0>", 1);
    OpenFully();
    ASSERT_EQ(journal.items.count, static_cast<std::int32_t>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const JournalItem& item = journal.items[static_cast<std::int32_t>(i)];
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(item.xOff, cases[i].read);
        EXPECT_EQ(item.yOff, cases[i].read);
        EXPECT_EQ(item.depth, cases[i].read);
        // The angle is converted from degrees to radians on reading, so a rejected value is still
        // 0 here.
        EXPECT_FLOAT_EQ(item.angle, DegToRad(cases[i].read));
    }
    EXPECT_EQ(journal.usedTextBoxes, static_cast<std::int32_t>(cases.size()));
}

TEST_F(JournalTest, OnlyAPressAndReleaseOffTheBookClose)
{
    UseEntries(Entries(1), 1);
    OpenFully();
    // A press on the book, released off it, must leave the journal open. A frame runs after each
    // step so that the journal sees the press and the release separately.
    MoveTo(onBookX, pageY);
    Press();
    Run(frameSeconds);
    MoveTo(offBookX, pageY);
    Release();
    Run(frameSeconds);
    EXPECT_EQ(journal.state, Journal::stateOpen);

    // The pointer is still off the book, so press and release now both fall outside, and that
    // closes it.
    Press();
    Run(frameSeconds);
    Release();
    Run(frameSeconds);
    EXPECT_EQ(journal.state, Journal::stateClosing);
    EXPECT_EQ(Playing("sfx.journalclose"), 1);
}

TEST_F(JournalTest, WithoutItsMaskTheBookTakesEveryClick)
{
    UseEntries(Entries(1), 1);
    // Removed before opening. With no mask to ask, the point that closes the book in the test
    // above counts as on it, and Escape remains the way out.
    Loader().Release(Loader().Find("journal_mask"));
    OpenFully();
    MoveTo(offBookX, pageY);
    Press();
    Run(frameSeconds);
    Release();
    Run(frameSeconds);
    EXPECT_EQ(journal.state, Journal::stateOpen);
    TapKey(VK_ESCAPE);
    Run(frameSeconds);
    EXPECT_EQ(journal.state, Journal::stateClosing);
}

TEST_F(JournalTest, TheMapTabIsDeafWhileAPageTurns)
{
    UseEntries(Entries(3), 3);
    OpenFully();
    const int tabX = static_cast<int>(journal.mapTab.GetOffsetX()) + 100;
    const int tabY = static_cast<int>(journal.mapTab.GetOffsetY()) + 20;
    // One frame after the key the old page is still turning out, so the click that follows arrives
    // during the turn.
    TapKey(VK_RIGHT);
    Run(frameSeconds);
    ASSERT_EQ(journal.state, Journal::stateTurningOut);
    MoveTo(tabX, tabY);
    Press();
    Run(frameSeconds);
    Release();
    Run(frameSeconds);
    EXPECT_FALSE(journal.WantsMap());

    // The turn is over and the pointer has not moved: the same click on the same spot now counts.
    Run(0.3f);
    ASSERT_EQ(journal.state, Journal::stateOpen);
    Press();
    Run(frameSeconds);
    Release();
    // Called directly instead of through a frame, so WantsMap is read right after the input, with
    // no Update in between.
    journal.HandleInput();
    EXPECT_TRUE(journal.WantsMap());
    EXPECT_FALSE(journal.WantsGuide());
}

TEST_F(JournalTest, OnlyTheVisibleSpreadsPicturesAreLoaded)
{
    UseEntries(Entries(3), 3);
    OpenFully();
    // Items: 0 text, 1 picture of page 0; 3 picture of page 1; 5 picture of page 2.
    EXPECT_TRUE(Loaded(1));
    EXPECT_TRUE(Loaded(3));
    EXPECT_FALSE(Loaded(5));
    // The turn from spread 0 to spread 2 drops the pictures of pages 0 and 1 and loads that of
    // page 2.
    TurnWithKey(VK_RIGHT);
    EXPECT_FALSE(Loaded(1));
    EXPECT_FALSE(Loaded(3));
    EXPECT_TRUE(Loaded(5));
    journal.Stop();
    EXPECT_FALSE(Loaded(5));
    // Three requests in all: each picture was made once.
    ASSERT_EQ(pictures.made.size(), 3u);
    EXPECT_EQ(pictures.made[2].name, "JournalPage5");
}

TEST_F(JournalTest, APicturePathWithMarkupCharactersLoads)
{
    // The path must reach the maker with its entities resolved, as plain &, quotes and angle
    // brackets. The entry has no text, so the picture is item 0.
    UseEntries("<E0><image texture=\"art/salt &amp; &quot;pepper&quot; &lt;1&gt;.png\"/></E0>", 1);
    OpenFully();
    ASSERT_EQ(pictures.made.size(), 1u);
    EXPECT_EQ(pictures.made[0].path, u"art/salt & \"pepper\" <1>.png");
    EXPECT_NE(journal.items[0].texture, nullptr);
}

TEST(DefineTimePlayed, HoursAndTwoDigitMinutes)
{
    StringVar table;
    struct Case {
        float seconds;
        bool hours;
        const char16_t* h;
        const char16_t* m;
    };
    // 36540.5 seconds are 10 hours and 540.5 seconds, which is 9 full minutes: "10" and "09".
    // Below an hour the result is false, but SVHours is still set, to "0".
    for (const Case& c : {Case{3599, false, u"0", u"59"}, Case{3660, true, u"1", u"01"},
                          Case{36000 + 540.5f, true, u"10", u"09"}, Case{59, false, u"0", u"00"}}) {
        EXPECT_EQ(DefineTimePlayed(c.seconds), c.hours) << c.seconds;
        WideString value;
        ExpandStringVar(u"SVHours", value);
        EXPECT_TRUE(value.Equals(c.h)) << c.seconds;
        ExpandStringVar(u"SVMinutes", value);
        EXPECT_TRUE(value.Equals(c.m)) << c.seconds;
    }
}

// Three entries, the third unread: the book opening on its spread, a page corner pointed at,
// a page turned back by its button and on by the Right key, the guide tab pointed at, and a
// click off the book closing it.
TEST_F(JournalTest, OpeningTurningBothWaysAndClosingAsDrawn)
{
    AddFont("font_journaltime");
    AddFont("font_panelui");
    AddFontOnItsOwnPicture("font_paneluiover");
    UseEntries(Entries(3), 3);
    // Entry 2 is unread, so the book opens on spread 2. That leaves a page to turn back to and,
    // from there, one to turn on to.
    GetCurrentProfile()->SetJournalEntriesRead(2);
    DrawCourse record(shader, "Game/gameui/records/journal.draws", "Journal", 0.05f);
    // Set before the first frame, so the recording includes the opening. Each Note stands before
    // the frames it describes.
    course = &record;
    MoveTo(onBookX, pageY);
    record.Note("opened with the third entry unread");
    journal.Open();
    Run(0.4f);
    const int previousX = static_cast<int>(journal.prevButton.GetOffsetX()) + 48;
    const int cornerY = static_cast<int>(journal.prevButton.GetOffsetY()) + 64;
    record.Note("pointer on the previous page's corner");
    MoveTo(previousX, cornerY);
    Run(0.3f);
    record.Note("click: turned back");
    Press();
    Run(frameSeconds);
    Release();
    Run(0.4f);
    record.Note("Right key: turned on; pointer on the guide tab");
    // The pointer goes to the tab before the key is tapped, so it rests there all through the
    // turn.
    MoveTo(static_cast<int>(journal.guideTab.GetOffsetX()) + 132, static_cast<int>(journal.guideTab.GetOffsetY()) + 25);
    TapKey(VK_RIGHT);
    Run(0.4f);
    record.Note("click off the book");
    MoveTo(offBookX, pageY);
    Press();
    Run(frameSeconds);
    Release();
    Run(0.3f);
    record.Check();
}
