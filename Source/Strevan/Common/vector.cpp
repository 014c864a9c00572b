/*
 * Float vector geometry: direction, length, rotation about an axis and the crossing of two lines.
 */
#include "Strevan/Common/vector.h"

#include "Strevan/Common/mathutil.h"

#include <cmath>

float Vector2::Angle(const Vector2& v)
{
    return Atan2Safe(v.x, v.y);
}

float Length(const Vector3& v)
{
    return std::sqrt(LengthSquared(v));
}

void Vector3::RotateAroundAxis(float theta, const Vector3& a, Vector3& v)
{
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float along = Dot(a, v) * (1 - c);
    const Vector3 cross = Cross(v, a);
    // Set takes its arguments by value, so all three sums still read the old v.
    v.Set(v.x * c + cross.x * s + a.x * along, v.y * c + cross.y * s + a.y * along,
          v.z * c + cross.z * s + a.z * along);
}

bool IntersectSegments(const Vector2& p0, const Vector2& d0, const Vector2& p1, Vector2& p2, float& t, float& u)
{
    t = 0;
    u = 0;
    // Taken before p2, both input and output, is overwritten.
    const Vector2 e{p2.x - p1.x, p2.y - p1.y};
    const float det = d0.y * e.x - d0.x * e.y;
    if (IsNearZero(det))
        return false;
    const Vector2 w{p1.x - p0.x, p1.y - p0.y};
    // For p0 (0,0), d0 (1,0), p1 (2,-1), p2 (2,1): det is -2, u 0.5, t 2 and the crossing (2,0).
    u = (d0.x * w.y - d0.y * w.x) / det;
    t = (w.y * e.x - w.x * e.y) / det;
    p2 = {p1.x + u * e.x, p1.y + u * e.y};
    return true;
}
