#pragma once
// A Direct3D vertex buffer as a resource: the resource loader lets go of it before a
// device reset and has it made again afterwards (default pool only).
#include "Port/d3d8/d3d8.h"
#include "Strevan/Graphics/vertexbuffer.h"

class VertexBufferDX : public VertexBuffer {
public:
    IDirect3DVertexBuffer8* buffer = nullptr;
    std::uint8_t* lockedData = nullptr;
    std::int32_t pool = D3DPOOL_DEFAULT;
    std::uint32_t vertexFormat = 0; // 0 for a raw buffer
    std::uint32_t usage = 0;
    std::int32_t blendWeightCount = 0;
    bool locked = false;

    explicit VertexBufferDX(const char* name) : VertexBuffer(name) {}
    ~VertexBufferDX() override;

    void Invalidate() override;
    void Restore() override;
    std::uint8_t* Lock(std::uint32_t flags) override;
    void Unlock() override;
    void Create(std::int32_t count, std::uint32_t vertexFormat, std::uint32_t usage, std::int32_t pool) override;
    void CreateRaw(std::int32_t bytes, std::uint32_t usage, std::int32_t pool) override;

    // Layout, vertex size and blend-weight count by the flexible-vertex-format rules;
    // false for a format without position data.
    bool ComputeLayout(std::uint32_t vertexFormat);

private:
    void ReleaseBuffer();
};
