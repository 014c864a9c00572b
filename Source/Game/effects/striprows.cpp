/*
 * A block of strips is reserved once and addressed by row, column and edge. Reserve must succeed
 * before SetVertex, which adds its offset to firstVertex unchecked; Draw does nothing without a
 * reservation.
 */
#include "Game/effects/striprows.h"

#include "Strevan/Graphics/shadermanager.h"

void StripRows::Clear()
{
    firstVertex = batchGeneration = -1;
    rows = columns = 0;
}

bool StripRows::Reserve(ShaderManager& shader, std::int32_t newRows, std::int32_t newColumns)
{
    // The old range is kept only if both its generation and its shape still match.
    if (firstVertex >= 0 && batchGeneration == shader.GetBatchGeneration() && rows == newRows &&
        columns == newColumns)
        return true;
    // The new size is stored first because RowVertices() works from columns.
    rows = newRows;
    columns = newColumns;
    firstVertex = shader.RequestVertices(sharedVertexKey, rows * RowVertices(), RowVertices());
    batchGeneration = shader.GetBatchGeneration();
    return firstVertex >= 0;
}

void StripRows::SetVertex(ShaderManager& shader, std::int32_t row, std::int32_t column, std::int32_t edge,
                          const SpriteVertex& vertex) const
{
    // With 3 columns a row has 8 vertices, so row 1, column 2, edge 1 is at offset 8 + 4 + 1 = 13.
    shader.SetVertex(sharedVertexKey, firstVertex + row * RowVertices() + 2 * column + edge, &vertex);
}

void StripRows::Draw(ShaderManager& shader, std::int32_t blend, ITexture* texture) const
{
    if (firstVertex < 0)
        return;
    shader.SetFFState(blend);
    shader.SelectVertexBuffer(sharedVertexKey, firstVertex);
    shader.SetTexture(texture);
    for (std::int32_t row = 0; row < rows; ++row)
        shader.DrawPrimitive(ShaderManager::triangleStrip, firstVertex + row * RowVertices(), 2 * columns);
}
