/*
 * Fills a dialog with a pool of clickable entries beside the inherited buttons and turns a click
 * into a navigation target. The base class passes input, update and drawing to the entries after
 * the inherited dialog's own; the two menus supply only count, captions, rectangles and targets.
 * The entry index ties these together: it selects the caption and, plus one, the numbered test
 * scene.
 */
#include "Game/gameui/developerselectmenu.h"

#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"

namespace {
constexpr std::int32_t lastChapter = 6;

// Caption i belongs to hob_test with number i + 1, so the order matters: Fox Den, index 3, opens
// hob_test4.
const char16_t* const hobCaptions[HobSelectMenu::scenes] = {
    u"Armory",     u"Blacksmith",   u"Merchant Cart",  u"Fox Den",       u"Jewelry Case", u"Root Cellar",
    u"Spider Cave", u"Tower",       u"Toy Shop",       u"Undercroft",    u"Wagon",        u"Yeti",
    u"Book - Alice", u"Book - Gepetto", u"Book - Hansel", u"Book - Tmr",
};

const char16_t* const miniGameCaptions[MiniGameSelectMenu::testGames + 1] = {
    u"Test Minigame 1", u"Test Minigame 2",  u"Test Minigame 3",  u"Test Minigame 4",  u"Test Minigame 5",
    u"Test Minigame 6", u"Test Minigame 7",  u"Test Minigame 8",  u"Test Minigame 9",  u"Test Minigame 10",
    u"Test Minigame 11", u"Test Minigame 12", u"Jigsaw",
};

void RequestNumbered(const char16_t* format, std::int32_t number)
{
    WideString target;
    target.Format(format, number);
    RequestNavigation(target);
}
} // namespace

DeveloperSelectMenu::~DeveloperSelectMenu() { entries.DestroyAll(); }

void DeveloperSelectMenu::Open()
{
    BasicMenu::Open();
    // Without this, reopening would append a second set, and the captions would no longer match
    // the pool index.
    entries.Clear();
    for (std::int32_t i = 0; i < EntryCount(); ++i) {
        MenuButton& entry = *entries.Add();
        entry.Setup(EntryCaption(i), i);
        const Rect area = EntryRect(i);
        entry.SetRect(area.x, area.y, area.width, area.height);
        entry.Show(0);
        // All start focused; the first HandleInput keeps entry 0, or a hovered one if the mouse
        // moved.
        entry.focused = true;
    }
}

void DeveloperSelectMenu::Close()
{
    BasicMenu::Close();
    for (std::int32_t i = 0; i < entries.count; ++i) {
        entries[i].focused = false;
        entries[i].Hide();
    }
}

void DeveloperSelectMenu::HandleInput()
{
    BasicMenu::HandleInput();
    const bool moved = mouse->axes[0] != mouse->previousAxes[0] || mouse->axes[1] != mouse->previousAxes[1];
    std::int32_t focus = -1;
    bool picked = false;
    for (std::int32_t i = 0; i < entries.count; ++i) {
        MenuButton& entry = entries[i];
        entry.HandleInput();
        // A hovered entry takes the focus only while the mouse moves, so a resting pointer does
        // not steal it; otherwise the first focused entry keeps it.
        if (entry.hover && moved)
            focus = i;
        else if (entry.focused && focus < 0)
            focus = i;
        if (entry.WasClicked()) {
            OnEntry(i);
            picked = true;
        }
    }
    if (focus >= 0)
        for (std::int32_t i = 0; i < entries.count; ++i)
            entries[i].focused = i == focus;
    if (picked)
        for (std::int32_t i = 0; i < buttons.count; ++i)
            buttons[i].focused = false;
}

void DeveloperSelectMenu::Update(float seconds)
{
    BasicMenu::Update(seconds);
    for (std::int32_t i = 0; i < entries.count; ++i)
        entries[i].Update(seconds);
}

void DeveloperSelectMenu::Render()
{
    BasicMenu::Render();
    for (std::int32_t i = 0; i < entries.count; ++i)
        entries[i].Render();
}

const char16_t* MiniGameSelectMenu::EntryCaption(std::int32_t i) const { return miniGameCaptions[i]; }

Rect MiniGameSelectMenu::EntryRect(std::int32_t i) const
{
    return Rect{(GameProcess::GetScreenWidth() - 340) / 2, static_cast<std::int32_t>(top) + 64 + 64 * i, 340, 64};
}

void MiniGameSelectMenu::OnEntry(std::int32_t i)
{
    if (i < testGames) {
        RequestNumbered(u"action_testgame%d", i + 1);
        return;
    }
    const PlayerProfile* profile = GetCurrentProfile();
    // Chapter 2 asks for puzzle_jigsaw_chapter3. Without a profile, or from chapter 6 on, the
    // click requests nothing.
    if (profile && profile->GetChapter() < lastChapter)
        RequestNumbered(u"puzzle_jigsaw_chapter%d", profile->GetChapter() + 1);
}

const char16_t* HobSelectMenu::EntryCaption(std::int32_t i) const { return hobCaptions[i]; }

Rect HobSelectMenu::EntryRect(std::int32_t i) const
{
    const std::int32_t column = i % 2;
    // The columns end 16 pixels either side of the screen's middle, and the right one sits 15
    // higher: entry 3 lies at x = middle + 16, y = top + 53 + 64 - 15 = top + 102.
    return Rect{GameProcess::GetScreenWidth() / 2 - 316 + 332 * column,
                static_cast<std::int32_t>(top) + 53 + 64 * (i / 2) - 15 * column, 300, 64};
}

void HobSelectMenu::OnEntry(std::int32_t i) { RequestNumbered(u"hob_test%d", i + 1); }
