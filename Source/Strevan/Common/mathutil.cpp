/*
 * Scalar helpers that settle the inputs plain float arithmetic leaves undefined or ambiguous, such
 * as NaN, values beyond the int range, and phases on a whole number.
 */
#include "Strevan/Common/mathutil.h"

#include <cmath>
#include <limits>

std::int32_t TruncateToInt32(float x)
{
    constexpr float limit = 2147483648.0f; // 2^31
    if (!(x == x))
        return 0;
    // The limit itself is caught too, since 2^31 is one more than an int32 can hold.
    if (x >= limit)
        return std::numeric_limits<std::int32_t>::max();
    if (x <= -limit)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

float Atan2Safe(float x, float y)
{
    constexpr float halfPi = 1.5707964f;
    if (IsNearZero(x))
        return y > 0 ? halfPi : -halfPi;
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

void Rotate2D(float theta, float& x, float& y)
{
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // Held apart from x because the y line still needs the old x.
    const float turnedX = x * c + y * s;
    y = y * c - x * s;
    x = turnedX;
}

int PhaseToIndex(float phase, int n)
{
    if (n == 0 || n == 1)
        return 0;
    if (phase < 0)
        phase -= std::floor(phase);
    const float fraction = phase - std::floor(phase);
    // A whole phase other than 0 ends a cycle and gives the last frame: with n = 4, phase 1 gives
    // 3, while 1.25 gives 5 mod 4 = 1.
    if (IsNearZero(fraction) && !IsNearZero(phase))
        return n - 1;
    // fmod keeps a huge phase from overflowing the conversion to int.
    return static_cast<int>(std::fmod(std::trunc(phase * static_cast<float>(n)), static_cast<float>(n)));
}
