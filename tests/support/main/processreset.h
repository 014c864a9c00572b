#pragma once
// The process-wide state that tests change (the players, the game states, the random
// generator, the test clock and the like), put back as a fresh process has it before
// every test, so that each test passes after any other. Each library whose state a test
// can change registers its steps in tests/support/resets/<library>.cpp; a test program
// links the steps of every library it links, and a step uses only its own library and
// those below it.

class ProcessReset {
public:
    // layer: the library's place in the build, bottom first (RESET_LAYER, which the
    // build defines for each library's steps). The steps of higher layers run first,
    // while what they let go of below them is still there.
    ProcessReset(int layer, void (*step)());
    ProcessReset(const ProcessReset&) = delete;
    ProcessReset& operator=(const ProcessReset&) = delete;
};

// Runs every registered step; the test programs' main does before each test.
void ResetProcessState();
