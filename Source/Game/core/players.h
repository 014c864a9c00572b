#pragma once
// Which game state is active. There is one game state per game mode (0 standard,
// 1 bonus, 2 extras); the current player's mode picks the active one. Until the player
// store exists, the mode is the one last set here (0 at start).
#include <cstdint>

class GameState;

inline constexpr std::int32_t gameModeCount = 3;

// mode must lie in [0, gameModeCount).
GameState& GetGameStateOfMode(std::int32_t mode);
// The active game state.
GameState* GetGameState();
void SetGameStateMode(std::int32_t mode);
