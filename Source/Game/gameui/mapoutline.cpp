/*
 * Turns a location's raw outline into a closed path and tests points against it. BuildMapOutline
 * reads the records, passes them through ThinOutline, settles one direction round and resamples.
 * OutlineContains relies on that direction to tell inside from outside, so the turning test and
 * the sign there must change together.
 */
#include "Game/gameui/mapoutline.h"

#include "Engine/path.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
constexpr std::int32_t recordSize = 12;
constexpr std::int32_t fewestPoints = 3;

// Assembled byte by byte, so neither the alignment of the data nor the machine's byte order
// matters.
float ReadFloat(const std::uint8_t* bytes)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Vector3 Mean(const std::vector<Vector3>& points)
{
    Vector3 sum{0, 0, 0};
    for (const Vector3& p : points)
        sum += p;
    return sum * (1.0f / static_cast<float>(points.size()));
}
} // namespace

void ThinOutline(std::vector<Vector3>& points, float threshold)
{
    // The list under examination is the kept points [0, kept) followed by the points not
    // yet examined [next, n): one pass, each point moved at most once.
    const std::size_t n = points.size();
    std::size_t kept = 0;
    for (std::size_t next = 0; next < n; ++next) {
        const Vector3 current = points[next];
        const Vector3& previous = kept > 0 ? points[kept - 1] : points[n - 1];
        const Vector3& following = next + 1 < n ? points[next + 1] : points[kept > 0 ? 0 : next];
        const Vector3 d1 = previous - current;
        const Vector3 d2 = following - current;
        // Rounding can carry the cosine just past 1, where acos gives NaN and a spike would slip
        // through the angle test.
        const float cosine = Clamped(Dot(Normalized(d1), Normalized(d2)), -1, 1);
        if (std::acos(cosine) < pi / 2 || Length(d1) + Length(d2) < threshold)
            continue;
        points[kept++] = current;
    }
    points.resize(kept);
}

bool BuildMapOutline(const std::uint8_t* data, std::int32_t size, Path& outline, Vector3& centre)
{
    outline.Clear();
    centre = Vector3{0, 0, 0};
    const std::int32_t count = data ? size / recordSize : 0;
    if (count < fewestPoints)
        return false;
    std::vector<Vector3> points;
    float lastLength = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = data + i * recordSize;
        points.push_back(Vector3{ReadFloat(record), ReadFloat(record + 4), 0});
        lastLength = ReadFloat(record + 8);
    }
    // The last running length over the count is the mean spacing: 800 over 100 points gives 8, and
    // a point whose two sides add up to less than 8 is dropped.
    ThinOutline(points, lastLength / static_cast<float>(count));
    if (points.size() < fewestPoints)
        return false;

    const Vector3 c = Mean(points);
    const Vector3& p0 = points[0];
    const Vector3& p1 = points[1];
    // Keeps the points clockwise on a screen with y downward: mean (0, 0), p0 (0, -10) and p1 (10,
    // 0) give -100, so that order stays.
    if ((p1.x - p0.x) * (p0.y - c.y) - (p1.y - p0.y) * (p0.x - c.x) > 0)
        std::reverse(points.begin(), points.end());
    Path working;
    for (const Vector3& p : points)
        working.AddPointV3(&p);
    working.AddPointV3(&points.front());
    working.SetLoop(true);

    Vector3 sum{0, 0, 0};
    // The last k is 39, so the starting point is not stored twice; the loop flag closes the gap.
    for (std::int32_t k = 0; k < outlineSamples; ++k) {
        Vector3 sample;
        working.EvaluateV3(static_cast<float>(k) / outlineSamples, &sample);
        outline.AddPointV3(&sample);
        sum += sample;
    }
    outline.SetLoop(true);
    centre = sum * (1.0f / outlineSamples);
    return true;
}

bool OutlineContains(const Path& outline, float x, float y)
{
    if (outline.points.count < fewestPoints)
        return false;
    const Vector3 q{x, y, 0};
    const float f = outline.GetFraction(&q);
    Vector3 p;
    outline.EvaluateV3(f, &p);
    Vector3 t;
    outline.EvaluateDirection(f, &t);
    // At p (0, -10) with t (1, 0), the point (0, -5) gives -5 and is inside. A point exactly on
    // the outline gives 0 and is not.
    return t.y * (q.x - p.x) - (q.y - p.y) * t.x < 0;
}
