/*
 * Draws a living thread between two points as a textured ribbon and tells whether a point touches
 * it. Setup starts it and SetEndpoints places it; each Update then rebuilds the centre line in
 * shape and writes the ribbon's vertices into a buffer shared through the shader manager. Render
 * draws what the last Update wrote, and HitTest measures against the same centre line, so both
 * need an Update first.
 */
#include "Game/puzzles/webthread.h"

#include "Engine/renderpresets.h"
#include "Engine/spritevertex.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float growSeconds = 0.2f;
constexpr float waveReach = 32;
constexpr float waveCycles = 4;
constexpr float minWaveSpeed = 0.7f * pi;
constexpr float waveSpeedRange = 0.3f * pi;
constexpr float baseHalfWidth = 14;
constexpr float bulgeWidth = 8;
constexpr std::uint32_t ribbonAlphaByte = 0xB4;
constexpr std::int32_t wrappedBlend = wrappedAlphaBlend;

} // namespace

void WebThread::Setup(std::uint32_t start, std::uint32_t end)
{
    Stop();
    shader = ShaderManager::Instance();
    texture = dynamic_cast<TextureGrid*>(ResourceLoader::Instance()->FindPicture("puzzle.thread"));
    stateTimer = 0;
    totalTime = 0;
    startColour = start;
    endColour = end;
    state = 0;
    waveSpeed = minWaveSpeed + waveSpeedRange * globalRng.NextFloat();
    // The -1 here and in firstVertex makes the first Update request vertices.
    batchGeneration = -1;
    firstVertex = -1;
    segmentsBuilt = 0;
    segmentCount = segments;
}

void WebThread::SetEndpoints(const Vector2& a, const Vector2& b)
{
    first = a;
    second = b;
}

// Clearing the shape also makes HitTest fail, as there are no pieces left to test.
void WebThread::Stop()
{
    stateTimer = 0;
    state = -1;
    shape.Clear();
}

void WebThread::Update(float seconds)
{
    if (!IsActive())
        return;
    totalTime += seconds;
    stateTimer += seconds;
    BuildShape();

    // The strip needs two vertices at each of segmentCount + 1 cuts, that is 2 * segmentCount + 2;
    // the request leaves two spare.
    const std::int32_t count = 2 * segmentCount + 4;
    // A reserved range counts only for the batch generation it was requested in, so a changed
    // generation means asking again.
    if (firstVertex < 0 || shader->GetBatchGeneration() != batchGeneration) {
        firstVertex = shader->RequestVertices(sharedVertexKey, count, count);
        batchGeneration = shader->GetBatchGeneration();
    }
    if (firstVertex < 0)
        return;
    WriteRibbon();
}

void WebThread::BuildShape()
{
    const Vector2 d{second.x - first.x, second.y - first.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // With both ends on one point the direction stays zero instead of dividing by zero.
    const Vector2 along = length > 0 ? Vector2{d.x / length, d.y / length} : d;
    const Vector2 side{along.y, -along.x};
    const float growth = std::min(stateTimer / growSeconds, 1.0f);
    // The thread shoots out while its ripple flattens: after 0.1 of 0.2 seconds it spans half the
    // length with a ripple of 32 * 0.75 = 24, and from 0.2 on it is straight. The sine is zero at
    // both ends, so they stay on the line.
    const float wave = waveReach * (1 - growth * growth);
    shape.Clear();
    for (std::int32_t i = 0; i < pathPoints; ++i) {
        const float s = static_cast<float>(i) / (pathPoints - 1);
        const float reach = growth * length * s;
        const float offset = wave * std::sin(waveCycles * twoPi * s);
        const Vector2 point{first.x + reach * along.x + offset * side.x, first.y + reach * along.y + offset * side.y};
        shape.AddPointV2(&point);
    }
}

void WebThread::WriteRibbon()
{
    // Swaps the texture's edges for a thread running left, so that the edge with the smaller y
    // gets 0 in either direction and the picture is not turned over.
    const bool leftward = second.x - first.x < 0;
    segmentsBuilt = 0;
    for (std::int32_t j = 0; j <= segmentCount; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(segmentCount);
        Vector3 centre;
        Vector3 direction;
        shape.EvaluateV3(t, &centre);
        shape.EvaluateDirection(t, &direction);
        float sideX = direction.y;
        float sideY = -direction.x;
        const float sideLength = std::sqrt(sideX * sideX + sideY * sideY);
        if (sideLength > 0) {
            sideX /= sideLength;
            sideY /= sideLength;
        }
        const float w = std::sin(2 * twoPi * t - waveSpeed * totalTime);
        // Crests swell more than troughs shrink: w = 1 gives a half width of 18, w = -1 gives
        // 12.4. Both branches meet at 0, so the edge has no jump.
        const float bulge = w >= 0 ? 0.5f * w * w : -0.2f * w * w;
        const float half = bulgeWidth * bulge + baseHalfWidth;
        const std::uint32_t colour = Color::WithAlphaByte(Color::Lerp(startColour, endColour, t), ribbonAlphaByte);
        const SpriteVertex outer{centre.x - half * sideX, centre.y - half * sideY, 0, colour, t, leftward ? 0.0f : 1.0f};
        const SpriteVertex inner{centre.x + half * sideX, centre.y + half * sideY, 0, colour, t, leftward ? 1.0f : 0.0f};
        shader->SetVertex(sharedVertexKey, firstVertex + 2 * j, &outer);
        shader->SetVertex(sharedVertexKey, firstVertex + 2 * j + 1, &inner);
        if (j > 0)
            ++segmentsBuilt;
    }
}

void WebThread::Render()
{
    if (!IsActive() || segmentCount < 1 || firstVertex < 0 || segmentsBuilt < 1)
        return;
    shader->SetFFState(wrappedBlend);
    shader->SelectVertexBuffer(sharedVertexKey, firstVertex);
    shader->SetTexture(texture && texture->GetSliceCount() > 0 ? texture->GetSlice(0).texture : nullptr);
    // Each segment of the strip is two triangles, hence the doubled count.
    shader->DrawPrimitive(ShaderManager::triangleStrip, firstVertex, 2 * segmentsBuilt);
}

bool WebThread::HitTest(float x, float y) const
{
    for (std::int32_t i = 0; i + 1 < shape.points.count; ++i) {
        const PathPoint& p = shape.points[i];
        const PathPoint& q = shape.points[i + 1];
        float ex = q.x - p.x;
        float ey = q.y - p.y;
        const float length = std::sqrt(ex * ex + ey * ey);
        if (length != 0) {
            ex /= length;
            ey /= length;
        }
        const float rx = x - p.x;
        const float ry = y - p.y;
        const float along = rx * ex + ry * ey;
        // The cross product with the unit direction is the distance from the line, and along is
        // the position on it. For a piece from (0, 0) to (10, 0), the point (4, 3) gives 3 and 4.
        if (std::fabs(rx * ey - ry * ex) <= hitReach && along >= 0 && along <= length)
            return true;
    }
    return false;
}
