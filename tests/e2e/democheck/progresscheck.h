#pragma once
// democheck progress <game program> [--player slot name] [--difficulty n]
//                    [--item name acquired held] [--event name] [--no-event name]
//                    [--scene-data scene hex|-] [--complete scene]
//                    [--complete-interaction scene name]
//                    [--location scene] [--journal entry] [--music-volume v]
//                    [--hints-used n] [--puzzles finished skipped] [--journal-read]
//                    [--best-time slot] [--tutorial-answered] [--tutorial-flag i]
//                    [--high-score name] [--extras-unlocked]
//                    [--mode n (the options after it read game mode n's statistics and state)]
// The current player (its slot and exact name, its difficulty), its saved progress and
// the players' options, read through the game's own load, against the expectations (a
// volume within 0.01; the hints used and the puzzles finished, and of them skipped, in the
// whole game; every known journal entry read, at least one known; a hidden-object slot's
// best time above 0; tutorial pages 0 to 15; a row of the high scores holding the exact
// name; the players' extras unlocked; a scene's private saved bytes exactly the hex
// pairs, "-" for none). 0 when all hold, 1 after a mismatch, 2 on bad
// arguments.
class GameState;
class Players;

int CheckProgress(int count, char** args);
// The expectations (the options after the program) against loaded players and the game
// state of their mode; the same results.
int CheckProgressOptions(Players& players, GameState& state, int count, char** args);
