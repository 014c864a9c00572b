// The journal and the guide as the demo fills them: their texts laid out in the baked
// fonts (DEMO_MEDIA_DIR) keep apart, and their inks read on their paper.
#include "content/demotestbed.h"
#include "content/drawnthings.h"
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
#include <map>
#include <optional>
#include <set>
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
    bool Contains(const Box& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    // The box grown to take in the other.
    Box Joined(const Box& other) const
    {
        return Box{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                   std::max(bottom, other.bottom)};
    }
};

// The box grown to take in the other; the other when there is none yet.
void Join(std::optional<Box>& box, const Box& other) { box = box ? box->Joined(other) : other; }

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

// The picture's pixel as 0xAARRGGBB; clear outside it.
std::uint32_t PixelAt(const ReferencePicture& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return 0;
    const std::uint8_t* pixel = &picture.rgba[static_cast<std::size_t>((y * picture.width + x) * 4)];
    return static_cast<std::uint32_t>(pixel[3]) << 24 | pixel[0] << 16 | pixel[1] << 8 | pixel[2];
}

// The pictures the books draw, under the names the fixture gives their textures.
const std::map<std::string, std::string> bookPictures = {{"journal_bg", "ui/journal.png"},
                                                         {"lightray", "ui/lightray.png"},
                                                         {"ui_gameguide", "ui/gameguide.png"},
                                                         {"ui_gameguide_help", "ui/gameguide_help.png"}};

// One quad drawn from a picture of the media, and how it lays the picture's pixels on
// the screen: an affine map, as a quad turned, scaled or mirrored keeps.
struct PictureQuad {
    std::string name;
    const ReferencePicture* picture;
    float columns[3], rows[3], xs[3], ys[3]; // three corners, in the picture and on the screen
    Box shown;                                // the picture's rectangle the quad shows

    std::pair<float, float> ToScreen(float column, float row) const
    {
        const auto [a, b] = Weights(column, row, columns, rows);
        return {Blend(a, b, xs), Blend(a, b, ys)};
    }

    // The pixel of the picture under the screen point.
    std::uint32_t PixelUnder(float x, float y) const
    {
        const auto [a, b] = Weights(x, y, xs, ys);
        return PixelAt(*picture, static_cast<int>(std::floor(Blend(a, b, columns))),
                       static_cast<int>(std::floor(Blend(a, b, rows))));
    }

    // The whole quad on the screen.
    Box OnScreen() const
    {
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const float column : {shown.left, shown.right})
            for (const float row : {shown.top, shown.bottom}) {
                const auto [x, y] = ToScreen(column, row);
                box = box.Joined(Box{x, y, x, y});
            }
        return box;
    }

    // Of the screen pixels whose middles lie in the area: how many show the colour
    // (0xAARRGGBB) of the picture, and how many there are.
    std::pair<int, int> PixelsOfColour(const Box& area, std::uint32_t colour) const
    {
        int matching = 0, total = 0;
        for (int y = static_cast<int>(std::floor(area.top)); y + 0.5f < area.bottom; ++y)
            for (int x = static_cast<int>(std::floor(area.left)); x + 0.5f < area.right; ++x) {
                if (x + 0.5f < area.left || y + 0.5f < area.top)
                    continue;
                ++total;
                matching += PixelUnder(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) == colour ? 1 : 0;
            }
        return {matching, total};
    }

    // Where its opaque pixels land on the screen; nothing when it shows none. The map
    // keeps lines straight, so each row's first and last opaque pixels bound it.
    std::optional<Box> OpaqueOnScreen() const
    {
        std::optional<Box> extent;
        const auto reach = [&](int column, int row) {
            for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                const auto [x, y] = ToScreen(static_cast<float>(column + dc), static_cast<float>(row + dr));
                Join(extent, Box{x, y, x, y});
            }
        };
        const int left = static_cast<int>(shown.left), right = static_cast<int>(shown.right);
        for (int row = static_cast<int>(shown.top); row < static_cast<int>(shown.bottom); ++row) {
            int first = left;
            while (first < right && (PixelAt(*picture, first, row) >> 24) == 0)
                ++first;
            int last = right - 1;
            while (last > first && (PixelAt(*picture, last, row) >> 24) == 0)
                --last;
            if (first < right) {
                reach(first, row);
                reach(last, row);
            }
        }
        return extent;
    }

private:
    // The point (p, q) as corner 0 plus a x (corner 1 - corner 0) plus b x (corner 2 -
    // corner 0), the corners' coordinates given in ps and qs.
    static std::pair<float, float> Weights(float p, float q, const float (&ps)[3], const float (&qs)[3])
    {
        const float dp = p - ps[0], dq = q - qs[0];
        const float ap = ps[1] - ps[0], aq = qs[1] - qs[0], bp = ps[2] - ps[0], bq = qs[2] - qs[0];
        const float det = ap * bq - aq * bp;
        return {(dp * bq - dq * bp) / det, (ap * dq - aq * dp) / det};
    }
    static float Blend(float a, float b, const float (&values)[3])
    {
        return values[0] + a * (values[1] - values[0]) + b * (values[2] - values[0]);
    }
};

std::ostream& operator<<(std::ostream& out, const PictureQuad& quad)
{
    return out << quad.name << " " << quad.shown;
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
        const ReferencePicture& glow = MediaPicture("ui/lightray.png");
        AddGrid("lightray", glow.width, glow.height);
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
                Join(ink, Box{corner.x, corner.y, corner.x, corner.y});
            }
        }
        return ink;
    }

    // Unlocks every entry of the demo's journal; how many there are.
    int UnlockEveryEntry()
    {
        for (const char16_t* event : {u"GateOpen", u"HobDone", u"CellarBats"})
            state.SetEvent(WideString(event), true);
        state.Refresh();
        MemObjPoolFixed<WideString> unlocked;
        state.GetJournalEntries(unlocked);
        return unlocked.count;
    }

    // The journal open at the spread, with that many entries known and read.
    void OpenJournalAt(int spread, int entries)
    {
        PlayerProfile& profile = *GetCurrentProfile();
        profile.SetJournalEntriesKnown(entries);
        profile.SetJournalEntriesRead(entries);
        profile.SetJournalPage(spread);
        journal.Open();
        Run(journal, journalLayer, 0.5f);
    }

    // The visible quads the layer draws from the books' pictures.
    std::vector<PictureQuad> PicturesDrawnBy(RenderLayer& layer)
    {
        shader.draws.clear();
        layer.Render();
        std::vector<PictureQuad> quads;
        for (const auto& draw : shader.draws) {
            if (!draw.texture)
                continue;
            const auto file = bookPictures.find(draw.texture->GetName());
            if (file == bookPictures.end())
                continue;
            PictureQuad quad{file->first, &MediaPicture(file->second), {}, {}, {}, {}, {1e9f, 1e9f, -1e9f, -1e9f}};
            bool visible = false;
            for (int k = 0; k < 4; ++k) {
                const auto corner = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + k);
                const float column = corner.u * static_cast<float>(draw.texture->GetWidth());
                const float row = corner.v * static_cast<float>(draw.texture->GetHeight());
                if (k < 3) {
                    quad.columns[k] = column;
                    quad.rows[k] = row;
                    quad.xs[k] = corner.x;
                    quad.ys[k] = corner.y;
                }
                quad.shown = quad.shown.Joined(Box{column, row, column, row});
                visible = visible || (corner.colour >> 24) > 0;
            }
            if (visible)
                quads.push_back(quad);
        }
        return quads;
    }

    // Where the journal's cover (its side strips) lies on the screen.
    std::optional<Box> JournalCover()
    {
        std::optional<Box> cover;
        for (Sprite* strip : {&journal.leftStrip, &journal.rightStrip})
            for (const PictureQuad& quad : PicturesDrawnBy(*strip))
                if (const auto drawn = quad.OpaqueOnScreen())
                    Join(cover, *drawn);
        return cover;
    }

    // The button's hit rectangle on the screen.
    static Box HitBox(const ButtonView& button)
    {
        const Rect hit = button.GetRect();
        const float left = button.GetOffsetX() + static_cast<float>(hit.x);
        const float top = button.GetOffsetY() + static_cast<float>(hit.y);
        return Box{left, top, left + static_cast<float>(hit.width), top + static_cast<float>(hit.height)};
    }
    // The pointer on the middle of the button.
    void PointAt(const ButtonView& button)
    {
        const Box hit = HitBox(button);
        MoveTo(static_cast<int>((hit.left + hit.right) / 2), static_cast<int>((hit.top + hit.bottom) / 2));
        Run(journal, journalLayer, 0.5f);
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

} // namespace

// Every spread of the demo's journal with every entry unlocked: the pages' texts, the
// time played and the corner badge keep apart, and each text lies on its page's paper
// with a little paper round it.
TEST_F(DemoBooks, JournalTextsKeepApartOnTheirPaperOnEverySpread)
{
    constexpr float paperMargin = 6; // round a text's ink, clear of its page's edge
    const int entries = UnlockEveryEntry();
    ASSERT_EQ(entries, 6);
    for (int spread = 0; spread < entries; spread += 2) {
        SCOPED_TRACE("spread " + std::to_string(spread));
        OpenJournalAt(spread, entries);
        ASSERT_EQ(journal.page, spread);
        const std::vector<PictureQuad> book = PicturesDrawnBy(journal.book);
        ASSERT_EQ(book.size(), 1u);
        std::vector<std::pair<std::string, Box>> boxes;
        for (int i = 0; i < journal.usedTextBoxes; ++i) {
            TextBox8& text = journal.textBoxes[i];
            const auto ink = InkOf(text);
            if (!ink)
                continue;
            const std::string name = "text " + std::to_string(i);
            boxes.emplace_back(name, *ink);
            // The text's layout rectangle is its page; the paper is the colour of its middle.
            const std::uint32_t paper = book[0].PixelUnder(static_cast<float>(text.x + text.width / 2),
                                                           static_cast<float>(text.y + text.height / 2));
            const Box area{ink->left - paperMargin, ink->top - paperMargin, ink->right + paperMargin,
                           ink->bottom + paperMargin};
            const auto [onPaper, all] = book[0].PixelsOfColour(area, paper);
            EXPECT_EQ(onPaper, all) << name << " " << *ink << " on the paper " << std::hex << paper << " of its page";
        }
        ASSERT_GE(boxes.size(), 2u) << "both pages written";
        const auto time = InkOf(journal.timeText);
        ASSERT_TRUE(time);
        boxes.emplace_back("time played", *time);
        for (const PictureQuad& badge : PicturesDrawnBy(journal.ornament))
            if (const auto ink = badge.OpaqueOnScreen())
                boxes.emplace_back("badge", *ink);
        ExpectApart(boxes);
        journal.Stop();
    }
}

// The journal's page corners lie on their pages' paper, at the pages' outer bottom corners,
// and the book lies within its cover (the side strips).
TEST_F(DemoBooks, JournalCornersLieOnTheirPagesAndTheBookWithinItsCover)
{
    OpenJournalAt(0, UnlockEveryEntry());
    const std::vector<PictureQuad> book = PicturesDrawnBy(journal.book);
    ASSERT_EQ(book.size(), 1u);
    constexpr float pageTop = 72, pageMiddleX = 384 / 2, pageMiddleY = 416 / 2; // from the book's corner
    const struct {
        const char* name;
        Sprite& curl;
        float pageX; // from the book's corner
        bool outerLeft;
    } corners[] = {{"left corner", journal.leftCurl, 42, true}, {"right corner", journal.rightCurl, 490, false}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.name);
        const std::vector<PictureQuad> curl = PicturesDrawnBy(corner.curl);
        ASSERT_EQ(curl.size(), 1u);
        const Box under = curl[0].OnScreen();
        const std::uint32_t paper =
            book[0].PixelUnder(journal.origin.x + corner.pageX + pageMiddleX, journal.origin.y + pageTop + pageMiddleY);
        const auto [onPaper, all] = book[0].PixelsOfColour(under, paper);
        EXPECT_EQ(onPaper, all) << under << " on the paper " << std::hex << paper;
        const float outside = corner.outerLeft ? under.left - 1 : under.right;
        const Box beside{outside, under.top, outside + 1, under.bottom};
        const Box below{under.left, under.bottom, under.right, under.bottom + 1};
        EXPECT_EQ(book[0].PixelsOfColour(beside, paper).first, 0) << "the page goes on beside " << under;
        EXPECT_EQ(book[0].PixelsOfColour(below, paper).first, 0) << "the page goes on below " << under;
    }

    const auto cover = JournalCover();
    const auto board = book[0].OpaqueOnScreen();
    ASSERT_TRUE(cover && board);
    EXPECT_TRUE(cover->Contains(*board)) << "the book " << *board << " within its cover " << *cover;
}

// Pointed at, a page button shows a lit fold in its page's corner: on that page's paper,
// over the whole corner the curl showed, and drawn, not one flat box of colour.
TEST_F(DemoBooks, JournalPageCornersPointedAtLightAFoldOnTheirPages)
{
    OpenJournalAt(2, UnlockEveryEntry()); // a middle spread: both page buttons work
    const std::vector<PictureQuad> book = PicturesDrawnBy(journal.book);
    ASSERT_EQ(book.size(), 1u);
    const struct {
        const char* name;
        ButtonView& button;
        Sprite& curl;
        float pageX; // from the book's corner
    } corners[] = {{"previous page", journal.prevButton, journal.leftCurl, 42},
                   {"next page", journal.nextButton, journal.rightCurl, 490}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.name);
        const std::vector<PictureQuad> curl = PicturesDrawnBy(corner.curl);
        ASSERT_EQ(curl.size(), 1u);
        const auto curled = curl[0].OpaqueOnScreen();
        ASSERT_TRUE(curled);
        PointAt(corner.button);
        ASSERT_TRUE(corner.button.IsHover());
        EXPECT_TRUE(PicturesDrawnBy(corner.curl).empty()) << "the curl gives way";

        const std::vector<PictureQuad> lit = PicturesDrawnBy(corner.button);
        ASSERT_EQ(lit.size(), 1u);
        const auto fold = lit[0].OpaqueOnScreen();
        ASSERT_TRUE(fold);
        const std::uint32_t paper = book[0].PixelUnder(journal.origin.x + corner.pageX + 384 / 2,
                                                       journal.origin.y + 72 + 416 / 2);
        const auto [onPaper, all] = book[0].PixelsOfColour(*fold, paper);
        EXPECT_EQ(onPaper, all) << *fold << " on the paper " << std::hex << paper;
        EXPECT_TRUE(fold->Contains(*curled)) << *fold << " over the corner " << *curled;
        const int left = static_cast<int>(lit[0].shown.left), top = static_cast<int>(lit[0].shown.top);
        const DrawnThing folded{"a fold: the board under it, its flap and its crease",
                                bookPictures.at(lit[0].name).c_str(), left, top,
                                static_cast<int>(lit[0].shown.right) - left, static_cast<int>(lit[0].shown.bottom) - top};
        ExpectDrawn({&folded, 1});
        MoveTo(640, 300);
        Run(journal, journalLayer, 0.5f);
    }
}

// Each of the journal's buttons, pointed at, stays within the cover, and the glow over
// each tab lies on that tab.
TEST_F(DemoBooks, JournalButtonsPointedAtAndTabGlowsStayWithinTheCover)
{
    OpenJournalAt(2, UnlockEveryEntry());
    const auto cover = JournalCover();
    ASSERT_TRUE(cover);
    for (ButtonView* button :
         {&journal.closeButton, &journal.prevButton, &journal.nextButton, &journal.guideTab, &journal.mapTab}) {
        const Box hit = HitBox(*button);
        SCOPED_TRACE(::testing::Message() << "pointed at " << hit);
        PointAt(*button);
        ASSERT_TRUE(button->IsHover());
        for (const PictureQuad& quad : PicturesDrawnBy(*button)) {
            if (const auto drawn = quad.OpaqueOnScreen()) {
                EXPECT_TRUE(cover->Contains(*drawn)) << quad << " at " << *drawn << " within the cover " << *cover;
            }
        }
    }

    std::vector<PictureQuad> glows = PicturesDrawnBy(journalLayer);
    std::erase_if(glows, [](const PictureQuad& quad) { return quad.name != "lightray"; });
    ASSERT_EQ(glows.size(), 2u) << "a glow over each tab";
    const ButtonView* tabs[] = {&journal.guideTab, &journal.mapTab};
    for (std::size_t i = 0; i < glows.size(); ++i) {
        const auto glow = glows[i].OpaqueOnScreen();
        ASSERT_TRUE(glow);
        const Box tab = HitBox(*tabs[i]);
        EXPECT_TRUE(tab.Contains(*glow)) << "glow " << i << " " << *glow << " on its tab " << tab;
        EXPECT_TRUE(cover->Contains(*glow)) << "glow " << i << " " << *glow << " within the cover " << *cover;
    }
}

// The round close buttons of the books' sheets light up where they are: the picture a
// button lays over itself while pointed at (at its element offset) shows only over the
// button's own picture, and is drawn, not one flat colour.
TEST(DemoBooksArt, CloseButtonsPointedAtLightOnlyThemselves)
{
    const struct {
        const char* name;
        const char* picture;
        int x, y, width, height;             // the button's picture
        int litX, litY, litWidth, litHeight; // the picture pointed at
        int offsetX, offsetY;                // where that lies on the button
    } buttons[] = {
        {"journal, map and guide", "ui/journal.png", 896, 704, 96, 96, 896, 800, 96, 96, 0, 0},
        {"zoom window", "ui/gameguide.png", 768, 864, 256, 128, 896, 640, 128, 128, 64, 0},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.name);
        const ReferencePicture& sheet = MediaPicture(button.picture);
        ASSERT_FALSE(sheet.rgba.empty());
        std::set<std::uint32_t> colours;
        int beyond = 0;
        for (int row = 0; row < button.litHeight; ++row)
            for (int column = 0; column < button.litWidth; ++column) {
                const std::uint32_t lit = PixelAt(sheet, button.litX + column, button.litY + row);
                if ((lit >> 24) == 0)
                    continue;
                colours.insert(lit);
                const int x = column + button.offsetX, y = row + button.offsetY;
                const bool onButton = x >= 0 && y >= 0 && x < button.width && y < button.height &&
                                      (PixelAt(sheet, button.x + x, button.y + y) >> 24) > 0;
                beyond += onButton ? 0 : 1;
            }
        EXPECT_EQ(beyond, 0) << "pixels lit off the button";
        EXPECT_GE(colours.size(), 2u) << "a lit button, not a flat wash";
    }
}

// A click farther than 384 pixels either side of the guide's centre line (the middle of
// the screen) closes it, so all that its pictures show lies within that reach, on both tabs.
TEST_F(DemoBooks, GuidePicturesLieWithinItsReach)
{
    constexpr float centreLine = 640, reach = 384;
    guide.Open();
    Run(guide, guideLayer, 0.5f);
    for (const char* tab : {"strategy", "help"}) {
        SCOPED_TRACE(tab);
        const std::vector<PictureQuad> quads = PicturesDrawnBy(guideLayer);
        ASSERT_GE(quads.size(), 5u) << "the book, its strips, the tabs and the close button";
        for (const PictureQuad& quad : quads)
            if (const auto drawn = quad.OpaqueOnScreen()) {
                EXPECT_GE(drawn->left, centreLine - reach) << quad << " at " << *drawn;
                EXPECT_LE(drawn->right, centreLine + reach) << quad << " at " << *drawn;
            }
        MoveTo(390, 130); // the help tab
        Press();
        Run(guide, guideLayer, frameSeconds);
        Release();
        Run(guide, guideLayer, 0.5f);
    }
    EXPECT_EQ(guide.currentTab, GameGuide::tabHelp);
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
