/*
 * Quarter-turn arithmetic for a lid tile; adding 4 keeps a turn of -1 positive.
 */
#include "Game/puzzles/cottagechestpuzzleitem.h"

#include "Strevan/Common/mathutil.h"

float CottageChestPuzzleItem::TargetAngle() const { return static_cast<float>(turn) * pi / 2; }

void CottageChestPuzzleItem::AddTurn(std::int32_t quarters) { turn = (turn + quarters + 4) % 4; }
