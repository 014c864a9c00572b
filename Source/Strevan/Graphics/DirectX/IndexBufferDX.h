#pragma once
// A Direct3D index buffer as a resource: the resource loader lets go of it before a
// device reset and has it made again afterwards (default pool only).
#include "Port/d3d8/d3d8.h"
#include "Strevan/Graphics/indexbuffer.h"

class IndexBufferDX : public IndexBuffer {
public:
    std::int32_t indexCount = 0;
    std::int32_t indexSize = 0;   // bytes per index, 2 or 4
    std::uint8_t* data = nullptr; // the locked indices; null while unlocked
    bool locked = false;
    IDirect3DIndexBuffer8* buffer = nullptr;
    std::int32_t pool = D3DPOOL_DEFAULT;
    std::uint32_t usage = 0;

    explicit IndexBufferDX(const char* name) : IndexBuffer(name) {}
    ~IndexBufferDX() override;

    void Invalidate() override;
    void Restore() override;
    std::uint8_t* Lock(std::uint32_t flags) override;
    void Unlock() override;
    void Create(std::int32_t count, std::int32_t size, std::uint32_t usage, std::int32_t pool) override;

private:
    void ReleaseBuffer();
};
