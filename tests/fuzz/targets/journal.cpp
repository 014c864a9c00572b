// The journal's entries: the input's first byte says which of the definition's events
// are set (event n when bit n % 8 is), the rest is the definition's "journal" element.
// Every entry unlocked is known; the journal opens, turns towards its last spread and
// back, and closes.
#include "gamehost.h"

#include "Game/gameui/journal.h"
#include "Port/w32/virtualkeys.h"

#include <string>

FUZZ_TARGET(journal)
{
    fuzz::GameHost& game = fuzz::Game();
    const std::uint8_t events = fuzz::TakeByte(input);
    const std::string element(input.begin(), input.end());
    game.LoadDefinition("<game>" + element + "<scenes><Room type=\"nav\" path=\"Game/Nav/Room\"/></scenes></game>",
                        "fuzzjournal");
    game.SetEvents(events);
    GetCurrentProfile()->SetJournalEntriesKnown(game.state.journal.count);
    GetCurrentProfile()->SetJournalEntriesRead(0);

    Journal journal;
    const auto update = [&journal](float seconds) {
        journal.HandleInput();
        journal.Update(seconds);
    };
    const auto draw = [&journal] { journal.Render(); };
    journal.Open();
    game.Frame(update, draw, 0.2f);
    // A turn fades out in the frame of its key and in with the next.
    for (int key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) {
        game.Frame(update, draw, 0.2f, key);
        game.Frame(update, draw, 0.2f);
    }
    journal.Close();
    game.Frame(update, draw, 0.5f);
    fuzz::Require(!journal.IsActive(), "the journal closes");
}
