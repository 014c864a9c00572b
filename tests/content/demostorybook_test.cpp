// The storybook a solved puzzle opens as the demo draws it: each story's page lies on the
// open book's paper, none of it on the book's cover.
#include "content/demotestbed.h"
#include "content/inks.h"
#include "Game/ambient/shardbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Opens the storybook on each of four stories and holds every visible page pixel against the cover
// picture. The layers' drawn boxes give the page's place on the book, while the pixels come from
// the built PNGs. So the sizes here must match both the registered grids and the files, or the two
// coordinate systems drift apart.
constexpr int bookWidth = 800, bookHeight = 520;
constexpr int sheetWidth = 728, sheetHeight = 884;

class DemoStoryBook : public DemoTestBed {
protected:
    ShardBook book;

    DemoStoryBook()
    {
        AddGrid("shardbook", bookWidth, bookHeight);
        AddGrid("shardbookpages", sheetWidth, sheetHeight);
        for (const char* name : {"shardbookglow", "fire7", "hint_slash"})
            AddGrid(name, 64, 64);
        AddSounds({"sfx.book_enter"});
        LoadDefinition("<find15_alice type=\"hob\" path=\"Game/Hob/Alice\"/>"
                       "<find15_tmr type=\"hob\" path=\"Game/Hob/Tmr\"/>"
                       "<find15_gepetto type=\"hob\" path=\"Game/Hob/Gepetto\"/>"
                       "<find15_hansel type=\"hob\" path=\"Game/Hob/Hansel\"/>");
    }
    // Runs before the book member and the test bed beneath it are destroyed, so the book stops
    // while both still exist.
    ~DemoStoryBook() override { book.Stop(); }

    // The book open on the story's page, its opening just over.
    void OpenOn(const char16_t* story)
    {
        const WideString scene(story);
        book.Open(&scene);
        // Steps whole frames until their sum reaches the opening's length, overshooting by less
        // than about one frame.
        for (float t = 0; t < ShardBook::openingSeconds; t += frameSeconds)
            book.Update(frameSeconds);
    }
};

} // namespace

TEST_F(DemoStoryBook, EachPageLiesOnTheBooksPaper)
{
    const std::vector<std::uint32_t> cover = PapersOf("puzzle/phoenix/shardbook.png", 0, 0, bookWidth, bookHeight, 1);
    const std::vector<double> sheet = OpacitiesOf("puzzle/phoenix/shardbookpages.png", 0, 0, sheetWidth, sheetHeight);
    ASSERT_EQ(cover.size(), std::size_t{bookWidth * bookHeight});
    ASSERT_EQ(sheet.size(), std::size_t{sheetWidth * sheetHeight});
    // The pixel at column 400, row 260 sets the paper colour, so the cover's centre must be bare
    // paper.
    const std::uint32_t paper = cover[(bookHeight / 2) * bookWidth + bookWidth / 2];
    for (const char16_t* story : {u"find15_alice", u"find15_tmr", u"find15_gepetto", u"find15_hansel"}) {
        SCOPED_TRACE(Narrow(WideString(story)));
        OpenOn(story);
        const std::optional<Extent> open = DrawnExtent(book.book);
        const std::optional<Extent> page = DrawnExtent(book.page);
        ASSERT_TRUE(open && page);
        ASSERT_NEAR(open->right - open->left, bookWidth, 0.5f); // at rest, before the dive grows it
        // Texture coordinates become sheet pixels: a u of 0.5 gives column 364. Rounding keeps a
        // product just under a whole number from slipping one pixel back.
        const int pageLeft = static_cast<int>(std::lround(book.page.image.u * sheetWidth));
        const int pageTop = static_cast<int>(std::lround(book.page.image.v * sheetHeight));
        const int offsetX = static_cast<int>(std::lround(page->left - open->left));
        const int offsetY = static_cast<int>(std::lround(page->top - open->top));
        int off = 0, shown = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < book.page.image.frameHeight; ++y)
            for (int x = 0; x < book.page.image.frameWidth; ++x) {
                // Clear pixels may hang over the cover; only visible ones count.
                if (sheet[static_cast<std::size_t>((pageTop + y) * sheetWidth + pageLeft + x)] == 0)
                    continue;
                ++shown;
                const int bx = offsetX + x, by = offsetY + y;
                // The bounds come first because a column of 800 in row 10 would index 8800, the
                // start of row 11.
                const bool onPaper = bx >= 0 && by >= 0 && bx < bookWidth && by < bookHeight &&
                                     cover[static_cast<std::size_t>(by * bookWidth + bx)] == paper;
                // Counts every stray pixel, but enters the branch only for the first.
                if (!onPaper && off++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        // A wholly clear page would otherwise pass with no strays.
        EXPECT_GT(shown, 0);
        EXPECT_EQ(off, 0) << off << " of the page's " << shown << " pixels lie off the book's paper, the first at "
                          << firstX << "," << firstY << " of the page (the page at " << offsetX << "," << offsetY
                          << " of the book)";
    }
}
