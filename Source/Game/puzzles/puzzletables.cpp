/*
 * Defines the one puzzleTables object that the header declares extern.
 */
#include "Game/puzzles/puzzletables.h"

PuzzleTables puzzleTables;
