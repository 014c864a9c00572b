/*
 * Shows a cube that turns by quarter turns through a fixed cycle of six steps. Setup builds
 * corners, normals and face sprites about the cube's centre, Rotate picks the next turn, and
 * Update eases shownMatrix through it. In the same call Update drops the faces turned away from
 * the camera, writes the others' vertices and lists them in drawList, which Render walks from its
 * head. HitTest uses the same matrix, so it follows the block as it turns.
 */
#include "Game/puzzles/toyblock.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float halfPi = pi / 2;
constexpr std::int32_t faceCell = 128;
constexpr float planeTolerance = 0.001f;

struct FaceRow {
    Vector3 corners[ToyBlock::cornersPerFace];
    Vector3 normal;
};

// Face f owns the flat corner entries from 4 * f on, so face 2 has 8 to 11. The normals point out
// of the cube, which the facing test in Update and CompareFaces depend on.
constexpr FaceRow faceTable[ToyBlock::faceCount] = {
    {{{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}, {0, 0, -1}},
    {{{-1, -1, 1}, {1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}, {0, -1, 0}},
    {{{-1, 1, 1}, {1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}, {0, 0, 1}},
    {{{1, -1, -1}, {1, -1, 1}, {1, 1, -1}, {1, 1, 1}}, {1, 0, 0}},
    {{{-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}, {0, 1, 0}},
    {{{-1, -1, 1}, {-1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}}, {-1, 0, 0}},
};

// The axis of the quarter turn that leaves each step.
constexpr Vector3 turnAxes[ToyBlock::faceCount] = {{-1, 0, 0}, {-1, 0, 0}, {0, -1, 0},
                                                   {-1, 0, 0}, {-1, 0, 0}, {0, -1, 0}};

// Fills only the translation row; the rest stays as Matrix4 constructs it.
Matrix4 Placed(const Vector3& where)
{
    Matrix4 matrix;
    matrix.m41 = where.x;
    matrix.m42 = where.y;
    matrix.m43 = where.z;
    return matrix;
}

// The view's turn transposed: a world direction in camera axes.
Vector3 ToCameraAxes(const Matrix4& view, const Vector3& d)
{
    return {Dot(d, Vector3{view.m11, view.m12, view.m13}), Dot(d, Vector3{view.m21, view.m22, view.m23}),
            Dot(d, Vector3{view.m31, view.m32, view.m33})};
}

} // namespace

void ToyBlock::Setup(const Vector3& where, float edge, std::int32_t index)
{
    Stop();
    position = where;
    size = edge;
    baseMatrix = Placed(where);
    shownMatrix = baseMatrix;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 640);

    faces.Clear();
    drawList.Clear();
    const float half = edge / 2;
    for (std::int32_t f = 0; f < faceCount; ++f) {
        for (std::int32_t k = 0; k < cornersPerFace; ++k) {
            const Vector3& c = faceTable[f].corners[k];
            corners[cornersPerFace * f + k] = {c.x * half, c.y * half, c.z * half};
        }
        normals[f] = faceTable[f].normal;
    }

    ITexture* sheet = FindTexture("puzzle.blocks");
    for (std::int32_t f = 0; f < faceCount; ++f) {
        Sprite& face = *faces.Add();
        // The sheet has a column for each face and a row for each block: face 3 of block 2 is cut
        // at 384, 256.
        face.SetImageRect(sheet, static_cast<float>(faceCell * f), static_cast<float>(faceCell * index), faceCell,
                          faceCell);
        face.SetBlend(1, tintedBlend);
        face.SetColor(0xFF000000);
        face.SetAnchor(0.5f, 0.5f);
        face.SetAlpha(0, 1);
        face.SetAlpha(1, 1);
    }
    timer = 0;
    state = 0;
    step = 0;
}

void ToyBlock::Stop()
{
    state = -1;
    timer = 0;
}

// Works only at rest, so a call during a turn is dropped. The base is rebuilt by replaying the
// earlier turns from the unturned block, which keeps rounding from piling up. Starting over at
// step 0 causes no jump because the six turns cancel out: the half turns about x reverse the sense
// of one y turn, and it undoes the other.
void ToyBlock::Rotate()
{
    if (state != 0)
        return;
    baseMatrix = Placed(position);
    for (std::int32_t i = 0; i < step; ++i)
        baseMatrix.RotateBasisAboutAxis(turnAxes[i], halfPi);
    axis = turnAxes[step];
    step = (step + 1) % faceCount;
    timer = 0;
    state = 1;
}

Vector3 ToyBlock::Shown(const Vector3& corner) const
{
    Vector3 p = corner;
    shownMatrix.TransformPoint(p);
    return p;
}

void ToyBlock::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == 1 && timer > 0) {
        const float t = std::min(timer / turnSeconds, 1.0f);
        // Starts again from the base in each update, because the eased angle is the whole turn so
        // far and not an increment.
        shownMatrix = baseMatrix;
        shownMatrix.RotateBasisAboutAxis(axis, EaseOut(t) * halfPi);
        if (timer >= turnSeconds) {
            state = 0;
            timer = 0;
        }
    }

    drawList.Clear();
    const Vector3 eye{camera.view.m41, camera.view.m42, camera.view.m43};
    for (std::int32_t f = 0; f < faceCount; ++f) {
        // Commit comes before PlaceFace, which then writes the turned corners into the sprite's
        // vertices.
        faces[f].Commit();
        Vector3 n = normals[f];
        shownMatrix.TransformVector(n);
        const Vector3 c = Shown(corners[cornersPerFace * f]);
        // A normal pointing the same way as the line from the eye to the face means the face looks
        // away. A face seen exactly edge-on gives 0 and is kept.
        if (Dot(n, c - eye) > 0)
            continue;
        PlaceFace(f);
        InsertInOrder(f);
    }
}

void ToyBlock::PlaceFace(std::int32_t f)
{
    Sprite& face = faces[f];
    for (std::int32_t k = 0; k < cornersPerFace; ++k) {
        const Vector3 p = Shown(corners[cornersPerFace * f + k]);
        // Depth behind the block's centre, as a share of half the edge: with size 100, a corner 25
        // behind gives 0.5 and an alpha of 127 in layer 1. Corners level with the centre or nearer
        // give 0, and the clamp holds those that reach beyond the half edge in mid-turn.
        const float shade = Clamped01((p.z - position.z) / (size / 2));
        SpriteVertex vertex;
        // Reading the vertex first keeps its fields other than position and colour as they were.
        face.GetVertex(0, k, &vertex);
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = p.z;
        vertex.colour = 0xFF000000;
        face.SetVertex(0, k, vertex);
        face.GetVertex(1, k, &vertex);
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = p.z;
        vertex.colour = static_cast<std::uint32_t>(static_cast<std::int32_t>(255 * shade)) << 24;
        face.SetVertex(1, k, vertex);
    }
}

// Puts f before the first listed face that CompareFaces ranks behind it in the list; a result of
// -1 lets the search go on.
void ToyBlock::InsertInOrder(std::int32_t f)
{
    for (std::int32_t i = drawList.head; i != -1; i = drawList.node(i).next)
        if (CompareFaces(drawList[i], f) == f) {
            drawList[drawList.InsertBefore(i)] = f;
            return;
        }
    drawList.PushBack(f);
}

// Returns the face that goes first in the list, or -1 if neither plane separates the two. Faces of
// one cube lie on the inner side of each other's planes, so the first test returns a; as
// InsertInOrder passes the listed face as a, f then goes to the end.
std::int32_t ToyBlock::CompareFaces(std::int32_t a, std::int32_t b) const
{
    const auto inCamera = [this](const Vector3& corner) {
        Vector3 p = Shown(corner);
        camera.view.InverseTransformPoint(p);
        return p;
    };
    // How many of the corners of one face lie at or before, and on, the plane of the other.
    const auto count = [&](std::int32_t plane, std::int32_t other, std::int32_t& before, std::int32_t& on) {
        Vector3 n = normals[plane];
        shownMatrix.TransformVector(n);
        n = ToCameraAxes(camera.view, n);
        // Turned inwards, so a positive distance means a corner lies on the cube's side of the
        // plane.
        n = {-n.x, -n.y, -n.z};
        const Vector3 origin = inCamera(corners[cornersPerFace * plane]);
        before = 0;
        on = 0;
        for (std::int32_t k = 0; k < cornersPerFace; ++k) {
            const Vector3 p = inCamera(corners[cornersPerFace * other + k]);
            const float d = Dot(n, p - origin);
            before += d >= -planeTolerance ? 1 : 0;
            on += d <= planeTolerance ? 1 : 0;
        }
    };
    std::int32_t before = 0;
    std::int32_t on = 0;
    count(a, b, before, on);
    if (before == cornersPerFace)
        return a;
    if (on == cornersPerFace)
        return b;
    count(b, a, before, on);
    if (before == cornersPerFace)
        return b;
    if (on == cornersPerFace)
        return a;
    return -1;
}

void ToyBlock::Render()
{
    if (!IsActive())
        return;
    for (std::int32_t i = drawList.head; i >= 0; i = drawList.node(i).next)
        faces[drawList[i]].Render();
}

bool ToyBlock::HitTest(float x, float y) const
{
    float left = 0, right = 0, top = 0, bottom = 0;
    for (std::int32_t k = 0; k < cornersPerFace; ++k) {
        // Tests the face numbered by step, which Rotate has already moved on, so during a turn
        // this is the face of the new step.
        Vector3 p = Shown(corners[cornersPerFace * step + k]);
        camera.view.InverseTransformPoint(p);
        // Only points in front of the camera are projected, which also avoids dividing by 0. At a
        // depth equal to focalLength the scale is 1 and x is only shifted by half the viewport.
        if (p.z > 0) {
            const float scale = camera.focalLength / p.z;
            p.x = scale * p.x + camera.viewportWidth / 2;
            p.y = scale * p.y + camera.viewportHeight / 2;
        }
        left = k == 0 ? p.x : std::min(left, p.x);
        right = k == 0 ? p.x : std::max(right, p.x);
        top = k == 0 ? p.y : std::min(top, p.y);
        bottom = k == 0 ? p.y : std::max(bottom, p.y);
    }
    // Tests the upright rectangle around the projected corners. Its right and bottom edges are
    // excluded, so a point on an edge shared by two such rectangles belongs to one of them.
    return left <= x && x < right && top <= y && y < bottom;
}
