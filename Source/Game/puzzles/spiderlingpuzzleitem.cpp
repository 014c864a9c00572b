/*
 * Starts the burst at the body's place and size and restarts the timer that ends it.
 */
#include "Game/puzzles/spiderlingpuzzleitem.h"

void SpiderlingPuzzleItem::Pop()
{
    timer = 0;
    state = hit;
    burst.Start(BodyCentre(), scale, true, 0);
}
