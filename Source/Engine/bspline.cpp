/*
 * Evaluates a B-spline by summing the control points, each weighted by its recursive basis
 * function. Evaluate answers both ends itself and rebuilds the knots before calling Basis, which
 * reads them.
 */
#include "Engine/bspline.h"

void BSpline::BuildKnots() const
{
    const std::int32_t count = points.count;
    const std::int32_t knotCount = count + degree + 1;
    knots.Reserve(knotCount);
    knots.count = knotCount;
    // With 5 points of degree 3 there are 2 spans and 9 knots: 0, 0, 0, 0, 0.5, 1, 1, 1, 1.
    const float spans = static_cast<float>(count - degree);
    for (std::int32_t i = 0; i < knotCount; ++i) {
        if (i <= degree)
            knots[i] = 0;
        else if (i >= count)
            knots[i] = 1;
        else
            knots[i] = static_cast<float>(i - degree) / spans;
    }
}

float BSpline::Basis(std::int32_t i, std::int32_t p, float t) const
{
    // The interval is open at its end, so at t = 1 every basis would be 0; Evaluate returns the
    // last point before getting here.
    if (p == 0)
        return knots[i] <= t && t < knots[i + 1] ? 1.0f : 0.0f;
    float value = 0;
    // Repeated knots make a span of zero width, whose term is left out to avoid dividing by zero.
    const float rising = knots[i + p] - knots[i];
    if (rising != 0)
        value += (t - knots[i]) / rising * Basis(i, p - 1, t);
    const float falling = knots[i + p + 1] - knots[i + 1];
    if (falling != 0)
        value += (knots[i + p + 1] - t) / falling * Basis(i + 1, p - 1, t);
    return value;
}

void BSpline::Evaluate(float t, Vector3* out) const
{
    if (points.count > 0 && t <= 0) {
        *out = points[0];
        return;
    }
    if (points.count > 0 && t >= 1) {
        *out = points[points.count - 1];
        return;
    }
    *out = Vector3{};
    if (points.count < degree + 1)
        return;
    BuildKnots();
    for (std::int32_t j = 0; j < points.count; ++j)
        *out += points[j] * Basis(j, degree, t);
}
