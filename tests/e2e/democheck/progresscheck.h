#pragma once
// democheck progress <game program> [--player slot name] [--difficulty n]
//                    [--item name acquired held] [--event name] [--complete scene]
//                    [--location scene] [--journal entry] [--music-volume v]
// The current player (its slot and exact name, its difficulty), its saved progress and
// the players' options, read through the game's own load, against the expectations (a
// volume within 0.01). 0 when all hold, 1 after a
// mismatch, 2 on bad arguments.
int CheckProgress(int count, char** args);
