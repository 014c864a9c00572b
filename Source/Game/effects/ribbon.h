#pragma once
// One texture stretched over a grid of freely placed vertices: rows x columns vertices,
// one quad per cell, every cell drawn with one render-state preset. The owner fills the
// vertices every frame (BeginVertices, GetVertex, EndVertices), uploads them while the
// frame's vertex buffers are open and draws later in the frame.
#include "Engine/renderlayer.h"
#include "Engine/renderpresets.h"
#include "Engine/spritevertex.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstddef>
#include <cstdint>

class IResource;
class ShaderManager;
class TextureGrid;

// Copied as it is into the shared vertex buffers, so it keeps the sprites' layout.
struct RibbonVertex {
    float x, y, z;        // virtual-screen pixels and depth
    std::uint32_t colour; // ARGB
    float u, v;
};
static_assert(sizeof(RibbonVertex) == sizeof(SpriteVertex));
static_assert(offsetof(RibbonVertex, colour) == offsetof(SpriteVertex, colour));
static_assert(offsetof(RibbonVertex, u) == offsetof(SpriteVertex, u));
static_assert(offsetof(RibbonVertex, v) == offsetof(SpriteVertex, v));

class Ribbon : public RenderLayer {
public:
    static constexpr std::int32_t defaultBlend = tintedBlend;

    MemObjPoolFixed<RibbonVertex> vertices; // row by row; only grows
    ShaderManager* shader = nullptr;
    TextureGrid* texture = nullptr;
    std::int32_t blend = defaultBlend;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t firstVertex = -1;     // of the reserved range; -1: none
    std::int32_t batchGeneration = -1; // the shader manager's when reserved

    Ribbon();

    // As built: no grid, texture or reservation, blend 6; the grid's storage stays.
    void Reset();
    // No grid and no reservation; texture, blend and storage stay.
    void ClearVertices();
    // Null unless the resource is a texture grid.
    void SetTexture(IResource* resource);
    TextureGrid* GetTexture() const { return texture; }
    void SetBlend(std::int32_t preset) { blend = preset; }

    // Sizes the grid and zeroes every vertex; fewer than 2 rows or columns leave it empty.
    void BeginVertices(std::int32_t newRows, std::int32_t newColumns);
    // Not checked: the caller stays inside the grid.
    RibbonVertex* GetVertex(std::int32_t row, std::int32_t column);
    // Throws when the grid is empty.
    void EndVertices();
    // Writes the cells into the shared vertex space, reserving again after a flush.
    void Upload();
    void Render() override;

private:
    bool HasGrid() const { return rows >= 2 && columns >= 2; }
    std::int32_t CellCount() const { return (rows - 1) * (columns - 1); }
};
