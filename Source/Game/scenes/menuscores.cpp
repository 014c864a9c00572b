/*
 * Shows the high scores as a grid of text boxes, with the headings in row 0. Open creates the
 * cells row by row, and SetupCell fills each from the column table and the players' score list, so
 * the texts stay fixed until the page is opened again. Update only changes opacity: the page fade
 * from the base class, and a second fade that holds the text back until the page is open.
 */
#include "Game/scenes/menuscores.h"

#include "Game/core/players.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Strevan/Common/stringvar.h"

#include <algorithm>

namespace {
constexpr std::uint32_t leftTopText = 0x9;
constexpr float headerY = 215;
constexpr float firstRowY = 225; // plus 40 a row
constexpr float rowSpacing = 40;

// One column's places and texts. variable and format matter only to the number columns, from index
// 2 on, because SetupCell handles the first two itself.
struct ScoreColumn {
    float headerX;
    float rowX;
    const char16_t* variable; // null: no number of its own
    const char16_t* format;
};
constexpr ScoreColumn scoreColumns[Menu_Scores::columns] = {
    {210, 240, nullptr, nullptr},
    {330, 320, nullptr, nullptr},
    {680, 690, u"SVHours", u"HourFormat"},
    {740, 750, u"SVMinutes", u"MinuteFormat"},
    {950, 960, u"SVAccuracy", u"AccuracyFormat"},
};

// The number of the column for the score row: hours, minutes within the hour, percent.
std::int32_t ColumnNumber(std::int32_t column, std::uint32_t scoreRow)
{
    const Players& players = *Players::Instance();
    const std::int32_t seconds = players.GetHighScore(scoreRow);
    switch (column) {
    case 2:
        return seconds / 3600;
    case 3:
        // A time of 7384 s is 2 hours, and 123 - 120 = 3 minutes; left-over seconds are dropped.
        return seconds / 60 - 60 * (seconds / 3600);
    default:
        return players.GetHighScorePercent(scoreRow);
    }
}
} // namespace

void Menu_Scores::Open(bool shown)
{
    ExpandStringVar(u"ExtraMenu_Scores", title);
    layers.Clear();
    SetWholeImage(background, FindTexture("background"));
    layers.Add(&background);

    cells.Clear();
    const WideString own(GetCurrentProfile()->GetStats()->name);
    Font* heading = FindFont("font_titlebutton");
    Font* body = FindFont("font_dialogbody");
    for (std::int32_t row = 0; row < rows; ++row) {
        // Row 0 holds the headings, so score row - 1 belongs to this row. Every row bearing the
        // player's name gets the heading font, and an empty name matches none.
        const bool ownRow = row > 0 && own.count > 0 && own.Equals(Players::Instance()->GetHighScoreName(row - 1));
        for (std::int32_t column = 0; column < columns; ++column) {
            TextBox8& cell = *cells.Add();
            SetupTextBox(cell, row == 0 || ownRow ? heading : body, leftTopText, 0, 0, 256, 32);
            cell.SetDepth(2);
            layers.Add(&cell);
        }
    }
    // The index gives the place: with five columns, cell 7 is row 1, column 2.
    for (std::int32_t i = 0; i < cells.count; ++i)
        SetupCell(cells[i], i / columns, i % columns);

    SetupBand(band, 484, 0, 0, 203);
    layers.Add(&band);

    timer = openClock = 0;
    state = shown ? stateOpen : stateOpening;
    textFade = shown ? 1 : 0;
    // state has to be set by now, as input is ignored unless the page is open.
    HandleInput();
}

void Menu_Scores::SetupCell(TextBox8& cell, std::int32_t row, std::int32_t column)
{
    const ScoreColumn& place = scoreColumns[column];
    WideString text;
    if (row == 0) {
        WideString variable;
        variable.Format(u"ScoresHeader%d", column + 1);
        ExpandStringVar(variable.data, text);
        cell.SetPosition(place.headerX, headerY);
        cell.SetText(text.data);
        return;
    }
    cell.SetPosition(place.rowX, firstRowY + rowSpacing * static_cast<float>(row));
    const auto scoreRow = static_cast<std::uint32_t>(row - 1);
    if (column == 0) {
        text.Format(u"%d.", row);
    } else if (column == 1) {
        text.Assign(Players::Instance()->GetHighScoreName(scoreRow));
    } else {
        WideString number;
        number.Format(u"%d", ColumnNumber(column, scoreRow));
        // All rows share the column's variable, so the format is expanded straight after it is
        // set, before another row overwrites it.
        DefineStringVar(place.variable, number.data);
        ExpandStringVar(place.format, text);
    }
    cell.SetText(text.data);
    if (column != 1)
        return;
    // Cuts one character at a time from the end of a name that is too wide. The text has to be set
    // again each time for the width to be measured anew, and an empty name ends the loop.
    while (cell.GetMaxLineWidth() > widestName && text.count > 0) {
        text.SetLength(text.count - 1);
        cell.SetText(text.data);
    }
}

void Menu_Scores::HandleInput()
{
    if (state == stateOpen)
        HandleCommonInput();
}

void Menu_Scores::Update(float seconds)
{
    if (!IsActive())
        return;
    // Runs first because it can change the state: the text may begin to appear in the very frame
    // the page opens.
    const float alpha = Fade(seconds, background.GetAlpha(0));
    if (state == stateOpen)
        textFade = std::min(1.0f, textFade + seconds / textFadeSeconds);
    background.SetAlpha(0, alpha);
    background.Commit();
    band.SetAlpha(0, bandAlpha * alpha);
    band.Commit();
    for (std::int32_t i = 0; i < cells.count; ++i) {
        cells[i].SetAlpha(alpha * textFade);
        cells[i].Commit();
    }
}
