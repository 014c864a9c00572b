#pragma once
// Several walks over linked or scattered data, taken a step at a time side by side: a
// walk alone waits on each step's cache miss, walks side by side wait on theirs together.
#include <cstdint>

// Walks 0 to walks - 1, at most `lanes` at a time, each from start to end in its own
// order; the order between walks is not kept. start(walk, cursor) sets the cursor of a
// walk and returns false when the walk has no step; step(cursor) takes one step and
// returns false when the walk has ended.
template <std::int32_t lanes, class Cursor, class Start, class Step>
void WalkSideBySide(std::int32_t walks, Start start, Step step)
{
    Cursor cursors[lanes];
    std::int32_t busy = 0;
    std::int32_t next = 0;
    for (;;) {
        while (busy < lanes && next < walks)
            if (start(next++, cursors[busy]))
                ++busy;
        if (busy == 0)
            return;
        for (std::int32_t lane = 0; lane < busy;) {
            if (step(cursors[lane]))
                ++lane;
            else
                cursors[lane] = cursors[--busy];
        }
    }
}
