#pragma once
// Mixes an array of plain values in place: each pass swaps every element, in order, with
// one drawn over the whole array.
#include "Strevan/Common/irng.h"
#include "Strevan/Common/mempodpool.h"

#include <utility>

template <class T>
void ShuffleArray(IRNG& rng, MemPodPool<T>& array, int passes)
{
    for (int pass = 0; pass < passes; ++pass)
        for (std::int32_t i = 0; i < array.count; ++i)
            std::swap(array[i], array[rng.RandomRange(0, array.count - 1)]);
}
