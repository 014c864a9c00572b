#pragma once
// democheck progress <game program> [--item name acquired held] [--event name]
//                    [--complete scene] [--location scene] [--journal entry]
//                    [--music-volume v] [--tutorial-answered] [--tutorial-flag i]
// The current player's saved progress and the players' options, read through the game's
// own load, against the expectations (a volume within 0.01; tutorial pages 0 to 15). 0
// when all hold, 1 after a mismatch, 2 on bad arguments.
int CheckProgress(int count, char** args);
