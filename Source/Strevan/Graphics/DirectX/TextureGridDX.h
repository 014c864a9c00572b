#pragma once
// A texture grid whose slices are Direct3D textures made through the canvas's device:
// from a surface, from another texture, or from the bytes of a picture file.
#include "Port/d3d8/d3d8.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/isurface.h"

#include <cstdint>

class TextureGridDX : public TextureGrid {
public:
    std::uint32_t usage = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_MANAGED;
    MemPodPool<std::uint8_t> fileBytes; // kept for Restore when made from a file in the default pool

    explicit TextureGridDX(const char* name = nullptr) : TextureGrid(name) {}

    // A grid in the default pool made from file bytes is made again from them.
    void Restore() override;

    // One slice on a texture of the picture's size (rounded as D3DX rounds it); pictures
    // wider or taller than 1024 are loaded into system memory first and cut into slices
    // of their loaded size. False for no bytes and for a file D3DX cannot read.
    bool CreateFromFileInMemory(const void* bytes, std::int32_t length, std::uint32_t usage, D3DFORMAT format,
                                D3DPOOL pool);
    // Copies the surface byte for byte: its format must be the textures'. False for an
    // odd or empty size.
    bool CreateFromSurface(ISurface* surface, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    // Copies an A8R8G8B8 texture, laid out for its level-0 size. False for an odd or
    // empty size.
    bool CreateFromTexture(IDirect3DTexture8* source, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool);

private:
    struct SeenEdges; // the columns and rows counted into the totals so far

    // Keeps the parameters and forgets the sizes.
    void Start(std::uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    // Gives slice i a new texture of its size; throws the DirectX error at the line
    // after printing the heading and the failure.
    IDirect3DTexture8* CreateSliceTexture(std::int32_t i, SeenEdges& seen, const char* heading, int line);
};
