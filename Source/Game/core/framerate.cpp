/*
 * Sums frame rates and counts samples; after a reset both are 0, so check the count before
 * dividing.
 */
#include "Game/core/framerate.h"

#include "Strevan/Win32/clock.h"

float frameRateSum = 0.0f;
std::int32_t frameRateSamples = 0;

void ResetFrameRateAverage()
{
    frameRateSum = 0.0f;
    frameRateSamples = 0;
}

void AddFrameRateSample(const Timer& frame)
{
    frameRateSum += frame.GetFrameRate();
    ++frameRateSamples;
}
