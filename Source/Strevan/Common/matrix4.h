#pragma once
// 4x4 float matrix, row-major. Points are row vectors multiplied from the left
// (p' = p M): rows 1 to 3 are the basis axes, row 4 the translation.
#include "Strevan/Common/vector.h"

struct Matrix4 {
    float m11, m12, m13, m14;
    float m21, m22, m23, m24;
    float m31, m32, m33, m34;
    float m41, m42, m43, m44;

    // The identity.
    Matrix4();

    // Copies in 16 values in row-major order.
    void MatrixFromFloats(const float values[16]);

    // p = p M with w = 1; the fourth column is ignored.
    void TransformPoint(Vector3& p) const;
    // The same without the translation.
    void TransformVector(Vector3& v) const;
    // p = (p - translation) . each basis row: the inverse of TransformPoint for
    // orthonormal rows.
    void InverseTransformPoint(Vector3& p) const;

    // Turn the other two basis rows about row 1, 2 or 3 as it stands (not normalised).
    void RotateAboutX(float theta);
    void RotateAboutY(float theta);
    void RotateAboutZ(float theta);
    // Turns the three basis rows about a; the translation stays.
    void RotateBasisAboutAxis(const Vector3& a, float theta);
    // Turns the basis rows about a and the translation about the line through c along a.
    void RotateAboutLine(const Vector3& a, const Vector3& c, float theta);

    // Replaces the matrix by the inverse of the transform it describes, for basis rows
    // that are orthogonal (of any length). The fourth column stays.
    void InvertRigid();

    // Left-handed off-centre projections: l, r map to x = -1, +1; b, t to y = -1, +1;
    // depth n to 0 and f to 1.
    void SetOrtho(float l, float r, float b, float t, float n, float f);
    void SetPerspectiveOffCenter(float l, float r, float b, float t, float n, float f);

private:
    // Rows 1 to 4 as vectors of their first three elements.
    Vector3 Row(int row) const;
    void SetRow(int row, const Vector3& v);
    void SetAll(float value);
    // Turns basis rows 1 to 3, except keptRow (0: none), about a.
    void RotateBasisRows(const Vector3& a, float theta, int keptRow);
};
