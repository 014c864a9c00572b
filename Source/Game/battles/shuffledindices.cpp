/*
 * Lists 0 to n - 1 and shuffles them; an n of zero or less gives an empty list.
 */
#include "Game/battles/shuffledindices.h"

#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/shufflearray.h"

MemPodPool<std::int32_t> ShuffledIndices(std::int32_t n)
{
    MemPodPool<std::int32_t> list;
    for (std::int32_t i = 0; i < n; ++i)
        list.PushBack(i);
    ShuffleArray(globalRng, list, 5);
    return list;
}
