/*
 * Builds a saved game from command-line options. ReadPrepareOptions turns the options into a
 * PreparedProgress without touching the game; PrepareProgress checks its names against the loaded
 * definition, makes a new player in the chosen slot, replays the steps in the order given and
 * saves. Prepare joins the two for the program and opens the save store between them. The order
 * matters: a wrong option or name has to end the run before the player is created.
 */
#include "e2e/democheck/prepare.h"

#include "Game/app/tmrprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/memorystream.h"
#include "e2e/democheck/arguments.h"
#include "e2e/democheck/savestore.h"

#include <climits>
#include <cstdio>
#include <string_view>

namespace {

using Step = PreparedProgress::Step;

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(std::string& error, std::string text)
{
    error = std::move(text);
    return false;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The first name of the step the definition does not know, as an error.
bool CheckNames(const GameState& state, const Step& step, std::string& error)
{
    // The scene is looked up first, so a bad scene is named itself and not the interaction sought
    // in it.
    const bool needsScene = step.kind == Step::Kind::Interaction || step.kind == Step::Kind::SceneData;
    if (needsScene && !state.FindScene(Wide(step.scene)))
        return Fail(error, "unknown scene " + Quoted(step.scene));
    switch (step.kind) {
    case Step::Kind::Interaction:
        if (!state.FindInteraction(Wide(step.scene), Wide(step.name)))
            return Fail(error, "unknown interaction " + Quoted(step.name) + " in scene " + Quoted(step.scene));
        break;
    case Step::Kind::Item:
        if (!state.FindItem(Wide(step.name)))
            return Fail(error, "unknown item " + Quoted(step.name));
        break;
    case Step::Kind::Event:
        if (state.eventMap.Find(Wide(step.name)) == -1)
            return Fail(error, "unknown event " + Quoted(step.name));
        break;
    case Step::Kind::SceneData:
        // The scene is the one name of this step and was checked above.
        break;
    }
    return true;
}

// Item awards waiting in any scene are picked up, as entering their scenes would.
void PickUpAwards(GameState& state)
{
    // Gathered from the scenes first and acquired afterwards, so the walk is over before the items
    // are handed out.
    MemObjPoolFixed<ItemPickup> pickups;
    for (std::int32_t s = 0; s < state.scenes.count; ++s)
        state.CollectPendingPickups(state.scenes[s].name, pickups);
    for (std::int32_t i = 0; i < pickups.count; ++i)
        state.AcquireItem(pickups[i]);
}

// Takes steps that passed CheckNames: the item found is dereferenced without a test.
void Apply(GameState& state, const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Interaction:
        state.InteractionComplete(Wide(step.scene), Wide(step.name));
        // A navigation award is not travelled: the location stays as saved.
        state.GetPendingLocation().Assign(u"");
        break;
    case Step::Kind::Item:
        state.AddItems(*state.FindItem(Wide(step.name)), step.count);
        break;
    case Step::Kind::Event:
        state.SetEvent(Wide(step.name), true);
        break;
    case Step::Kind::SceneData: {
        MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
        data.Write(step.bytes.data(), static_cast<std::int32_t>(step.bytes.size()));
        state.StoreSceneData(Wide(step.scene), data);
        break;
    }
    }
    // Done after each step, so an item that one step awards is in hand when the next step uses it.
    PickUpAwards(state);
}

} // namespace

// On failure out may hold the options read so far, so use it only after true. Repeated steps add
// up in their order, while a repeated --player, --mode, --difficulty or --location replaces the
// earlier one.
bool ReadPrepareOptions(int count, char** args, PreparedProgress& out, std::string& error)
{
    for (int at = 0; at < count; ++at) {
        const std::string_view option = args[at];
        // False when values are missing, which drops the option through to the bad-option branch:
        // for "--interaction Yard" alone, count is 2 and 0 + 2 < 2 fails.
        const auto has = [&](int values) { return at + values < count; };
        const auto value = [&](int offset) -> std::string_view { return args[at + offset]; };
        Step step;
        if (option == "--player" && has(2)) {
            if (!ReadNumber(value(1), 0, Players::maxPlayers - 1, out.slot))
                return Fail(error, "the player's slot must be 0, 1 or 2, not " + Quoted(std::string(value(1))));
            out.playerName = value(2);
            // The limit leaves one unit unused: where 19 characters are allowed, playerNameUnits
            // is 20 and a name of 20 is refused.
            if (out.playerName.empty() || out.playerName.size() >= playerNameUnits)
                return Fail(error, "a player's name has 1 to " + std::to_string(playerNameUnits - 1) + " characters");
            at += 2;
        } else if ((option == "--difficulty" || option == "--mode") && has(1)) {
            int number = 0;
            if (!ReadNumber(value(1), 0, 2, number))
                return Fail(error, std::string(option) + " must be 0, 1 or 2, not " + Quoted(std::string(value(1))));
            if (option == "--mode")
                out.mode = number;
            else
                out.difficulty = number;
            ++at;
        } else if (option == "--interaction" && has(2)) {
            step.kind = Step::Kind::Interaction;
            step.scene = value(1);
            step.name = value(2);
            out.steps.push_back(step);
            at += 2;
        } else if (option == "--item" && has(2)) {
            step.kind = Step::Kind::Item;
            step.name = value(1);
            if (!ReadNumber(value(2), 1, INT_MAX, step.count))
                return Fail(error, "the count of item " + Quoted(step.name) + " must be a whole number from 1");
            out.steps.push_back(step);
            at += 2;
        } else if (option == "--event" && has(1)) {
            step.kind = Step::Kind::Event;
            step.name = value(1);
            out.steps.push_back(step);
            ++at;
        } else if (option == "--scene-data" && has(2)) {
            step.kind = Step::Kind::SceneData;
            step.scene = value(1);
            if (!ReadHexBytes(value(2), step.bytes))
                return Fail(error, "the data of scene " + Quoted(step.scene) + " must be pairs of hex digits");
            out.steps.push_back(step);
            at += 2;
        } else if (option == "--location" && has(1)) {
            out.location = value(1);
            ++at;
        } else if (option == "--extras-unlocked") {
            out.extrasUnlocked = true;
        } else {
            return Fail(error, "bad option " + Quoted(std::string(option)));
        }
    }
    return true;
}

// Changes nothing until the mode, the names in the steps and the location have passed, so a false
// return leaves the players and the store as they were.
bool PrepareProgress(const PreparedProgress& progress, Players& players, std::string& error)
{
    GameState& state = GetGameStateOfMode(progress.mode);
    if (!state.IsLoaded())
        return Fail(error, "the game definition of mode " + std::to_string(progress.mode) + " did not load");
    for (const Step& step : progress.steps)
        if (!CheckNames(state, step, error))
            return false;
    if (progress.location) {
        const SceneInfo* scene = state.FindScene(Wide(*progress.location));
        if (!scene)
            return Fail(error, "unknown scene " + Quoted(*progress.location));
        if (scene->kind != sceneKindNavigation)
            return Fail(error, "the location " + Quoted(*progress.location) + " is not a navigation scene");
    }

    const WideString name = Wide(progress.playerName);
    players.CreatePlayer(progress.slot, name.data);
    // Makes the new player the current one, whose profile is fetched and changed below.
    players.SetPlayerIndex(progress.slot);
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode)
        GetGameStateOfMode(mode).Reset(); // a new game, whatever the slot held
    PlayerProfile& profile = players.GetCurrentProfile();
    profile.SetMode(progress.mode);
    // Without the option the profile keeps the difficulty it was created with.
    if (progress.difficulty)
        profile.SetDifficulty(*progress.difficulty);
    if (progress.extrasUnlocked)
        players.SetExtrasUnlocked(true);
    for (const Step& step : progress.steps)
        Apply(state, step);
    // Set after the steps, so none of them can change it.
    if (progress.location)
        state.location.Assign(Wide(*progress.location));
    // Saved once, with the steps and the location in place.
    players.Save();
    return true;
}

int Prepare(int count, char** args)
{
    PreparedProgress progress;
    std::string error;
    // Without arguments the reader is not called and error stays empty, which picks the message
    // about the missing program. Reading comes before the store is opened, so a bad option ends
    // the run early.
    if (count < 1 || !ReadPrepareOptions(count - 1, args + 1, progress, error)) {
        std::fprintf(stderr, "democheck prepare: %s\n", error.empty() ? "the game program is missing" : error.c_str());
        return 2;
    }
    try {
        TmrProcess process;
        // The store is opened before the players are set up, as they load what it holds.
        OpenSaveStore(process, args[0]);
        process.InitializePlayers();
        // A refused name gives 2 like a bad option, while an Exception gives 1.
        if (!PrepareProgress(progress, *Players::Instance(), error)) {
            std::fprintf(stderr, "democheck prepare: %s\n", error.c_str());
            return 2;
        }
    } catch (const Exception& failure) {
        std::fprintf(stderr, "democheck prepare: %s @ %s\n", failure.message, failure.sourceFile);
        return 1;
    }
    return 0;
}
