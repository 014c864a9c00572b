#pragma once
// A 3-D polyline measured along its length: evaluated by a fraction of that length as
// a position or as a smoothed direction, and asked where it passes closest to a point.
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class BSpline;

struct PathPoint {
    float x, y, z;
    float cumulativeLength; // length of the polyline from the first point up to this one
};

class Path {
public:
    MemObjPoolFixed<PathPoint> points;
    bool loop = false; // closed: directions wrap and the end tangents use the other end

    Path() = default;
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    virtual ~Path() = default;

    // Removes every point and opens the path.
    void Clear();
    void SetLoop(bool closed) { loop = closed; }

    void AddPoint(float x, float y, float z);
    void AddPointV3(const Vector3* p) { AddPoint(p->x, p->y, p->z); }
    void AddPointV2(const Vector2* p) { AddPoint(p->x, p->y, 0); }
    void AddPoint2(float x, float y) { AddPoint(x, y, 0); }

    // Takes the other path's points and loop flag.
    void CopyFrom(const Path& other);

    // The last point's cumulative length; 0 when empty.
    float GetLength() const;
    // i must lie in [0, count).
    PathPoint* GetPoint(std::int32_t i) { return &points[i]; }
    void GetPointPosition(Vector3* out, std::int32_t i) const;

    // Linear position at t x length, clamped to the ends; (0, 0, 0) with fewer than two
    // points. t is not wrapped, even on a loop.
    void Evaluate(float t, float& x, float& y, float& z) const;
    void EvaluateV3(float t, Vector3* out) const { Evaluate(t, out->x, out->y, out->z); }
    void EvaluateXY(float t, float& x, float& y) const;
    void EvaluateV2(float t, Vector2* out) const { EvaluateXY(t, out->x, out->y); }

    // Unit direction at fraction t: the point tangent at each point, the segment's own
    // direction at its middle, blended linearly between. A loop wraps t, an open path
    // clamps it to [0, 1].
    void EvaluateDirection(float t, Vector3* out) const;
    void EvaluateDirectionV2(float t, Vector2* out) const;

    // Unit sum of the incoming and outgoing edges at point i.
    void GetTangent(Vector3* out, std::int32_t i) const;

    // Index of the point closest to q, the first of equals; -1 when empty.
    std::int32_t FindNearestPoint(const Vector3* q) const;
    // Fraction of the length at which the path passes closest to q, judged around the
    // nearest point.
    float GetFraction(const Vector3* q) const;

    // n + 1 samples of the spline at t = 0, 1/n, 2/n, ...
    void SetFromSpline(const BSpline* spline, std::int32_t n);

private:
    Vector3 Position(std::int32_t i) const;
    // The incoming and outgoing edges at point i, as the tangent takes them.
    void Edges(std::int32_t i, Vector3& in, Vector3& out) const;
    // Length along the segment from a to b at the projection of q, clamped to the
    // segment; s is the projection's parameter.
    float ProjectOnSegment(std::int32_t a, std::int32_t b, const Vector3& q, float& s) const;
};
