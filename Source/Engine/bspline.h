#pragma once
// Clamped uniform B-spline over control points, sampled into a path.
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class BSpline {
public:
    mutable MemPodPool<float> knots; // rebuilt for the point count by every Evaluate
    MemPodPool<Vector3> points;
    std::int32_t degree = 3;

    void Clear() { points.count = 0; }
    void AddPoint(float x, float y, float z) { points.PushBack(Vector3{x, y, z}); }
    void AddPointV3(const Vector3* p) { points.PushBack(*p); }

    // t <= 0 gives the first control point, t >= 1 the last; in between the curve, or
    // (0, 0, 0) with fewer than degree + 1 points.
    void Evaluate(float t, Vector3* out) const;

private:
    void BuildKnots() const;
    // Cox-de Boor basis function N(i, p) at t.
    float Basis(std::int32_t i, std::int32_t p, float t) const;
};
