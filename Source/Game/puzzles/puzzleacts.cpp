/*
 * Looks up interactions by their position in the scene and reports finished ones to the game state
 * by name.
 */
#include "Game/puzzles/puzzleacts.h"

#include "Game/core/gamerecords.h"
#include "Game/core/gamestate.h"
#include "Game/director/iaction.h"

bool IsActDone(const IAction& action, std::int32_t index)
{
    if (index < 0 || index >= action.acts.count)
        return false;
    // An act may carry no interaction, which reads as not done.
    const InteractionInfo* interaction = action.acts[index].interaction;
    return interaction && interaction->done;
}

void CompleteInteraction(const char16_t* name)
{
    GameState& state = *GetGameState();
    state.InteractionComplete(state.GetCurrentScene(), WideString(name));
}
