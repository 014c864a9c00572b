/*
 * Checks the matrix type by passing points and vectors through it and comparing with results
 * worked by hand, or with the identity for inverses. Points are row vectors, so the translation
 * sits in m41 to m43 and a product a x b applies a first. Multiply and ExpectIdentity read the
 * named elements, which keeps the inverse checks independent of the transform methods.
 * RandomPlacement supplies matrices whose first three rows stay perpendicular.
 */
#include "Strevan/Common/matrix4.h"
#include "vectornear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Full 4x4 product a x b, through the named elements.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    const float ea[4][4] = {{a.m11, a.m12, a.m13, a.m14}, {a.m21, a.m22, a.m23, a.m24},
                            {a.m31, a.m32, a.m33, a.m34}, {a.m41, a.m42, a.m43, a.m44}};
    const float eb[4][4] = {{b.m11, b.m12, b.m13, b.m14}, {b.m21, b.m22, b.m23, b.m24},
                            {b.m31, b.m32, b.m33, b.m34}, {b.m41, b.m42, b.m43, b.m44}};
    float product[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            product[4 * r + c] = 0;
            for (int k = 0; k < 4; ++k)
                product[4 * r + c] += ea[r][k] * eb[k][c];
        }
    Matrix4 m;
    m.MatrixFromFloats(product);
    return m;
}

void ExpectIdentity(const Matrix4& m, float tolerance)
{
    const float elements[16] = {m.m11, m.m12, m.m13, m.m14, m.m21, m.m22, m.m23, m.m24,
                                m.m31, m.m32, m.m33, m.m34, m.m41, m.m42, m.m43, m.m44};
    // In row order the diagonal falls at 0, 5, 10 and 15, the multiples of 5.
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(elements[k], k % 5 == 0 ? 1.0f : 0.0f, tolerance) << "element " << k;
}

// A random rotation with a random translation; rows scaled by the given lengths.
Matrix4 RandomPlacement(std::mt19937& random, float s1, float s2, float s3)
{
    std::uniform_real_distribution<float> unit(-1, 1);
    Matrix4 m;
    for (int turn = 0; turn < 3; ++turn) {
        Vector3 axis{unit(random), unit(random), unit(random)};
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        axis.Set(axis.x / length, axis.y / length, axis.z / length);
        m.RotateBasisAboutAxis(axis, pi * unit(random));
    }
    // Scaling whole rows keeps them perpendicular but gives each its own length; with 1, 1, 1 the
    // placement stays rigid.
    const float rows[16] = {m.m11 * s1, m.m12 * s1, m.m13 * s1, 0, m.m21 * s2, m.m22 * s2, m.m23 * s2, 0,
                            m.m31 * s3, m.m32 * s3, m.m33 * s3, 0, 500 * unit(random), 500 * unit(random),
                            500 * unit(random), 1};
    m.MatrixFromFloats(rows);
    return m;
}

TEST(Matrix4, IdentityAndCopy)
{
    Matrix4 m;
    ExpectIdentity(m, 0);
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m.MatrixFromFloats(values);
    EXPECT_EQ(m.m12, 2);
    EXPECT_EQ(m.m21, 5);
    EXPECT_EQ(m.m44, 16);
    Matrix4 copy;
    copy = m;
    copy = copy;
    EXPECT_EQ(copy.m43, 15);
    EXPECT_EQ(copy.m34, 12);
}

TEST(Matrix4, TransformUsesRowVectors)
{
    // The 9s in the fourth column must not reach the results. For the point, x = 1*0 + 2*-1 + 3*0
    // + 10 = 8; the vector leaves out the translation and gets -2.
    const float values[16] = {0, 1, 0, 9, -1, 0, 0, 9, 0, 0, 2, 9, 10, 20, 30, 9};
    Matrix4 m;
    m.MatrixFromFloats(values);
    Vector3 p{1, 2, 3};
    m.TransformPoint(p);
    ExpectNear(p, 8, 21, 36);
    Vector3 v{1, 2, 3};
    m.TransformVector(v);
    ExpectNear(v, -2, 1, 6);
}

TEST(Matrix4, SetOrthoMapsTheVirtualScreen)
{
    Matrix4 m;
    // Bottom is 768 and top is 0, so y grows downwards on the screen but upwards after the
    // transform. Depth 0 lies midway between -50000 and 50000, hence 0.5.
    m.SetOrtho(0, 1280, 768, 0, -50000, 50000);
    Vector3 topLeft{0, 0, 0};
    m.TransformPoint(topLeft);
    ExpectNear(topLeft, -1, 1, 0.5f, 1e-6f);
    Vector3 bottomRight{1280, 768, 0};
    m.TransformPoint(bottomRight);
    ExpectNear(bottomRight, 1, -1, 0.5f, 1e-6f);
    EXPECT_EQ(m.m14, 0);
    EXPECT_EQ(m.m44, 1);
}

TEST(Matrix4, SetPerspectiveOffCenterMapsTheFrustum)
{
    // The frustum is lopsided on both axes, so a wrong centre offset shows up in the corner
    // checks.
    const float l = -64, r = 32, b = -24, t = 48, n = 100, f = 1000;
    Matrix4 m;
    m.SetPerspectiveOffCenter(l, r, b, t, n, f);
    // Corners of the near plane and a point on the far plane, divided by w = z.
    auto project = [&](float x, float y, float z) {
        Vector3 p{x, y, z};
        m.TransformPoint(p);
        const float w = x * m.m14 + y * m.m24 + z * m.m34 + m.m44;
        return Vector3{p.x / w, p.y / w, p.z / w};
    };
    ExpectNear(project(r, t, n), 1, 1, 0, 1e-5f);
    ExpectNear(project(l, b, n), -1, -1, 0, 1e-5f);
    // The far plane is ten times as distant as the near one, so 320, -240 at z = 1000 lies on the
    // same ray as 32, -24 at z = 100.
    ExpectNear(project(r * 10, b * 10, f), 1, -1, 1, 1e-5f);
}

TEST(Matrix4, RotateAboutRowTurnsTheOtherRows)
{
    const float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1};
    Matrix4 m;
    m.MatrixFromFloats(values);
    m.RotateAboutZ(pi / 2);
    // Row 3 is the axis as it stands, length 2: the turned rows grow with it.
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    m.TransformVector(x);
    m.TransformVector(y);
    m.TransformVector(z);
    ExpectNear(x, 0, -2, 0);
    ExpectNear(y, 2, 0, 0);
    ExpectNear(z, 0, 0, 2);
    EXPECT_EQ(m.m41, 7);

    Matrix4 turned;
    turned.RotateAboutX(pi / 2);
    Vector3 row2{0, 1, 0};
    turned.TransformVector(row2);
    ExpectNear(row2, 0, 0, -1);
    // Starts again from the identity, because each turn is about a row as it stands and
    // RotateAboutX has already moved row 2.
    turned = Matrix4();
    turned.RotateAboutY(pi / 2);
    Vector3 row3{0, 0, 1};
    turned.TransformVector(row3);
    ExpectNear(row3, -1, 0, 0);
}

TEST(Matrix4, RotateAboutLineKeepsThePivot)
{
    const Vector3 pivot{640, 384, 0};
    Matrix4 m;
    m.RotateAboutLine({0, 0, 1}, pivot, pi / 2);
    Vector3 p = pivot;
    m.TransformPoint(p);
    ExpectNear(p, 640, 384, 0);
    Vector3 q{740, 384, 5};
    m.TransformPoint(q);
    // The offset from the pivot is 100, 0, 5; the quarter turn makes it 0, -100, 5.
    ExpectNear(q, 640, 284, 5);
}

TEST(Matrix4, InvertRigidUndoesRigidAndScaledPlacements)
{
    std::mt19937 random(1112);
    std::uniform_real_distribution<float> scale(0.25f, 4);
    for (int round = 0; round < 50; ++round) {
        const bool rigid = round % 2 == 0;
        const Matrix4 m = rigid ? RandomPlacement(random, 1, 1, 1)
                                : RandomPlacement(random, scale(random), scale(random), scale(random));
        Matrix4 inverse = m;
        inverse.InvertRigid();
        // Both orders are checked, as rounding in the translation enters the two products
        // differently.
        ExpectIdentity(Multiply(inverse, m), 1e-3f);
        ExpectIdentity(Multiply(m, inverse), 1e-3f);
        if (rigid) {
            Vector3 p{12, -34, 56};
            m.TransformPoint(p);
            m.InverseTransformPoint(p);
            ExpectNear(p, 12, -34, 56, 1e-3f);
        }
    }
}

TEST(Matrix4, InvertRigidMovesTheTranslationToTheOrigin)
{
    Matrix4 m;
    m.RotateAboutZ(0.7f);
    m.m41 = 10;
    // The fourth column takes no part in undoing a rotation and translation; the last check
    // expects this value back untouched.
    m.m14 = 0.25f;
    Matrix4 inverse = m;
    inverse.InvertRigid();
    Vector3 position{10, 0, 0};
    inverse.TransformPoint(position);
    ExpectNear(position, 0, 0, 0, 1e-5f);
    EXPECT_EQ(inverse.m14, 0.25f);
}

} // namespace
