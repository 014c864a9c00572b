/*
 * Builds and changes a row-vector transform in place. Row and SetRow reach the named fields
 * through one table of member pointers, so the other methods can treat the basis axes and the
 * translation as vectors. Turns of the basis all go through RotateBasisRows. The turns and
 * InvertRigid leave the fourth column alone, whereas the two projections clear the whole matrix
 * before filling it in.
 */
#include "Strevan/Common/matrix4.h"

namespace {

// The elements in row-major order, for the code that walks them.
constexpr float Matrix4::*elements[16] = {
    &Matrix4::m11, &Matrix4::m12, &Matrix4::m13, &Matrix4::m14, &Matrix4::m21, &Matrix4::m22,
    &Matrix4::m23, &Matrix4::m24, &Matrix4::m31, &Matrix4::m32, &Matrix4::m33, &Matrix4::m34,
    &Matrix4::m41, &Matrix4::m42, &Matrix4::m43, &Matrix4::m44,
};

} // namespace

Matrix4::Matrix4()
{
    SetAll(0);
    m11 = m22 = m33 = m44 = 1;
}

void Matrix4::MatrixFromFloats(const float values[16])
{
    for (int k = 0; k < 16; ++k)
        this->*elements[k] = values[k];
}

Vector3 Matrix4::Row(int row) const
{
    // Rows count from 1: row 3 starts at element 8, which is m31.
    const int first = 4 * (row - 1);
    return {this->*elements[first], this->*elements[first + 1], this->*elements[first + 2]};
}

void Matrix4::SetRow(int row, const Vector3& v)
{
    const int first = 4 * (row - 1);
    this->*elements[first] = v.x;
    this->*elements[first + 1] = v.y;
    this->*elements[first + 2] = v.z;
}

void Matrix4::SetAll(float value)
{
    for (float Matrix4::*element : elements)
        this->*element = value;
}

void Matrix4::TransformPoint(Vector3& p) const
{
    TransformVector(p);
    p.Set(p.x + m41, p.y + m42, p.z + m43);
}

void Matrix4::TransformVector(Vector3& v) const
{
    // All three sums are worked out from the old v before Set stores them.
    v.Set(v.x * m11 + v.y * m21 + v.z * m31, v.x * m12 + v.y * m22 + v.z * m32, v.x * m13 + v.y * m23 + v.z * m33);
}

void Matrix4::InverseTransformPoint(Vector3& p) const
{
    const Vector3 d{p.x - m41, p.y - m42, p.z - m43};
    p.Set(Dot(d, Row(1)), Dot(d, Row(2)), Dot(d, Row(3)));
}

void Matrix4::RotateBasisRows(const Vector3& a, float theta, int keptRow)
{
    for (int row = 1; row <= 3; ++row) {
        // The kept row is the axis itself; skipping it leaves it exactly as it was, without
        // rounding.
        if (row == keptRow)
            continue;
        Vector3 v = Row(row);
        Vector3::RotateAroundAxis(theta, a, v);
        SetRow(row, v);
    }
}

void Matrix4::RotateAboutX(float theta)
{
    RotateBasisRows(Row(1), theta, 1);
}

void Matrix4::RotateAboutY(float theta)
{
    RotateBasisRows(Row(2), theta, 2);
}

void Matrix4::RotateAboutZ(float theta)
{
    RotateBasisRows(Row(3), theta, 3);
}

void Matrix4::RotateBasisAboutAxis(const Vector3& a, float theta)
{
    RotateBasisRows(a, theta, 0);
}

void Matrix4::RotateAboutLine(const Vector3& a, const Vector3& c, float theta)
{
    RotateBasisRows(a, theta, 0);
    // Only the offset from c is turned, so a translation lying on the line stays where it is.
    Vector3 t{m41 - c.x, m42 - c.y, m43 - c.z};
    Vector3::RotateAroundAxis(theta, a, t);
    SetRow(4, {c.x + t.x, c.y + t.y, c.z + t.z});
}

void Matrix4::InvertRigid()
{
    // Basis row i over its squared length becomes column i; the translation becomes
    // minus its dot products with those columns.
    const Vector3 t = Row(4);
    // The results are gathered here first, because writing a row early would destroy values that
    // later passes still read.
    Vector3 columns[3];
    float translation[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3 r = Row(i + 1);
        // Dividing by the squared length undoes the scale as well as the turn, so no basis row may
        // have zero length. Row (2, 0, 0) with translation x = 6 gives 0.5 and -12 / 4 = -3: 1
        // maps to 8, and 8 maps back to 4 - 3 = 1.
        const float squaredLength = Dot(r, r);
        columns[i] = {r.x / squaredLength, r.y / squaredLength, r.z / squaredLength};
        translation[i] = -Dot(t, r) / squaredLength;
    }
    SetRow(1, {columns[0].x, columns[1].x, columns[2].x});
    SetRow(2, {columns[0].y, columns[1].y, columns[2].y});
    SetRow(3, {columns[0].z, columns[1].z, columns[2].z});
    SetRow(4, {translation[0], translation[1], translation[2]});
}

void Matrix4::SetOrtho(float l, float r, float b, float t, float n, float f)
{
    SetAll(0);
    m11 = 2 / (r - l);
    m22 = 2 / (t - b);
    m33 = 1 / (f - n);
    // With l = 0 and r = 800 this is -1 and m11 is 2 / 800, so x = 0 lands on -1 and x = 800 on
    // +1.
    m41 = (l + r) / (l - r);
    m42 = (t + b) / (b - t);
    m43 = n / (n - f);
    m44 = 1;
}

void Matrix4::SetPerspectiveOffCenter(float l, float r, float b, float t, float n, float f)
{
    SetAll(0);
    m11 = 2 * n / (r - l);
    m22 = 2 * n / (t - b);
    m31 = (l + r) / (l - r);
    m32 = (t + b) / (b - t);
    m33 = f / (f - n);
    // Copies z into w, and m44 stays 0, so the later division by w is a division by depth. With n
    // = 1 and f = 101, m33 is 1.01 and m43 is -1.01: depth 1 gives 0, depth 101 gives 101 / 101 =
    // 1.
    m34 = 1;
    m43 = n * f / (n - f);
}
