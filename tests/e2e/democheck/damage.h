#pragma once
// democheck damage <data folder>
// Flips four bytes in the middle of the folder's "profile1.sav", as a failing disk
// would, for a run on a damaged save. 0 when done, 1 when there is no such file of four
// bytes or more or it cannot be written, 2 on bad arguments.
int DamageProfile(int count, char** args);
