/*
 * Compares a game's saved progress with expectations given as command-line options. The entry
 * point opens the save store, loads the players, picks the game state of the current profile's
 * mode and hands the remaining arguments to the option reader. The reader walks them from left to
 * right, and each branch consumes its own values. A failed expectation goes to Mismatch and the
 * walk goes on, while an option it cannot read ends it with 2. The profile's mode is shared state,
 * which an option can switch for the rest of the list.
 */
#include "e2e/democheck/progresscheck.h"

#include "Game/app/tmrprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringconversion.h"
#include "e2e/democheck/arguments.h"
#include "e2e/democheck/mismatch.h"
#include "e2e/democheck/savestore.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A volume is saved as a float; the sliders set it from pixels.
constexpr double volumeTolerance = 0.01;

namespace {

// Two lower-case digits a byte, or "-" for no bytes, the same mark the option takes for an empty
// expectation, so saved and wanted bytes can be compared as text.
std::string Hex(const char* bytes, std::int32_t count)
{
    std::string text;
    char pair[3];
    for (std::int32_t i = 0; i < count; ++i) {
        // The cast stops sign extension where char is signed: 0x80 would print as ffffff80, of
        // which the three-character buffer keeps only "ff".
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        text += pair;
    }
    return count > 0 ? text : "-";
}

// The scene's private saved bytes are exactly these (none for an empty list).
void CheckSceneData(const GameState& state, const char* scene, const std::vector<std::uint8_t>& expected)
{
    // An unknown scene is reported by itself, so it cannot pass for a known scene without saved
    // bytes.
    if (!state.FindScene(Wide(scene))) {
        Mismatch(std::string("no scene ") + scene);
        return;
    }
    MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
    state.LoadSceneData(Wide(scene), data);
    const std::string saved = Hex(data.Bytes(), data.GetSize());
    const std::string wanted =
        Hex(reinterpret_cast<const char*>(expected.data()), static_cast<std::int32_t>(expected.size()));
    if (saved != wanted)
        Mismatch(std::string("scene data of ") + scene + " is " + saved + ", not " + wanted);
}

} // namespace

int CheckProgress(int count, char** args)
{
    // The game program is required; with no options after it, the run still checks that the save
    // and the definition load and that there is a current player.
    if (count < 1)
        return 2;
    try {
        // The process object is needed only while the store opens and the players load; it is gone
        // when the checks below read the Players instance.
        TmrProcess process;
        OpenSaveStore(process, args[0]);
        LoadPlayers();
    } catch (const Exception& error) {
        Mismatch(std::string("the saved game did not load: ") + error.message + " @ " + error.sourceFile);
        return 1;
    }
    Players& players = *Players::Instance();
    if (!players.HasCurrentProfile()) {
        Mismatch("no current player");
        return 1;
    }
    GameState& state = GetGameStateOfMode(players.GetCurrentProfile().mode);
    if (!state.IsLoaded()) {
        Mismatch("the game definition did not load");
        return 1;
    }
    return CheckProgressOptions(players, state, count - 1, args + 1);
}

int CheckProgressOptions(Players& players, GameState& state, int count, char** args)
{
    // Mismatches reported before this call do not count towards its result; those of the nested
    // call for --mode do, as they raise the same counter.
    const int mismatchesBefore = MismatchCount();
    const ProfileStats& stats = *players.GetCurrentProfile().GetStats();
    for (int at = 0; at < count; ++at) {
        const std::string option = args[at];
        // Null past the end of the list, so an option with too few values fails its condition and
        // ends in the bad-option branch: a final "--item key 2" has no value(3).
        const auto value = [&](int offset) -> const char* {
            return at + offset < count ? args[at + offset] : nullptr;
        };
        int acquired = 0, held = 0, slot = 0, difficulty = 0, hints = 0, flag = 0, finished = 0, skipped = 0;
        double volume = 0;
        if (int mode = 0; option == "--mode" && value(1) && ReadNumber(value(1), 0, 2, mode)) {
            // The options after it read that mode's statistics and game state.
            players.GetCurrentProfile().SetMode(mode);
            // The nested call takes the rest of the list and fetches the statistics again for the
            // new mode. With six arguments and --mode at index 2, it gets 6 - 2 - 2 = 2 arguments,
            // from index 4. Only a result of 2 is passed on here; its mismatches show in the count
            // compared at the end.
            if (CheckProgressOptions(players, GetGameStateOfMode(mode), count - at - 2, args + at + 2) == 2)
                return 2;
            // The rest has been checked, so walking on would read it again against the earlier
            // mode's state.
            break;
        } else if (option == "--player" && value(2) && ReadNumber(value(1), 0, Players::maxPlayers - 1, slot)) {
            PlayerProfile& player = players.GetPlayer(slot);
            NarrowString name;
            WideToNarrow(WideString(player.GetStats()->name), name);
            // Profiles are compared by address, so the same name in another slot does not pass.
            if (&player != &players.GetCurrentProfile())
                Mismatch(std::string("the current player is not the one of slot ") + value(1));
            else if (name.data != std::string(value(2)))
                Mismatch(std::string("the player is \"") + name.data + "\", not " + value(2));
            at += 2;
        } else if (option == "--difficulty" && value(1) && ReadNumber(value(1), 0, 2, difficulty)) {
            const std::int32_t chosen = players.GetCurrentProfile().GetDifficulty();
            if (chosen != difficulty)
                Mismatch("difficulty is " + std::to_string(chosen) + ", not " + value(1));
            ++at;
        } else if (option == "--item" && value(3) && ReadNumber(value(2), 0, INT_MAX, acquired)
            && ReadNumber(value(3), 0, INT_MAX, held)) {
            // A name the state does not know is a mismatch, giving 1, not a bad argument. Both
            // numbers must match: acquired 3 and held 1 fails "3 0".
            const ItemInfo* item = state.FindItem(Wide(value(1)));
            if (!item)
                Mismatch(std::string("no item ") + value(1));
            else if (item->acquired != acquired || item->held != held)
                Mismatch(std::string("item ") + value(1) + ": acquired " + std::to_string(item->acquired) + ", held "
                         + std::to_string(item->held));
            at += 3;
        } else if (option == "--event" && value(1)) {
            if (!state.IsEventSet(Wide(value(1))))
                Mismatch(std::string("event not set: ") + value(1));
            ++at;
        } else if (option == "--no-event" && value(1)) {
            if (state.IsEventSet(Wide(value(1))))
                Mismatch(std::string("event set: ") + value(1));
            ++at;
        } else if (std::vector<std::uint8_t> bytes;
                   option == "--scene-data" && value(2)
                   && (std::string_view(value(2)) == "-" || ReadHexBytes(value(2), bytes))) {
            // For "-" the bytes were never filled, so the scene must have saved nothing.
            CheckSceneData(state, value(1), bytes);
            at += 2;
        } else if (option == "--complete" && value(1)) {
            // An unknown scene and an unfinished one give the same message; for interactions the
            // two are told apart.
            const SceneInfo* scene = state.FindScene(Wide(value(1)));
            if (!scene || !scene->complete)
                Mismatch(std::string("scene not complete: ") + value(1));
            ++at;
        } else if (option == "--complete-interaction" && value(2)) {
            const InteractionInfo* interaction = state.FindInteraction(Wide(value(1)), Wide(value(2)));
            if (!interaction)
                Mismatch(std::string("no interaction ") + value(2) + " in " + value(1));
            else if (!interaction->done)
                Mismatch(std::string("interaction not done: ") + value(1) + " " + value(2));
            at += 2;
        } else if (option == "--location" && value(1)) {
            NarrowString location;
            WideToNarrow(state.location, location);
            if (location.data != std::string(value(1)))
                Mismatch(std::string("location is \"") + location.data + "\", not " + value(1));
            ++at;
        } else if (option == "--journal" && value(1)) {
            bool unlocked = false;
            for (std::int32_t i = 0; i < state.journal.count; ++i)
                unlocked |= state.journal[i].Equals(Wide(value(1)));
            if (!unlocked)
                Mismatch(std::string("journal entry not unlocked: ") + value(1));
            ++at;
        } else if (option == "--tutorial-answered") {
            if (!players.GetCurrentProfile().GetStats()->tutorialAnswered)
                Mismatch("the interactive-help question is not answered");
        } else if (option == "--tutorial-flag" && value(1)
                   && ReadNumber(value(1), 0, ProfileStats::tutorialFlagCount - 1, flag)) {
            if (!players.GetCurrentProfile().GetTutorialFlag(flag))
                Mismatch(std::string("tutorial page not flagged: ") + value(1));
            ++at;
        } else if (option == "--music-volume" && value(1) && ReadDecimal(value(1), 0, 1, volume)) {
            // The difference is taken in double: against 0.5, a saved 0.505 passes and 0.52 does
            // not.
            const float saved = players.GetMusicVolume();
            if (std::fabs(saved - volume) > volumeTolerance)
                Mismatch("music volume is " + std::to_string(saved) + ", not " + value(1));
            ++at;
        } else if (option == "--hints-used" && value(1) && ReadNumber(value(1), 0, INT_MAX, hints)) {
            if (stats.gameHintsUsed != hints)
                Mismatch("hints used " + std::to_string(stats.gameHintsUsed) + ", not " + value(1));
            ++at;
        } else if (option == "--best-time" && value(1)
                   && ReadNumber(value(1), 0, ProfileStats::slotCount - 1, slot)) {
            if (stats.bestHobTimes[slot] <= 0)
                Mismatch(std::string("no best time in slot ") + value(1));
            ++at;
        } else if (option == "--puzzles" && value(2) && ReadNumber(value(1), 0, INT_MAX, finished)
                   && ReadNumber(value(2), 0, INT_MAX, skipped)) {
            if (stats.gamePuzzlesFinished != finished || stats.gamePuzzlesSkipped != skipped)
                Mismatch("puzzles finished " + std::to_string(stats.gamePuzzlesFinished) + ", skipped "
                         + std::to_string(stats.gamePuzzlesSkipped) + ", not " + value(1) + " " + value(2));
            at += 2;
        } else if (option == "--journal-read") {
            // Zero read of zero known would be equal, so the first test is what makes an empty
            // journal fail.
            if (stats.journalEntriesKnown <= 0 || stats.journalEntriesRead != stats.journalEntriesKnown)
                Mismatch("journal entries read " + std::to_string(stats.journalEntriesRead) + " of "
                         + std::to_string(stats.journalEntriesKnown) + " known");
        } else if (option == "--high-score" && value(1)) {
            bool listed = false;
            // One matching row is enough; its position does not matter.
            for (std::uint32_t row = 0; row < Players::highScoreCount; ++row)
                listed |= WideString(players.GetHighScoreName(row)).Equals(Wide(value(1)));
            if (!listed)
                Mismatch(std::string("no high score of ") + value(1));
            ++at;
        } else if (option == "--extras-unlocked") {
            if (!players.IsExtrasUnlocked())
                Mismatch("the extras are locked");
        } else {
            // Reached by an unknown option and by a known one whose value is missing or out of
            // range, such as "--difficulty 3". Mismatches already reported do not change the
            // result of 2.
            std::fprintf(stderr, "democheck: bad option %s\n", option.c_str());
            return 2;
        }
    }
    return MismatchCount() > mismatchesBefore ? 1 : 0;
}
