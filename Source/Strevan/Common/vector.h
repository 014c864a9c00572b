#pragma once
// Two- and three-component float vectors.

struct Vector2 {
    float x = 0;
    float y = 0;

    // Direction of v: Atan2Safe(v.x, v.y).
    static float Angle(const Vector2& v);
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    void Set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }

    // v = v cos theta + (v x a) sin theta + a (a . v)(1 - cos theta). The axis is used as
    // given; about a unit axis this turns v clockwise when looking along a.
    static void RotateAroundAxis(float theta, const Vector3& a, Vector3& v);
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float LengthSquared(const Vector3& v) { return Dot(v, v); }
float Length(const Vector3& v);

// Crossing of the lines p0 + t d0 and p1 + u (p2 - p1). False when they are parallel;
// otherwise p2 becomes the crossing point. t and u are not limited to [0, 1].
bool IntersectSegments(const Vector2& p0, const Vector2& d0, const Vector2& p1, Vector2& p2, float& t, float& u);
