#include "Game/core/players.h"

#include "Game/core/gamestate.h"

namespace {
GameState gameStates[gameModeCount];
std::int32_t activeMode = 0;
} // namespace

GameState& GetGameStateOfMode(std::int32_t mode)
{
    return gameStates[mode];
}

GameState* GetGameState()
{
    return &gameStates[activeMode];
}

void SetGameStateMode(std::int32_t mode)
{
    activeMode = mode;
}
