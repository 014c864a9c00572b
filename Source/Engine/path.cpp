/*
 * Stores a polyline whose points each carry the length run up to them, so a query by fraction
 * becomes a search for the segment whose cumulative lengths enclose t times the total. AddPoint
 * keeps those lengths growing in order, and the searches rely on that. Edges supplies both
 * direction queries with the neighbouring segments, while GetFraction goes the other way, from a
 * position back to a fraction, through the nearest point and a projection. The closing stretch of
 * a loop is never part of the length: the flag changes directions only.
 */
#include "Engine/path.h"

#include "Engine/bspline.h"
#include "Strevan/Common/mathutil.h"

#include <cmath>

namespace {

// v / |v|, or v itself when it is zero.
Vector3 NormalisedUnlessZero(const Vector3& v)
{
    const float length = Length(v);
    return length == 0 ? v : v * (1 / length);
}

} // namespace

void Path::Clear()
{
    points.Clear();
    loop = false;
}

void Path::AddPoint(float x, float y, float z)
{
    // The running length is worked out before Add, while the last entry is still the previous
    // point. Points (0, 0, 0), (3, 4, 0) and (3, 10, 0) store 0, 5 and 11.
    float cumulative = 0;
    if (points.count > 0) {
        const PathPoint& last = points[points.count - 1];
        cumulative = last.cumulativeLength + Length(Vector3{x, y, z} - Vector3{last.x, last.y, last.z});
    }
    *points.Add() = PathPoint{x, y, z, cumulative};
}

void Path::CopyFrom(const Path& other)
{
    if (this == &other)
        return;
    points = other.points;
    loop = other.loop;
}

float Path::GetLength() const
{
    return points.count == 0 ? 0 : points[points.count - 1].cumulativeLength;
}

void Path::GetPointPosition(Vector3* out, std::int32_t i) const
{
    *out = Position(i);
}

Vector3 Path::Position(std::int32_t i) const
{
    const PathPoint& p = points[i];
    return {p.x, p.y, p.z};
}

void Path::Evaluate(float t, float& x, float& y, float& z) const
{
    Vector3 result;
    if (points.count >= 2) {
        const float length = GetLength();
        const float d = t * length;
        // Taking both ends out here leaves 0 < d < length, so the search below must stop at the
        // last point at the latest. A path without length also ends here, at its first point.
        if (d <= 0) {
            result = Position(0);
        } else if (d >= length) {
            result = Position(points.count - 1);
        } else {
            // With lengths 0, 5, 11 and t = 0.5, d is 5.5: end stops at 2 and the point lies 0.5 /
            // 6 of the way along the second segment. The <= steps over repeated points.
            std::int32_t end = 1;
            while (points[end].cumulativeLength <= d)
                ++end;
            const PathPoint& a = points[end - 1];
            const float segment = points[end].cumulativeLength - a.cumulativeLength;
            result = Position(end - 1);
            if (segment >= nearZero)
                result += (Position(end) - result) * ((d - a.cumulativeLength) / segment);
        }
    }
    x = result.x;
    y = result.y;
    z = result.z;
}

void Path::EvaluateXY(float t, float& x, float& y) const
{
    float z;
    Evaluate(t, x, y, z);
}

void Path::Edges(std::int32_t i, Vector3& in, Vector3& out) const
{
    const std::int32_t last = points.count - 1;
    const Vector3 current = Position(i);
    // Neighbours wrap round the ends. On an open path the wrapped one is not used: the end point
    // takes its single edge as both incoming and outgoing.
    const Vector3 previous = Position(i == 0 ? last : i - 1);
    const Vector3 next = Position(i == last ? 0 : i + 1);
    in = !loop && i == 0 ? next - current : current - previous;
    out = !loop && i == last ? current - previous : next - current;
}

void Path::GetTangent(Vector3* out, std::int32_t i) const
{
    if (points.count < 2) {
        *out = Vector3{};
        return;
    }
    // The edges are summed at full length, so the longer one pulls the tangent towards itself: (3,
    // 0, 0) and (0, 1, 0) give (3, 1, 0) before scaling. Edges that cancel out give zero.
    Vector3 in, outgoing;
    Edges(i, in, outgoing);
    *out = NormalisedUnlessZero(in + outgoing);
}

void Path::EvaluateDirection(float t, Vector3* out) const
{
    if (points.count < 2) {
        *out = Vector3{};
        return;
    }
    // On a loop -0.25 becomes 0.75, and 1 becomes 0, the first point.
    if (loop)
        t -= std::floor(t);
    else
        ClampFloat(t, 0, 1);
    const float d = t * GetLength();
    // The search stops at the last segment even when d equals the whole length, so b stays a valid
    // index.
    std::int32_t b = 1;
    while (b < points.count - 1 && points[b].cumulativeLength <= d)
        ++b;
    const std::int32_t a = b - 1;
    const float segment = points[b].cumulativeLength - points[a].cumulativeLength;
    const float half = segment / 2;
    const float along = d - points[a].cumulativeLength;

    std::int32_t at;
    float inWeight = 1;
    float outWeight = 1;
    // The nearer end of the segment supplies the edges, and the weight of the edge outside this
    // segment fades to 0 at the middle. With length 10 and along = 2.5, point a gives half its
    // incoming edge plus its whole outgoing one. Both halves meet at the segment's own direction,
    // so there is no jump.
    if (along < half) {
        at = a;
        inWeight = 1 - along / half;
    } else {
        at = b;
        // A segment without length has no middle: its end keeps the point tangent.
        if (half > 0)
            outWeight = 1 - (segment - along) / half;
    }
    Vector3 in, outgoing;
    Edges(at, in, outgoing);
    *out = NormalisedUnlessZero(in * inWeight + outgoing * outWeight);
}

void Path::EvaluateDirectionV2(float t, Vector2* out) const
{
    Vector3 direction;
    EvaluateDirection(t, &direction);
    *out = Vector2{direction.x, direction.y};
}

std::int32_t Path::FindNearestPoint(const Vector3* q) const
{
    std::int32_t nearest = -1;
    float nearestDistance = 0;
    for (std::int32_t i = 0; i < points.count; ++i) {
        const float distance = LengthSquared(*q - Position(i));
        if (nearest == -1 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

float Path::ProjectOnSegment(std::int32_t a, std::int32_t b, const Vector3& q, float& s) const
{
    const Vector3 ab = Position(b) - Position(a);
    const Vector3 aq = q - Position(a);
    const float from = points[a].cumulativeLength;
    const float to = points[b].cumulativeLength;
    const float abSquared = LengthSquared(ab);
    // The product is near zero when q lies on the line or a and b coincide, which also keeps
    // abSquared from dividing by zero. Otherwise ab = (10, 0, 0) and aq = (4, 3, 0) give s = 40 /
    // 100 = 0.4.
    if (!IsNearZero(abSquared * abSquared * LengthSquared(Cross(ab, aq)))) {
        s = Dot(aq, ab) / abSquared;
    } else {
        // q on the line, or a segment without length: go by the distance from a.
        const float span = to - from;
        s = IsNearZero(span) ? 0 : Length(aq) / span;
    }
    // Only the returned length is clamped; s goes out as it is, because GetFraction needs to see
    // values above 1.
    if (s < 0)
        return from;
    if (s > 1)
        return to;
    return from + s * (to - from);
}

float Path::GetFraction(const Vector3* q) const
{
    const float length = GetLength();
    if (points.count == 0 || IsNearZero(length))
        return 0;
    const std::int32_t k = FindNearestPoint(q);
    float s = -1;
    float candidate = 0;
    if (k >= 1)
        candidate = ProjectOnSegment(k - 1, k, *q, s);
    // s above 1 means q projects past point k, so the following segment decides. With points at x
    // = 0, 10, 20 and q = (12, 3, 0), k is 1 and s is 1.2; the second segment then gives 12, a
    // fraction of 0.6.
    if (k < points.count - 1 && s > 1) {
        float beyond;
        return ProjectOnSegment(k, k + 1, *q, beyond) / length;
    }
    return candidate / length;
}

void Path::SetFromSpline(const BSpline* spline, std::int32_t n)
{
    Clear();
    // n = 0 takes the single sample at t = 0, and a negative n leaves the path empty. Clear has
    // also opened the path, so a loop must be set again afterwards.
    const float step = n > 0 ? 1.0f / static_cast<float>(n) : 0;
    float t = 0;
    for (std::int32_t i = 0; i <= n; ++i) {
        Vector3 p;
        spline->Evaluate(t, &p);
        AddPointV3(&p);
        t += step;
    }
}
