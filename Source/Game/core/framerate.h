#pragma once
// The running frame-rate average: the director adds one sample per update, scenes clear
// it when they are entered.
#include <cstdint>

class Timer;

extern float frameRateSum;
extern std::int32_t frameRateSamples;

void ResetFrameRateAverage();
// Adds the timer's frame rate.
void AddFrameRateSample(const Timer& frame);
