/*
 * The owner's grid of shared vertices is expanded here into separate four-vertex strips, one per
 * cell, inside the shader manager's shared buffer. Within a frame the calls run BeginVertices,
 * GetVertex for each corner, EndVertices, Upload, then Render. Upload and Render are tied by
 * firstVertex, which is negative while nothing is reserved, and by the batch generation, which
 * tells whether the range still holds.
 */
#include "Game/effects/ribbon.h"

#include "Game/effects/effecthelpers.h"
#include "Port/w32/lasterror.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"

namespace {

constexpr std::int32_t verticesPerCell = 4;

} // namespace

Ribbon::Ribbon() : shader(ShaderManager::Instance()) {}

void Ribbon::Reset()
{
    shader = ShaderManager::Instance();
    texture = nullptr;
    blend = defaultBlend;
    vertices.Clear();
    ClearVertices();
}

void Ribbon::ClearVertices()
{
    rows = columns = 0;
    firstVertex = batchGeneration = -1;
}

void Ribbon::SetTexture(IResource* resource) { texture = dynamic_cast<TextureGrid*>(resource); }

void Ribbon::BeginVertices(std::int32_t newRows, std::int32_t newColumns)
{
    rows = columns = 0;
    if (newRows < 2 || newColumns < 2)
        return;
    rows = newRows;
    columns = newColumns;
    // Storage may stay larger than the grid after a big one, so rows and columns, not
    // vertices.count, give the valid size.
    while (vertices.count < rows * columns)
        vertices.AddZeroed();
    for (std::int32_t i = 0; i < vertices.count; ++i)
        vertices[i] = RibbonVertex{};
}

RibbonVertex* Ribbon::GetVertex(std::int32_t row, std::int32_t column) { return &vertices[row * columns + column]; }

void Ribbon::EndVertices()
{
    if (!HasGrid())
        throw Exception{"Ribbon > EndVertices() called without valid BeginVertices()", effectsSource, __LINE__,
                        GetLastError()};
}

void Ribbon::Upload()
{
    if (!HasGrid()) {
        rows = columns = 0;
        firstVertex = -1;
        return;
    }
    // The range is reused from frame to frame while the generation stands; a new generation means
    // the old indices no longer belong to this ribbon.
    if (firstVertex < 0 || shader->GetBatchGeneration() != batchGeneration) {
        // A grid of 3 x 4 vertices has 2 x 3 = 6 cells and asks for 24 vertices, since
        // neighbouring cells do not share any in the buffer.
        firstVertex = shader->RequestVertices(sharedVertexKey, verticesPerCell * CellCount(), 4);
        batchGeneration = shader->GetBatchGeneration();
    }
    // Without room the grid is emptied, so the owner has to fill it again before another Upload
    // can succeed.
    if (firstVertex < 0) {
        rows = columns = 0;
        return;
    }
    // The corners go in zigzag order, down the left side and then down the right, so that a strip
    // of four makes the cell's two triangles. Render relies on this order and on cells following
    // each other without gaps.
    std::int32_t index = firstVertex;
    for (std::int32_t r = 0; r + 1 < rows; ++r)
        for (std::int32_t c = 0; c + 1 < columns; ++c)
            for (const RibbonVertex* corner : {GetVertex(r, c), GetVertex(r + 1, c), GetVertex(r, c + 1),
                                               GetVertex(r + 1, c + 1)})
                shader->SetVertex(sharedVertexKey, index++, corner);
}

void Ribbon::Render()
{
    if (!HasGrid() || firstVertex < 0)
        return;
    shader->SetFFState(blend);
    shader->SelectVertexBuffer(sharedVertexKey, firstVertex);
    shader->SetTexture(texture && texture->GetSliceCount() > 0 ? texture->GetSlice(0).texture : nullptr);
    for (std::int32_t cell = 0; cell < CellCount(); ++cell)
        shader->DrawPrimitive(ShaderManager::triangleStrip, firstVertex + verticesPerCell * cell, 2);
}
