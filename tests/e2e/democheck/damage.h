#pragma once
// democheck damage <data folder> [--empty-directory]
// Flips four bytes in the middle of the folder's "profile1.sav", as a failing disk
// would, for a run on a damaged save; with --empty-directory empties "system.sav"
// instead, as a save cut off at its start would leave it. 0 when done, 1 when there is
// no such file (of four bytes or more, for a profile) or it cannot be written, 2 on bad
// arguments.
int DamageProfile(int count, char** args);
