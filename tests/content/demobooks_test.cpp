// The journal and the guide as the demo fills them: their texts laid out in the baked
// fonts (DEMO_MEDIA_DIR) keep apart, and their inks read on their paper.
#include "content/demotestbed.h"
#include "content/inks.h"
#include "Game/gameui/gameguide.h"
#include "Game/gameui/journal.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Resources/iresourcemaker.h"
#include "support/image/imagefixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The element of the demo's definition, whole.
std::string DefinitionElement(const std::string& name)
{
    const std::string definition = ReadMedia("xml/game_standard.xml");
    const std::size_t from = definition.find("<" + name + ">");
    const std::size_t to = definition.find("</" + name + ">");
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return definition.substr(from, to + name.size() + 3 - from);
}

struct Box {
    float left, top, right, bottom;
    bool Overlaps(const Box& other) const
    {
        // A pixel's touch is no overlap.
        return left < other.right - 1 && other.left < right - 1 && top < other.bottom - 1 && other.top < bottom - 1;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

// Every picture the journal loads by path, as a blank.
class BlankPictures : public IResourceMaker {
public:
    IResource* Make(XmlNode* element, IIOStream*) override
    {
        NarrowString name;
        WideToNarrow(WideString(element->GetAttribute(u"name")), name);
        return new FakeTexture(name.data, 160, 120);
    }
};

template <class Book> struct BookLayer : RenderLayer {
    Book& book;
    explicit BookLayer(Book& book) : book(book) {}
    void Render() override { book.Render(); }
};

class DemoBooks : public DemoTestBed {
protected:
    MenuSystem menus;
    BlankPictures pictures;
    Journal journal;
    GameGuide guide;
    BookLayer<Journal> journalLayer{journal};
    BookLayer<GameGuide> guideLayer{guide};

    DemoBooks()
    {
        AddSounds({"sfx.journalopen", "sfx.journalclose", "sfx.journalpageflip", "sfx.buttonover",
                   "sfx.buttonclick"});
        AddGrid("journal_bg", 1024, 1024);
        AddGrid("lightray", 64, 64);
        AddGrid("ui_gameguide", 1024, 1024);
        AddGrid("ui_gameguide_help", 640, 480);
        AddMask("journal_mask", 960, 704, std::vector<std::uint8_t>(960 * 704, 255));
        Loader().RegisterMaker("texture", &pictures);
        AddDemoFonts({"font_journaltext", "font_journaltitle", "font_journaltime", "font_guideobjective",
                      "font_guidetag", "font_guidetext", "font_panelui", "font_paneluiover"});
        LoadDemoStrings();
        LoadDefinition("<village type=\"nav\" path=\"v\"/>", "",
                       DefinitionElement("journal") + DefinitionElement("objectives"));
    }
    ~DemoBooks() override
    {
        journal.Stop();
        guide.Stop();
    }

    template <class Book> void Run(Book& book, BookLayer<Book>& layer, float seconds)
    {
        const UIWidget widget{[&book] {
                                  if (book.IsActive())
                                      book.HandleInput();
                              },
                              [&book](float dt) { book.Update(dt); }, &layer};
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Frame({widget});
    }

    // Where the box's glyphs were drawn last frame; nothing when it drew none.
    std::optional<Box> InkOf(TextBox8& box)
    {
        shader.draws.clear();
        box.Render();
        std::optional<Box> ink;
        for (const auto& draw : shader.draws) {
            if (!draw.texture)
                continue;
            for (int k = 0; k < 4; ++k) {
                const auto corner = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + k);
                if (!ink)
                    ink = Box{corner.x, corner.y, corner.x, corner.y};
                ink = Box{std::min(ink->left, corner.x), std::min(ink->top, corner.y), std::max(ink->right, corner.x),
                          std::max(ink->bottom, corner.y)};
            }
        }
        return ink;
    }

    static void ExpectApart(const std::vector<std::pair<std::string, Box>>& boxes)
    {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].second.Overlaps(boxes[j].second))
                    << boxes[i].first << " " << boxes[i].second << " and " << boxes[j].first << " "
                    << boxes[j].second;
    }
};

// The badge drawn on the journal's corner: the opaque pixels of its region, on screen.
Box OrnamentOnScreen(const Journal& journal)
{
    const std::string file = ReadMedia("ui/journal.png");
    const std::optional<ReferencePicture> sheet = DecodeWithReference(Bytes(file.begin(), file.end()));
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    if (!sheet)
        return box;
    for (int y = 704; y < 896; ++y)
        for (int x = 640; x < 832; ++x)
            if (sheet->rgba[static_cast<std::size_t>((y * sheet->width + x) * 4 + 3)] > 0)
                box = Box{std::min(box.left, static_cast<float>(x)), std::min(box.top, static_cast<float>(y)),
                          std::max(box.right, static_cast<float>(x + 1)), std::max(box.bottom, static_cast<float>(y + 1))};
    const float x0 = journal.origin.x - 56 - 640;
    const float y0 = journal.origin.y - 8 - 704;
    return Box{box.left + x0, box.top + y0, box.right + x0, box.bottom + y0};
}

} // namespace

// Every spread of the demo's journal with every entry unlocked: the pages' texts, the
// time played and the corner badge keep apart.
TEST_F(DemoBooks, JournalTextsKeepApartOnEverySpread)
{
    for (const char16_t* event : {u"GateOpen", u"HobDone", u"CellarBats"})
        state.SetEvent(WideString(event), true);
    state.Refresh();
    MemObjPoolFixed<WideString> unlocked;
    state.GetJournalEntries(unlocked);
    ASSERT_EQ(unlocked.count, 6);
    for (int spread = 0; spread < unlocked.count; spread += 2) {
        SCOPED_TRACE("spread " + std::to_string(spread));
        PlayerProfile& profile = *GetCurrentProfile();
        profile.SetJournalEntriesKnown(unlocked.count);
        profile.SetJournalEntriesRead(unlocked.count);
        profile.SetJournalPage(spread);
        journal.Open();
        Run(journal, journalLayer, 0.5f);
        ASSERT_EQ(journal.page, spread);
        std::vector<std::pair<std::string, Box>> boxes;
        for (int i = 0; i < journal.usedTextBoxes; ++i)
            if (const auto ink = InkOf(journal.textBoxes[i]))
                boxes.emplace_back("text " + std::to_string(i), *ink);
        ASSERT_GE(boxes.size(), 2u) << "both pages written";
        const auto time = InkOf(journal.timeText);
        ASSERT_TRUE(time);
        boxes.emplace_back("time played", *time);
        boxes.emplace_back("badge", OrnamentOnScreen(journal));
        ExpectApart(boxes);
        journal.Stop();
    }
}

// The guide's strategy tab with each objective of the demo, its first task unfolded: the
// heading, the objective's title, the tasks and the description keep apart.
TEST_F(DemoBooks, GuideTextsKeepApartWithEachObjective)
{
    for (const char16_t* event : {u"VillageVisited", u"GateOpen"}) {
        SCOPED_TRACE(std::string(event, event + std::char_traits<char16_t>::length(event)));
        state.Reset();
        state.SetEvent(WideString(event), true);
        guide.Open();
        Run(guide, guideLayer, 0.5f);
        ASSERT_GT(guide.pages.count, 0);
        ASSERT_GT(guide.pages[0].entries.count, 0);
        const TextBox8& tag = guide.pages[0].entries[0].tagText;
        MoveTo(static_cast<int>(tag.GetX()) + tag.x + 10, static_cast<int>(tag.GetY()) + tag.y + 4);
        Press();
        Run(guide, guideLayer, frameSeconds);
        Release();
        Run(guide, guideLayer, 1.5f); // unfolded and typed out
        ASSERT_EQ(guide.pages[0].entries[0].mode, GameGuideEntry::modeUnfolded);

        std::vector<std::pair<std::string, Box>> boxes;
        for (auto* heading : {&guide.titleText, &guide.headerText})
            if (const auto ink = InkOf(*heading))
                boxes.emplace_back("heading", *ink);
        for (int i = 0; i < guide.pages.count; ++i) {
            GameGuideItem& page = guide.pages[i];
            if (const auto ink = InkOf(page.titleText))
                boxes.emplace_back("objective " + std::to_string(i), *ink);
            for (int j = 0; j < page.entries.count; ++j) {
                const std::string name = "task " + std::to_string(i) + "." + std::to_string(j);
                if (const auto ink = InkOf(page.entries[j].tagText))
                    boxes.emplace_back(name, *ink);
                if (const auto ink = InkOf(page.entries[j].descText))
                    boxes.emplace_back(name + " text", *ink);
            }
        }
        ASSERT_GE(boxes.size(), 5u) << "two headings, an objective, a task and its text";
        ExpectApart(boxes);
        guide.Stop();
    }
}

// The journal's and the guide's body texts read on their paper: a contrast of 4.5 to 1 at
// least, a task's title at the opacity it rests at.
TEST(DemoBookInks, TextContrastsWithItsPaper)
{
    constexpr double legible = 4.5;
    const struct {
        const char* font;
        const char* picture;
        int x, y; // a point of the paper under the text
        double alpha;
    } cases[] = {
        {"font_journaltext", "ui/journal.png", 234, 280, 1},
        {"font_journaltext", "ui/journal.png", 682, 280, 1},
        {"font_journaltitle", "ui/journal.png", 234, 80, 1},
        {"font_guideobjective", "ui/gameguide.png", 448, 400, 1},
        {"font_guidetext", "ui/gameguide.png", 448, 190, 1},
        {"font_guidetag", "ui/gameguide.png", 448, 400, GameGuide::restingTagAlpha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " on " + c.picture);
        const std::uint32_t paper = PaperOf(c.picture, c.x, c.y);
        const std::uint32_t ink = Over(InkOf(c.font), paper, c.alpha);
        EXPECT_GE(Contrast(ink, paper), legible) << std::hex << ink << " on " << paper;
    }
}
