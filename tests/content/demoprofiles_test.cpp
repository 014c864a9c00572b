// The profile screen's rows as the demo dresses them (DEMO_MEDIA_DIR: its sheet, its baked
// fonts and strings): a row pointed at shows its box over the whole row and one line,
// below the name.
#include "content/demotestbed.h"
#include "Game/core/players.h"
#include "Game/gameui/profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int sheetSize = 1024;

class DemoProfileRows : public DemoTestBed {
protected:
    Profiles profiles;
    Players& players = *Players::Instance();
    std::vector<double> sheet; // the opacity of "ui_profiles", row by row

    DemoProfileRows()
    {
        AddSounds({"sfx.buttonover", "sfx.buttonclick", "sfx.mouseover"});
        for (const char* name : {"ui_profiles", "ui_inventory", "ui_dialog"})
            AddTexture(name, sheetSize, sheetSize);
        AddDemoFonts({"font_panelui", "font_paneluiover", "font_objectivebody", "font_tutorial", "font_talking"});
        LoadDemoStrings();
        RemovePlayers();
        sheet = OpacitiesOf("ui/profiles.png", 0, 0, sheetSize, sheetSize);
    }

    void RemovePlayers()
    {
        for (std::int32_t slot = 0; slot < Players::maxPlayers; ++slot)
            players.RemovePlayer(slot);
        players.SetPlayerIndex(0);
    }

    void Run(int frames)
    {
        const UIWidget screen{[this] { profiles.ShowNameEntry(); },
                              [this](float seconds) { profiles.Update(seconds); }, &profiles};
        Frames({screen}, frames);
    }

    double Opacity(int x, int y) const
    {
        if (x < 0 || x >= sheetSize || y < 0 || y >= sheetSize)
            return 0;
        return sheet[static_cast<std::size_t>(y * sheetSize + x)];
    }
};

// A piece of "ui_profiles" as it lies on the screen: its quad and its region's corner on
// the sheet.
struct SheetPiece {
    Extent quad;
    int sourceX, sourceY;
};

// The opaque pixels of a piece along a screen row: how many, and from where to where.
struct OpaqueRun {
    int pixels = 0;
    float left = 0, right = 0;
};

} // namespace

// The player's row (its name with capitals and descenders) and a free row, each pointed
// at: the row's zone (content/README.md) is the player list's row of slot i, 448,288+68i
// 384x56. The row's picture, the box over it and the underline are drawn where the
// screen lays them; every opaque run across at least half the row's width is a line.
TEST_F(DemoProfileRows, APointedRowShowsItsBoxOverTheRowAndOneLineBelowTheName)
{
    ASSERT_EQ(sheet.size(), static_cast<std::size_t>(sheetSize * sheetSize));
    int untinted = 0;
    for (int y = 704; y < 760; ++y)
        for (int x = 0; x < 384; ++x)
            untinted += Opacity(x, y) > 0 ? 0 : 1;
    EXPECT_EQ(untinted, 0) << "pixels of its row the box leaves clear";

    const auto runAlong = [this](const SheetPiece& piece, int y) {
        constexpr double opaque = 0.5;
        OpaqueRun run{0, piece.quad.right, piece.quad.left};
        const auto left = static_cast<int>(std::floor(piece.quad.left));
        const int row = piece.sourceY + y - static_cast<int>(piece.quad.top);
        for (int x = left; x < piece.quad.right; ++x)
            if (Opacity(piece.sourceX + x - left, row) >= opaque) {
                ++run.pixels;
                run.left = std::min(run.left, static_cast<float>(x));
                run.right = std::max(run.right, static_cast<float>(x + 1));
            }
        return run;
    };

    players.CreatePlayer(0, u"Peggy Judd");
    players.SetPlayerIndex(0);
    profiles.Build(false);
    Run(20);
    ASSERT_EQ(profiles.state, Profiles::stateShown);
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot == 0 ? "the player's row" : "a free row");
        const Extent zone = {448, 288 + 68.0f * slot, 832, 344 + 68.0f * slot};
        MoveTo(640, static_cast<int>(zone.top) + 28);
        Run(10);
        ProfilesItemA& row = profiles.rows[slot];
        ASSERT_TRUE(row.rowButton.IsHover());
        const std::optional<Extent> name = DrawnExtent(row.name);
        const std::optional<Extent> normal = DrawnExtent(row.rowButton.elements[ButtonView::stateNormal].sprite);
        const std::optional<Extent> box = DrawnExtent(row.rowButton.elements[ButtonView::stateOver].sprite);
        const std::optional<Extent> underline = DrawnExtent(row.underline);
        ASSERT_TRUE(name && normal && box && underline);

        // The underline's cell lies centred on the row, 5 below its top; the box over the zone.
        EXPECT_NEAR(underline->top, zone.top + 5, 0.5f);
        EXPECT_NEAR((underline->left + underline->right) / 2, 640, 0.5f);
        EXPECT_NEAR(box->left, zone.left, 0.5f);
        EXPECT_NEAR(box->top, zone.top, 0.5f);
        EXPECT_NEAR(box->right, zone.right, 0.5f);
        EXPECT_NEAR(box->bottom, zone.bottom, 0.5f);

        const SheetPiece pieces[] = {{*normal, 0, 640}, {*box, 0, 704}, {*underline, 0, 576}};
        std::vector<int> lineRows;
        float lineLeft = zone.right, lineRight = zone.left;
        for (auto y = static_cast<int>(zone.top) - 40; y < static_cast<int>(zone.bottom) + 40; ++y)
            for (const SheetPiece& piece : pieces) {
                if (y < piece.quad.top || y >= piece.quad.bottom)
                    continue;
                const OpaqueRun run = runAlong(piece, y);
                if (run.pixels * 2 >= zone.right - zone.left) {
                    lineRows.push_back(y);
                    lineLeft = std::min(lineLeft, run.left);
                    lineRight = std::max(lineRight, run.right);
                }
            }
        ASSERT_FALSE(lineRows.empty()) << "no line under the row";
        std::sort(lineRows.begin(), lineRows.end());
        lineRows.erase(std::unique(lineRows.begin(), lineRows.end()), lineRows.end());
        EXPECT_EQ(lineRows.back() - lineRows.front() + 1, static_cast<int>(lineRows.size()))
            << "more than one line: rows " << lineRows.front() << " to " << lineRows.back();
        EXPECT_GE(lineRows.front(), name->bottom) << "the line crosses the name " << *name;
        EXPECT_LT(lineRows.back(), zone.bottom) << "the line runs below the row";
        EXPECT_GE(lineLeft, zone.left - 1) << "the line reaches left of the row";
        EXPECT_LE(lineRight, zone.right + 1) << "the line reaches right of the row";
    }
}
