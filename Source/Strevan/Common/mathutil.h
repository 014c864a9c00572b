#pragma once
// Scalar helpers shared by the maths types, the drawing and the game play.
#include <cmath>
#include <cstdint>

inline constexpr float pi = 3.14159265f;
inline constexpr float twoPi = 6.28318531f;

// Magnitudes below this count as zero.
inline constexpr float nearZero = 1.0f / 8388608.0f; // 2^-23

inline bool IsNearZero(float x) { return -nearZero < x && x < nearZero; }

inline float Squared(float x) { return x * x; }

inline float Cubed(float x) { return x * x * x; }

// 0 to 1 as t goes 0 to 1, fast at first and slowing to a stop.
inline float EaseOut(float t) { return 1 - Squared(1 - t); }

// EaseOut with a cubic: faster at first and flatter at the end.
inline float EaseOutCubic(float t) { return 1 - Cubed(1 - t); }

// The raised cosine: 0 at a phase of 0, 1 at pi, 0 again at two pi.
inline float RaisedCosine(float phase) { return 0.5f - 0.5f * std::cos(phase); }

// 0 to 1 as t goes 0 to 1, flat at both ends.
inline float EaseInOut(float t) { return RaisedCosine(pi * t); }

// a at t = 0, b at t = 1, on the line through them elsewhere.
inline float Lerp(float a, float b, float t) { return a + t * (b - a); }

// -1 for x < 0, else 1 (also for -0).
inline float SignOf(float x) { return x < 0 ? -1.0f : 1.0f; }

inline void ClampFloat(float& v, float lo, float hi)
{
    if (lo > v)
        v = lo;
    else if (hi < v)
        v = hi;
}

// v held within [lo, hi], as a value.
inline float Clamped(float v, float lo, float hi)
{
    ClampFloat(v, lo, hi);
    return v;
}

// v held within [0, 1]: alphas, fades and fractions.
inline float Clamped01(float v) { return Clamped(v, 0, 1); }

// x truncated towards zero as a 32-bit int, held at the int's limits; NaN gives 0.
// For lengths summed from file data, where a plain cast would be undefined.
std::int32_t TruncateToInt32(float x);

// An angle in degrees in radians: d / 180 * 3.1415927, worked in double and rounded once.
inline constexpr float DegToRad(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) / 180.0 * 3.1415927);
}

// atan2(y, x), but ±pi/2 when x is near zero (-pi/2 for y = 0).
float Atan2Safe(float x, float y);

// Turns (x, y) by theta, clockwise on screen: x' = x cos + y sin, y' = y cos - x sin.
void Rotate2D(float theta, float& x, float& y);

// Frame of n for an animation phase: a phase of 0 shows the first frame, 1, 2, ... the
// last, other phases wrap; negative phases count back from 1.
int PhaseToIndex(float phase, int n);
