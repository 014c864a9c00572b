#pragma once
// What the checks found wrong: each mismatch is printed as it is found.
#include <string>

void Mismatch(const std::string& what);
// The mismatches found so far.
int MismatchCount();
// The status of the checks so far: 1 after a mismatch, else 0.
int CheckStatus();
