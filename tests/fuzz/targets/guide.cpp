// The game guide's objectives: the input's first byte says which of the definition's
// events are set (event n when bit n % 8 is), the rest is the definition's "objectives"
// element, read with a small inventory. The guide opens on its strategy tab, unfolds
// the tasks down the list one after another, switches to the help tab and back, and
// closes.
#include "gamehost.h"

#include "Game/gameui/gameguide.h"
#include "Port/w32/virtualkeys.h"

#include <string>

FUZZ_TARGET(guide)
{
    fuzz::GameHost& game = fuzz::Game();
    const std::uint8_t events = fuzz::TakeByte(input);
    const std::string element(input.begin(), input.end());
    game.LoadDefinition("<game><items type=\"inventory\"><Key/><Coin/></items>" + element +
                            "<scenes><Room type=\"nav\" path=\"Game/Nav/Room\"/></scenes></game>",
                        "fuzzguide");
    game.SetEvents(events);

    GameGuide guide;
    const auto update = [&guide](float seconds) {
        guide.HandleInput();
        guide.Update(seconds);
    };
    const auto draw = [&guide] { guide.Render(); };
    guide.Open();
    // Down the list from the first task's row, pressing on every other step. The
    // sparks round the tab cost time by the second, so the frames are short.
    for (int step = 0; step < 12; ++step) {
        game.PointAt(400, 300 + 20 * step, step % 2 == 0);
        game.Frame(update, draw, 0.05f);
    }
    guide.currentTab = GameGuide::tabHelp;
    game.Frame(update, draw, 0.05f);
    guide.currentTab = GameGuide::tabStrategy;
    game.Frame(update, draw, 0.05f, VK_ESCAPE);
    game.Frame(update, draw, GameGuide::fadeSeconds);
    fuzz::Require(!guide.IsActive(), "the guide closes");
}
