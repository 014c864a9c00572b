/*
 * Checks the high score page, a table of 55 text cells with one heading row and ten ranks below
 * it. Scores go into the shared Players table first; Open then fills the cells with text, position
 * and font, and Update runs the fades. Inserting must therefore come before Open for a score to
 * appear. The last test compares a full opening, closing and reopening with a stored record of
 * draws.
 */
#include "Game/scenes/menuscores.h"

#include "Game/effects/effecthelpers.h"
#include "Port/w32/virtualkeys.h"
#include "extrasfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MenuScoresTest : public ExtrasFixture {
protected:
    Players& players = *Players::Instance();
    Menu_Scores page;

    // The score table belongs to the shared Players and not to the page, so it is reset before
    // each test inserts its own scores.
    MenuScoresTest() { players.ResetHighScores(); }

    // Cells are stored row by row, five to a row, with the heading as row 0: rank 10 starts at
    // cell 50.
    std::u16string Cell(int row, int column) const { return Text(page.cells[row * 5 + column].GetText()); }
};

TEST_F(MenuScoresTest, RowsShowRankNameTimeAndAccuracyThroughTheStringTable)
{
    // 3725 s are 1 h, 2 min and 5 s. The table has a column for hours and one for minutes, and the
    // seconds are not shown.
    players.InsertHighScore(u"tester", 3725, 87);
    page.Open(true);
    ASSERT_EQ(page.cells.count, 55);
    EXPECT_EQ(Text(page.title), u"High scores");
    const std::u16string header[] = {u"Head1", u"Head2", u"Head3", u"Head4", u"Head5"};
    const std::u16string first[] = {u"1.", u"tester", u"1 h", u"2 min", u"87%"};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(Cell(0, column), header[column]);
        EXPECT_EQ(Cell(1, column), first[column]);
    }
    // Only one score was inserted, yet the tenth row still carries its rank.
    EXPECT_EQ(Cell(10, 0), u"10.");
}

TEST_F(MenuScoresTest, CellsLieOnTheTableGrid)
{
    page.Open(true);
    // The headings have their own x positions and do not simply share those of the cells below.
    // Downwards the ranks start at 265 and are 40 apart, so the tenth lies at 265 + 9 * 40 = 625.
    const float headerX[] = {210, 330, 680, 740, 950};
    const float rowX[] = {240, 320, 690, 750, 960};
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FLOAT_EQ(page.cells[column].GetX(), headerX[column]);
        EXPECT_FLOAT_EQ(page.cells[column].GetY(), 215);
        EXPECT_FLOAT_EQ(page.cells[5 + column].GetX(), rowX[column]);
        EXPECT_FLOAT_EQ(page.cells[5 + column].GetY(), 265);
        EXPECT_FLOAT_EQ(page.cells[50 + column].GetY(), 625);
    }
}

TEST_F(MenuScoresTest, TheHeadingAndThePlayersOwnRowUseTheHeadingFont)
{
    players.InsertHighScore(u"someone", 100, 90);
    players.InsertHighScore(u"tester", 200, 90);
    page.Open(true);
    Font* heading = FindFont("font_titlebutton");
    // Needed before the comparison below: with a null heading font it would say nothing about
    // which font a cell uses.
    ASSERT_NE(heading, nullptr);
    int ownRow = 0;
    // The row is looked up by name, so the test does not depend on how the two scores are ranked.
    for (int row = 1; row <= 10; ++row)
        if (Cell(row, 1) == u"tester")
            ownRow = row;
    ASSERT_GT(ownRow, 0);
    for (int row = 0; row <= 10; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(page.cells[row * 5 + column].GetFont() == heading, row == 0 || row == ownRow)
                << row << ", " << column;
}

TEST_F(MenuScoresTest, ALongNameIsCutToFitItsColumn)
{
    // 20 pixels a character: 18 of them fit 370 pixels.
    const std::u16string longest = u"Abcdefghijklmnopqrs";
    // Nineteen characters need 380 pixels, one character more than the 370 allow; eighteen take
    // 360.
    ASSERT_EQ(longest.size(), 19u);
    // At equal accuracy the shorter time ranks first, which puts the long name in row 1.
    players.InsertHighScore(longest.c_str(), 10, 100);
    players.InsertHighScore(u"Short", 20, 100);
    page.Open(true);
    EXPECT_EQ(Cell(1, 1), longest.substr(0, 18));
    EXPECT_EQ(Cell(2, 1), u"Short");
}

TEST_F(MenuScoresTest, TheTextFadesInAfterThePage)
{
    page.Open(false);
    page.Update(0.15f);
    EXPECT_FLOAT_EQ(page.background.GetAlpha(0), 0.5f);
    EXPECT_FLOAT_EQ(page.cells[0].GetAlpha(), 0) << "the text waits for the page";
    page.Update(0.15f);
    ASSERT_EQ(page.state, MenuElement::stateOpen);
    // The update that completed the page already counts for the text: 0.15 + 0.25 = 0.4 s, half of
    // its 0.8 s.
    page.Update(0.25f);
    EXPECT_FLOAT_EQ(page.band.GetAlpha(0), 0.55f);
    EXPECT_NEAR(page.cells[0].GetAlpha(), 0.5f, 1e-5f) << "0.4 s of 0.8 s";

    page.Close();
    page.Update(0.15f);
    EXPECT_NEAR(page.background.GetAlpha(0), 0.5f, 1e-5f);
    page.Update(0.15f);
    EXPECT_FALSE(page.IsActive());
}

// The page fading in over 0.3 s with its band at 0.55 of its opacity, the table after it
// over 0.8 s, the player's own row in the heading font; Escape fading it out over 0.3 s;
// then opened again already shown, as on coming back from the bonus chapter.
TEST_F(MenuScoresTest, DrawsItsCourse)
{
    players.InsertHighScore(u"someone", 100, 90);
    players.InsertHighScore(u"tester", 3725, 87);
    DrawCourse course(shader, "Game/scenes/records/menu_scores.draws", "Menu_Scores");
    page.Open(false);
    course.Note("opened");
    RunPage(page, course, 1.5f);
    course.Note("Escape");
    Press(VK_ESCAPE);
    RunPage(page, course, 0.5f);
    EXPECT_FALSE(page.IsActive());
    // The same object is opened again after closing, this time without a fade, so nothing of the
    // earlier fade out may remain.
    page.Open(true);
    course.Note("opened shown");
    RunPage(page, course, 0.3f);
    course.Check();
}

} // namespace
