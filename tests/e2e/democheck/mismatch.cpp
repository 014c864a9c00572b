/*
 * Prints mismatches to stderr and keeps their count, from which the status is taken.
 */
#include "e2e/democheck/mismatch.h"

#include <cstdio>

namespace {
int mismatches = 0;
} // namespace

void Mismatch(const std::string& what)
{
    std::fprintf(stderr, "democheck: %s\n", what.c_str());
    ++mismatches;
}

int MismatchCount() { return mismatches; }

int CheckStatus() { return mismatches ? 1 : 0; }
