// The extras' novel, the raw file "novel": read and laid out as the novel page opens,
// then paged down to its end and drawn on the way.
#include "gamehost.h"

#include "Game/scenes/menunovel.h"
#include "Port/w32/virtualkeys.h"

#include <string>

FUZZ_TARGET(novel)
{
    fuzz::GameHost& game = fuzz::Game();
    game.ReplaceRawFile("novel", std::string(input.begin(), input.end()));

    Menu_Novel page;
    page.Open(true);
    const auto update = [&page](float seconds) {
        page.HandleInput();
        page.Update(seconds);
    };
    const auto draw = [&page] { page.Render(); };
    for (int turn = 0; turn < 4 && page.position < page.totalHeight; ++turn) {
        game.Frame(update, draw, 0.1f, VK_NEXT);
        game.Frame(update, draw, 1);
    }
}
