/*
 * Creates, locks and remakes a Direct3D vertex buffer and works out where each vertex element
 * lies. Create and CreateRaw drop the old buffer and record their parameters, which lets Restore
 * repeat the right one after Invalidate has let the buffer go. A vertex format of 0 marks a raw
 * buffer. Lock and Unlock share the locked flag and the write position.
 */
#include "Strevan/Graphics/DirectX/VertexBufferDX.h"

#include "Port/w32/lasterror.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"

#include <algorithm>

namespace {

constexpr const char* vertexBufferSource = "Source/Strevan/Graphics/DirectX/VertexBufferDX";
constexpr const char* invalidParameters = "Could not create vertex buffer. Invalid parameters";
constexpr const char* creationFailed = "Failed to create vertex buffer.";

// Floats of a texture-coordinate set by its two-bit size field.
constexpr std::int32_t texCoordFloatsBySize[4] = {2, 3, 4, 1};

} // namespace

VertexBufferDX::~VertexBufferDX() { ReleaseBuffer(); }

// Clearing the pointer makes a repeated call harmless and tells Restore that the buffer is gone.
void VertexBufferDX::ReleaseBuffer()
{
    if (buffer)
        buffer->Release();
    buffer = nullptr;
}

// Direct3D 8 refuses a device reset while default-pool resources exist; buffers in other pools
// survive it and are kept.
void VertexBufferDX::Invalidate()
{
    if (pool == D3DPOOL_DEFAULT)
        ReleaseBuffer();
}

void VertexBufferDX::Restore()
{
    if (buffer || pool != D3DPOOL_DEFAULT)
        return;
    if (vertexFormat != 0)
        Create(vertexCount, vertexFormat, usage, D3DPOOL_DEFAULT);
    else
        CreateRaw(vertexSize, usage, D3DPOOL_DEFAULT);
}

// Locks the whole buffer and puts the write position at the first vertex. A second call before
// Unlock returns null and leaves the first lock as it is; a missing buffer throws.
std::uint8_t* VertexBufferDX::Lock(std::uint32_t flags)
{
    if (locked)
        return nullptr;
    BYTE* data = nullptr;
    if (!buffer || buffer->Lock(0, 0, &data, flags) < 0)
        throw Exception{"Failed to lock vertex buffer.", vertexBufferSource, 72, GetLastError()};
    lockedData = data;
    locked = true;
    currentVertex = data;
    currentIndex = 0;
    return data;
}

void VertexBufferDX::Unlock()
{
    if (!locked)
        return;
    buffer->Unlock();
    locked = false;
    lockedData = nullptr;
    currentVertex = nullptr;
}

void VertexBufferDX::Create(std::int32_t count, std::uint32_t format, std::uint32_t newUsage, std::int32_t newPool)
{
    ReleaseBuffer();
    IDirect3DDevice8* device = CanvasDX::DeviceForBuffer(newUsage, newPool);
    if (count <= 0 || !device)
        throw Exception{invalidParameters, vertexBufferSource, 154, GetLastError()};
    vertexCount = count;
    vertexFormat = format;
    usage = newUsage;
    pool = newPool;
    locked = false;
    // Must come before the creation, which needs the vertexSize computed here: 100 vertices of 24
    // bytes ask for 2400.
    if (!ComputeLayout(format))
        throw Exception{"Vertex buffer must contain coordinate data (XYZ or XYZW).", vertexBufferSource, 188,
                        GetLastError()};
    if (device->CreateVertexBuffer(static_cast<UINT>(vertexSize * count), usage, format, static_cast<D3DPOOL>(pool),
                                   &buffer) < 0)
        throw Exception{creationFailed, vertexBufferSource, 265, GetLastError()};
}

void VertexBufferDX::CreateRaw(std::int32_t bytes, std::uint32_t newUsage, std::int32_t newPool)
{
    ReleaseBuffer();
    IDirect3DDevice8* device = CanvasDX::DeviceForBuffer(newUsage, newPool);
    if (bytes <= 0 || !device)
        throw Exception{invalidParameters, vertexBufferSource, 109, GetLastError()};
    // One vertex as large as the buffer keeps count times size equal to the bytes, and lets
    // Restore pass vertexSize back as the byte count.
    vertexCount = 1;
    vertexSize = bytes;
    vertexFormat = 0;
    usage = newUsage;
    pool = newPool;
    locked = false;
    if (device->CreateVertexBuffer(static_cast<UINT>(bytes), usage, 0, static_cast<D3DPOOL>(pool), &buffer) < 0)
        throw Exception{creationFailed, vertexBufferSource, 128, GetLastError()};
}

// Counts offsets in 32-bit words, in the fixed order of the flexible vertex format, so the steps
// below cannot be rearranged. Position, normal, diffuse and one two-float coordinate set put the
// normal at 3, diffuse at 6 and the set at 7, which makes 9 words or 36 bytes.
bool VertexBufferDX::ComputeLayout(std::uint32_t format)
{
    layout = {};
    blendWeightCount = 0;
    vertexSize = 0;
    std::int32_t words = 0;
    switch (const std::uint32_t position = format & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        words = 3;
        break;
    case D3DFVF_XYZRHW:
        words = 4;
        layout.reciprocalW = true;
        break;
    case 0:
        return false;
    default: // XYZB1 to XYZB5
        words = 3;
        // The position codes rise by 2 per weight: XYZB3 is 10 and XYZB1 is 6, so (10 - 6) / 2 + 1
        // = 3 weights, at words 3, 4 and 5.
        blendWeightCount = static_cast<std::int32_t>((position - D3DFVF_XYZB1) / 2 + 1);
        for (std::int32_t i = 0; i < blendWeightCount; ++i)
            layout.blendWeights[i] = words++;
        break;
    }
    // The last weight then holds four packed bytes, still one word, so no offset changes.
    layout.lastBetaUByte4 = (format & D3DFVF_LASTBETA_UBYTE4) != 0;
    const auto place = [&](DWORD bit, std::int32_t& element, std::int32_t size) {
        if (format & bit) {
            element = words;
            words += size;
        }
    };
    place(D3DFVF_NORMAL, layout.normal, 3);
    place(D3DFVF_PSIZE, layout.pointSize, 1);
    place(D3DFVF_DIFFUSE, layout.diffuse, 1);
    place(D3DFVF_SPECULAR, layout.specular, 1);
    layout.texCoordSetCount = std::min(static_cast<std::int32_t>((format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT),
                                       VertexLayout::maxTexCoordSets);
    for (std::int32_t set = 0; set < layout.texCoordSetCount; ++set) {
        // Each set has two bits from bit 16 up, so set 1 reads bits 18 and 19; a value of 0 there
        // means 2 floats and 3 means 1.
        layout.texCoordFloats[set] = texCoordFloatsBySize[format >> (16 + 2 * set) & 3];
        layout.texCoords[set] = words;
        words += layout.texCoordFloats[set];
    }
    vertexSize = words * 4;
    return true;
}
