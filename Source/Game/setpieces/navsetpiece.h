#pragma once
// A story set piece of the navigation scene until its own behaviour is written: idle like
// the others, it keeps what it was last set up with and when, so its owner's wiring shows.
#include "Game/setpieces/idlesetpiece.h"

#include <cstdint>

class NavSetPiece : public IdleSetPiece {
public:
    std::int32_t setupOrder = 0; // 0 never set up; else its place among all set-ups so far

protected:
    // Every set-up starts here: the piece stops and takes the next place.
    void NoteSetup()
    {
        Stop();
        setupOrder = ++setupsSoFar;
    }

private:
    static inline std::int32_t setupsSoFar = 0;
};
