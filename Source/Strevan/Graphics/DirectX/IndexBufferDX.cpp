/*
 * Wraps a Direct3D index buffer that can be dropped and made again around a device reset. Create
 * stores count, size, usage and pool, and Restore feeds them back to Create after Invalidate; Lock
 * and Unlock pair up through the locked flag.
 */
#include "Strevan/Graphics/DirectX/IndexBufferDX.h"

#include "Port/w32/lasterror.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"

namespace {
constexpr const char* indexBufferSource = "Source/Strevan/Graphics/DirectX/IndexBufferDX";
}

IndexBufferDX::~IndexBufferDX() { ReleaseBuffer(); }

void IndexBufferDX::ReleaseBuffer()
{
    if (buffer)
        buffer->Release();
    buffer = nullptr;
}

void IndexBufferDX::Invalidate()
{
    // Managed buffers survive a reset, as Direct3D keeps a copy of its own.
    if (pool == D3DPOOL_DEFAULT)
        ReleaseBuffer();
}

void IndexBufferDX::Restore()
{
    if (!buffer && pool == D3DPOOL_DEFAULT)
        Create(indexCount, indexSize, usage, D3DPOOL_DEFAULT);
}

std::uint8_t* IndexBufferDX::Lock(std::uint32_t flags)
{
    // A second Lock gets null, while a missing buffer or a Direct3D failure raises.
    if (locked)
        return nullptr;
    BYTE* locking = nullptr;
    if (!buffer || buffer->Lock(0, 0, &locking, flags) < 0)
        throw Exception{"Failed to lock index buffer.", indexBufferSource, 55, GetLastError()};
    data = locking;
    locked = true;
    return data;
}

void IndexBufferDX::Unlock()
{
    if (!locked)
        return;
    buffer->Unlock();
    locked = false;
    data = nullptr;
}

void IndexBufferDX::Create(std::int32_t count, std::int32_t size, std::uint32_t newUsage, std::int32_t newPool)
{
    // The old buffer goes before the parameters are checked, so a failed Create leaves none.
    ReleaseBuffer();
    IDirect3DDevice8* device = CanvasDX::DeviceForBuffer(newUsage, newPool);
    if (count <= 0 || size <= 0 || !device)
        throw Exception{"Could not create index buffer. Invalid parameters", indexBufferSource, 95, GetLastError()};
    indexCount = count;
    usage = newUsage;
    pool = newPool;
    // Anything but 2 counts as 4: a size of 3 makes 32-bit indices, 400 bytes for 100.
    indexSize = size == 2 ? 2 : 4;
    // Sized by the stored index size, which is what the format below holds.
    if (device->CreateIndexBuffer(static_cast<UINT>(count * indexSize), usage,
                                  indexSize == 2 ? D3DFMT_INDEX16 : D3DFMT_INDEX32, static_cast<D3DPOOL>(pool),
                                  &buffer) < 0)
        throw Exception{"Failed to create index buffer.", indexBufferSource, 112, GetLastError()};
}
