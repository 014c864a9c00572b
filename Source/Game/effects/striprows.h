#pragma once
// Rows of triangle strips in the shared vertex buffers: each row holds columns + 1 pairs
// of vertices (the lower edge, then the upper). The reservation is kept until the shader
// manager flushes, then made anew.
#include "Engine/spritevertex.h"

#include <cstdint>

class ITexture;
class ShaderManager;

class StripRows {
public:
    std::int32_t firstVertex = -1; // -1: none
    std::int32_t batchGeneration = -1;
    std::int32_t rows = 0;
    std::int32_t columns = 0;

    void Clear();
    // False when the buffers have no room.
    bool Reserve(ShaderManager& shader, std::int32_t newRows, std::int32_t newColumns);
    // Vertex 0 of a pair lies on the row's lower edge, vertex 1 on its upper edge.
    void SetVertex(ShaderManager& shader, std::int32_t row, std::int32_t column, std::int32_t edge,
                   const SpriteVertex& vertex) const;
    void Draw(ShaderManager& shader, std::int32_t blend, ITexture* texture) const;

private:
    std::int32_t RowVertices() const { return 2 * (columns + 1); }
};
