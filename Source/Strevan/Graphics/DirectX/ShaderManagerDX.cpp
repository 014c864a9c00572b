/*
 * Gathers draws into a queue of records over shared vertex buffers and one index buffer, and sends
 * them to the device in Flush. In a frame the vertex buffers are locked, RequestVertices hands out
 * a range, SetVertex fills it, and DrawPrimitive queues indices under the current buffer, texture,
 * state and transforms. UnlockVertexBuffers has to come before Flush, which raises on a locked
 * buffer it needs. Vertex numbers run on across the buffers of a key and become local to one
 * buffer only when indices are written or a draw is sent. Without an index buffer, DrawPrimitive
 * draws at once instead.
 */
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"

#include "Port/d3dx/d3dx8.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Graphics/DirectX/IndexBufferDX.h"
#include "Strevan/Graphics/DirectX/TextureSliceDX.h"
#include "Strevan/Graphics/DirectX/VertexBufferDX.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <memory>

namespace {

constexpr const char* shaderManagerDXSource = "Source/Strevan/Graphics/DirectX/ShaderManagerDX";
// Dynamic, written only: the shared buffers are filled anew every frame.
constexpr DWORD sharedBufferUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
// Indices are local to one vertex buffer and cut to 16 bits, so a buffer can have at most 65536
// addressable vertices.
constexpr std::int32_t indexSize16 = 2;

// What a draw of count primitives of the type reads, and what it is queued as.
struct PrimitiveShape {
    std::int32_t verticesUsed;
    std::int32_t outputType; // 0: nothing to queue
    std::int32_t indicesPerPrimitive;
};

// Strips and fans are queued as lists, because separate strips could not be joined into one draw
// call. A triangle strip of 4 reads 6 vertices and is queued as 12 list indices.
PrimitiveShape ShapeOf(std::int32_t type, std::int32_t count)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return {count, D3DPT_POINTLIST, 1};
    case D3DPT_LINELIST:
        return {2 * count, D3DPT_LINELIST, 2};
    case D3DPT_LINESTRIP:
        return {count + 1, D3DPT_LINELIST, 2};
    case D3DPT_TRIANGLELIST:
        return {3 * count, D3DPT_TRIANGLELIST, 3};
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return {count + 2, D3DPT_TRIANGLELIST, 3};
    default:
        // An unknown type gets output type 0, on which DrawPrimitive returns without queueing.
        return {0, 0, 0};
    }
}

// The indices of count primitives of the type from local vertex s, as lists.
void WriteIndices(std::uint16_t* out, std::int32_t type, std::int32_t s, std::int32_t count)
{
    // Captures the output pointer by reference, so successive calls write one behind the other.
    const auto put = [&out](std::int32_t a, std::int32_t b, std::int32_t c) {
        *out++ = static_cast<std::uint16_t>(a);
        *out++ = static_cast<std::uint16_t>(b);
        *out++ = static_cast<std::uint16_t>(c);
    };
    switch (type) {
    case D3DPT_LINESTRIP:
        // Inner vertices are written twice: two lines from vertex 5 give 5, 6, 6, 7.
        for (std::int32_t j = 0; j < count; ++j) {
            *out++ = static_cast<std::uint16_t>(s + j);
            *out++ = static_cast<std::uint16_t>(s + j + 1);
        }
        break;
    case D3DPT_TRIANGLESTRIP:
        // Every other triangle turns back, keeping the strip's winding.
        for (std::int32_t j = 0, e = s; j < count; ++j) {
            // From vertex 0 the triangles are (0, 1, 2), (3, 2, 1), (2, 3, 4), (5, 4, 3), with e
            // going 0, 3, 2, 5.
            if (j % 2 == 0) {
                put(e, e + 1, e + 2);
                e += 3;
            } else {
                put(e, e - 1, e - 2);
                e -= 1;
            }
        }
        break;
    case D3DPT_TRIANGLEFAN:
        // The first vertex is shared: two triangles from vertex 10 give (10, 11, 12) and (10, 12,
        // 13).
        for (std::int32_t j = 0; j < count; ++j)
            put(s, s + j + 1, s + j + 2);
        break;
    default: // lists
        // Only point, line and triangle lists get here, as DrawPrimitive has turned away unknown
        // types. Their vertices are already in list order and are just counted up.
        for (std::int32_t i = 0, n = count * ShapeOf(type, count).indicesPerPrimitive; i < n; ++i)
            *out++ = static_cast<std::uint16_t>(s + i);
        break;
    }
}

// Copies the bytes without transposing, so Matrix4 has to keep its elements in Direct3D's order;
// the assertion checks the size only.
D3DXMATRIX ToD3D(const Matrix4& matrix)
{
    static_assert(sizeof(Matrix4) == sizeof(D3DMATRIX));
    D3DXMATRIX result;
    std::memcpy(&result, &matrix, sizeof result);
    return result;
}

} // namespace

ShaderManagerDX* ShaderManagerDX::Create() { return Singleton<ShaderManagerDX>::Instance(); }

ShaderManagerDX::ShaderManagerDX() { SetInstance(this); }

ShaderManagerDX::~ShaderManagerDX() { SetInstance(nullptr); }

// Makes count buffers whose vertex numbers follow on from each other: with 1000 per buffer, three
// of them start at 0, 1000 and 2000. The numbering restarts at 0 with each call, so the buffers of
// one key belong in a single call.
void ShaderManagerDX::CreateVertexBuffers(std::int32_t key, std::uint32_t lockFlags, std::uint32_t vertexFormat,
                                          std::int32_t perBuffer, std::int32_t count)
{
    std::int32_t firstIndex = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        VertexBufferSet* set = sets.AddZeroed();
        *set = {key, vertexFormat, lockFlags, nullptr, 0, perBuffer, firstIndex, nullptr};
        NarrowString name;
        name.Format("VertexBuffer 0x%" PRIXPTR, reinterpret_cast<std::uintptr_t>(set));
        auto buffer = std::make_unique<VertexBufferDX>(name.data);
        buffer->Create(perBuffer, vertexFormat, sharedBufferUsage, D3DPOOL_DEFAULT);
        // Once known to the loader, the buffer is let go and made again around a device reset. The
        // unique_ptr frees it if Create or this call raises; afterwards the set keeps a plain
        // pointer.
        ResourceLoader::Instance()->AddResource(buffer.get());
        set->buffer = buffer.release();
        firstIndex += perBuffer;
    }
}

void ShaderManagerDX::CreateIndexBuffer(std::int32_t count)
{
    NarrowString name;
    name.Format("IndexBuffer 0x%" PRIXPTR, reinterpret_cast<std::uintptr_t>(&indexBuffer));
    auto buffer = std::make_unique<IndexBufferDX>(name.data);
    buffer->Create(count, indexSize16, sharedBufferUsage, D3DPOOL_DEFAULT);
    ResourceLoader::Instance()->AddResource(buffer.get());
    // From here on DrawPrimitive queues its draws instead of sending them at once.
    indexBuffer = buffer.release();
}

void ShaderManagerDX::LockVertexBuffers()
{
    for (std::int32_t i = 0; i < sets.count; ++i) {
        VertexBufferSet& set = sets[i];
        // lockedData doubles as the locked flag, so lock and unlock calls have to alternate
        // strictly.
        if (set.lockedData)
            RaiseError("ShaderManager::LockVertexBuffers > vertex buffer is already locked", shaderManagerDXSource,
                       220);
        set.lockedData = set.buffer->Lock(set.lockFlags);
    }
}

void ShaderManagerDX::UnlockVertexBuffers()
{
    for (std::int32_t i = 0; i < sets.count; ++i) {
        VertexBufferSet& set = sets[i];
        if (!set.lockedData)
            RaiseError("ShaderManager::UnlockVertexBuffers > vertex buffer is not locked", shaderManagerDXSource, 235);
        set.buffer->Unlock();
        set.lockedData = nullptr;
    }
}

std::int32_t ShaderManagerDX::RequestVertices(std::int32_t key, std::int32_t count, std::int32_t group)
{
    group = std::max(group, 1);
    // Counted before the space check, so the peak shows what was asked for, including requests
    // that were refused.
    frameRequest += count;
    peakRequest = std::max(peakRequest, frameRequest);
    std::int32_t free = 0;
    for (std::int32_t i = 0; i < sets.count; ++i)
        if (sets[i].key == key)
            free += sets[i].capacity - sets[i].used;
    // Adds up the room in the buffers of the key, which is a quick refusal only; the loop below
    // still has to find a usable stretch.
    if (free < count) {
        DebugPrint("ShaderManager::RequestVertices > could not fulfill the request\n");
        return -1;
    }
    std::int32_t result = -1;
    for (std::int32_t i = 0; i < sets.count; ++i) {
        VertexBufferSet& set = sets[i];
        if (set.key != key)
            continue;
        const std::int32_t left = set.capacity - set.used;
        // The rest fits here. If earlier buffers gave a part, result already holds the start of
        // that part and stays.
        if (left >= count) {
            if (result == -1)
                result = set.firstIndex + set.used;
            set.used += count;
            return result;
        }
        // The rest of this buffer, then on at the start of the next one: only in whole
        // groups, so that no group is split between buffers.
        if (i + 1 < sets.count && sets[i + 1].used == 0 && left % group == 0) {
            // With buffers of 1000 and 990 used, 30 vertices in groups of 2 start at 990, 10 here
            // and 20 in the next. In groups of 3 the 10 left do not divide, so all 30 start at
            // 1000.
            if (result == -1)
                result = set.firstIndex + set.used;
            count -= left;
            set.used = set.capacity;
        }
    }
    // Reached when the free room is scattered: two part-filled buffers with 10 left each cannot
    // take 15, although 20 are free. SetVertex and DrawPrimitive ignore the negative number
    // returned.
    DebugPrint("ShaderManager::RequestVertices > Unknown error.\n");
    return -1;
}

// Relies on the sets of a key standing in ascending order: the first one that ends above the index
// holds it. With 1000 per buffer, index 1000 skips the first set and finds the second. The result
// is not null, as a failed search raises.
VertexBufferSet* ShaderManagerDX::GetVertexBuffer(std::int32_t key, std::int32_t index)
{
    for (std::int32_t i = 0; i < sets.count; ++i)
        if (sets[i].key == key && sets[i].firstIndex + sets[i].capacity > index)
            return &sets[i];
    RaiseError("ShaderManager::GetVertexBuffer > vertex buffer not found", shaderManagerDXSource, 511);
}

void ShaderManagerDX::SetVertex(std::int32_t key, std::int32_t index, const void* vertex)
{
    if (index < 0) {
        DebugPrint("SetVertex > index not valid\n");
        return;
    }
    const VertexBufferSet* set = GetVertexBuffer(key, index);
    if (!set->lockedData)
        RaiseError("ShaderManager::SetVertex > vertex buffer is not locked", shaderManagerDXSource, 322);
    const std::int32_t size = set->buffer->vertexSize;
    // The vertex number runs across buffers, so the set's first number is taken off before scaling
    // to bytes.
    std::uint8_t* target = set->lockedData + static_cast<std::ptrdiff_t>(index - set->firstIndex) * size;
    std::memcpy(target, vertex, static_cast<std::size_t>(size));
    // The vertex format has to begin with x and y as floats. The pixel shift is applied to the
    // copy in the buffer; the caller's vertex stays as it was.
    float position[2];
    std::memcpy(position, target, sizeof position);
    position[0] -= pixelOffset;
    position[1] -= pixelOffset;
    std::memcpy(target, position, sizeof position);
}

void ShaderManagerDX::SetFFState(std::int32_t id)
{
    if (!device)
        return;
    // An unknown id keeps the state chosen before.
    if (ShaderManagerItemA* state = FindState(id))
        currentState = state;
}

void ShaderManagerDX::SetTexture(ITexture* texture)
{
    // Null, or a texture of another kind, leaves no texture for the draws that follow.
    if (device)
        currentTexture = dynamic_cast<TextureSliceDX*>(texture);
}

void ShaderManagerDX::SelectVertexBuffer(std::int32_t key, std::int32_t index)
{
    currentSet = GetVertexBuffer(key, index);
}

void ShaderManagerDX::DrawPrimitive(std::int32_t type, std::int32_t firstVertex, std::int32_t count)
{
    // Flush clears the selection, so SelectVertexBuffer has to be called again before drawing;
    // until then draws are dropped.
    if (!currentSet)
        return;
    const PrimitiveShape shape = ShapeOf(type, count);
    // A start behind the current buffer moves the selection on to the buffer of the same key that
    // holds it.
    if (firstVertex >= currentSet->firstIndex + currentSet->capacity)
        currentSet = GetVertexBuffer(currentSet->key, firstVertex);
    if (!device || firstVertex < 0 || count <= 0 || shape.outputType == 0)
        return;
    // Works because the buffers of a key have equal capacity and start at multiples of it: 2300
    // with 1000 per buffer is local vertex 300.
    const std::int32_t localStart = firstVertex % currentSet->capacity;

    if (!indexBuffer) {
        const D3DXMATRIX view = ToD3D(currentTransforms[0]);
        const D3DXMATRIX projection = ToD3D(currentTransforms[1]);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(type), static_cast<UINT>(localStart),
                              static_cast<UINT>(count));
        ++drawCallCount;
        primitiveCount += count;
        return;
    }

    const std::int32_t indexCount = count * shape.indicesPerPrimitive;
    // A draw that does not fit is dropped whole: with room for 6000 and 5998 queued, a triangle
    // would need 6001. The records stay untouched.
    if (QueuedIndexCount() + indexCount > indexBuffer->indexCount) {
        DebugPrint("ShaderManager::DrawPrimitive > the index buffer is full\n");
        return;
    }
    // Happens on the first queued draw after a Flush. Discard hands out fresh memory, so the
    // device can go on reading the indices of the previous batch.
    if (!indexBuffer->locked)
        indexBuffer->Lock(D3DLOCK_DISCARD);
    const ShaderManagerItemB& record = RecordFor(shape.outputType, firstVertex, shape.verticesUsed, count, indexCount);
    auto* indices = reinterpret_cast<std::uint16_t*>(indexBuffer->data);
    // RecordFor has already counted the new indices, so they go at the record's end less
    // indexCount. A record from 12 that grew from 6 to 12 indices is written at 18.
    WriteIndices(indices + record.firstIndex + record.indexCount - indexCount, type, localStart, count);
}

ShaderManagerItemB& ShaderManagerDX::RecordFor(std::int32_t outputType, std::int32_t firstVertex,
                                               std::int32_t verticesUsed, std::int32_t count, std::int32_t indexCount)
{
    const std::int32_t stateId = currentState ? currentState->id : 0;
    if (records.count > 0) {
        ShaderManagerItemB& last = records[records.count - 1];
        // Only the last record is a candidate, which keeps the drawing order. The generation
        // number stands in for comparing the matrices themselves.
        if (last.transformGeneration == transformGeneration && last.primitiveType == outputType &&
            last.set == currentSet && last.texture == currentTexture && last.stateId == stateId) {
            last.primitiveCount += count;
            last.indexCount += indexCount;
            // Widens the range at both ends as needed. From lowest 100 and range 50, a draw at 80
            // gives lowest 80 and range 70; a draw of 30 vertices at 140 instead gives range 70
            // from 100.
            if (firstVertex < last.lowestVertex) {
                last.vertexRange += last.lowestVertex - firstVertex;
                last.lowestVertex = firstVertex;
            }
            if (last.lowestVertex + last.vertexRange < firstVertex + verticesUsed)
                last.vertexRange = firstVertex + verticesUsed - last.lowestVertex;
            return last;
        }
    }
    // Has to be read before AddZeroed, after which the last record is the new, empty one and the
    // count would come out as 0.
    const std::int32_t firstIndex = QueuedIndexCount();
    ShaderManagerItemB& record = *records.AddZeroed();
    record.set = currentSet;
    record.texture = currentTexture;
    record.stateId = stateId;
    record.primitiveType = outputType;
    record.primitiveCount = count;
    record.transformGeneration = transformGeneration;
    // Copied, since the current transforms may change before Flush draws the record.
    std::copy(std::begin(currentTransforms), std::end(currentTransforms), record.transforms);
    record.lowestVertex = firstVertex;
    record.vertexRange = verticesUsed;
    record.firstIndex = firstIndex;
    record.indexCount = indexCount;
    return record;
}

std::int32_t ShaderManagerDX::QueuedIndexCount()
{
    if (records.count == 0)
        return 0;
    // Records lie end to end in the index buffer, so the end of the last one is the total.
    const ShaderManagerItemB& last = records[records.count - 1];
    return last.firstIndex + last.indexCount;
}

void ShaderManagerDX::Flush()
{
    if (!device)
        return;
    // Emptied so that the first record binds its buffer and sends its full state instead of being
    // compared with what the queueing calls selected.
    currentSet = nullptr;
    currentTexture = nullptr;
    currentState = nullptr;
    if (indexBuffer) {
        // The device cannot draw from a locked buffer. If nothing was queued, this does nothing.
        indexBuffer->Unlock();
        device->SetIndices(indexBuffer->buffer, 0);
        for (std::int32_t i = 0; i < records.count; ++i) {
            const ShaderManagerItemB& record = records[i];
            if (record.texture != currentTexture) {
                currentTexture = record.texture;
                device->SetTexture(0, currentTexture ? currentTexture->GetD3DTexture() : nullptr);
            }
            SetVertexBuffer(record);
            ApplyState(record.stateId);
            const D3DXMATRIX view = ToD3D(record.transforms[0]);
            const D3DXMATRIX projection1 = ToD3D(record.transforms[1]);
            const D3DXMATRIX projection2 = ToD3D(record.transforms[2]);
            D3DXMATRIX projection;
            // Direct3D multiplies row vectors, so the second transform takes effect before the
            // third.
            D3DXMatrixMultiply(&projection, &projection1, &projection2);
            device->SetTransform(D3DTS_VIEW, &view);
            device->SetTransform(D3DTS_PROJECTION, &projection);
            // The lowest vertex is made local, matching the indices: 2300 in a buffer that starts
            // at 2000 is passed as 300.
            device->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(record.primitiveType),
                                         static_cast<UINT>(record.lowestVertex - currentSet->firstIndex),
                                         static_cast<UINT>(record.vertexRange), static_cast<UINT>(record.firstIndex),
                                         static_cast<UINT>(record.primitiveCount));
            ++drawCallCount;
            primitiveCount += record.primitiveCount;
        }
        records.Clear();
    }
    transformGeneration = 0;
    frameRequest = 0;
    // The whole capacity is free again, so numbers from RequestVertices hold only until the next
    // Flush.
    for (std::int32_t i = 0; i < sets.count; ++i)
        sets[i].used = 0;
    ++batchGeneration;
    UnbindAll();
}

void ShaderManagerDX::SetVertexBuffer(const ShaderManagerItemB& record)
{
    // Looked up by the lowest vertex, whose buffer becomes currentSet; Flush then reads its
    // firstIndex.
    VertexBufferSet* set = GetVertexBuffer(record.set->key, record.lowestVertex);
    if (set == currentSet)
        return;
    if (set->lockedData)
        RaiseError("ShaderManager::SetVertexBuffer > vertex buffer is locked", shaderManagerDXSource, 759);
    device->SetStreamSource(0, nullptr, 0);
    device->SetStreamSource(0, set->buffer->buffer, static_cast<UINT>(set->buffer->vertexSize));
    device->SetVertexShader(set->vertexFormat);
    currentSet = set;
}

void ShaderManagerDX::ApplyState(std::int32_t id)
{
    ShaderManagerItemA* state = FindState(id);
    // An id without a state leaves the device as the previous record set it.
    if (!state || state == currentState)
        return;
    SendState(*state, currentState);
    currentState = state;
}

// Sends only values that differ from the previous state; null for it sends everything the state
// sets. The array position is the Direct3D state number. A value marked leave is not sent, so
// whatever an earlier state set remains in force.
void ShaderManagerDX::SendState(const ShaderManagerItemA& state, const ShaderManagerItemA* previous)
{
    for (std::int32_t i = 0; i < ShaderManagerItemA::stateCount; ++i) {
        const std::int32_t value = state.renderStates[i];
        if (value != ShaderManagerItemA::leave && (!previous || previous->renderStates[i] != value))
            device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(i), static_cast<DWORD>(value));
    }
    for (std::int32_t i = 0; i < ShaderManagerItemA::stateCount; ++i) {
        const std::int32_t value = state.stageStates[i];
        if (value != ShaderManagerItemA::leave && (!previous || previous->stageStates[i] != value))
            device->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(i), static_cast<DWORD>(value));
    }
    // Only stage 0 is used, so the later stages are switched off.
    for (DWORD stage = 1; stage < D3DTEXTURE_STAGES; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
}

void ShaderManagerDX::UnbindAll()
{
    currentTexture = nullptr;
    // The device holds a reference to what is bound, so unbinding lets textures and vertex buffers
    // really go when they are released.
    for (DWORD stage = 0; stage < D3DTEXTURE_STAGES; ++stage)
        device->SetTexture(stage, nullptr);
    currentSet = nullptr;
    device->SetStreamSource(0, nullptr, 0);
}

void ShaderManagerDX::Restore()
{
    DebugPrint("ShaderManager::Restore()\n");
    if (!device)
        return;
    UnbindAll();
    // A reset returns the device to its default states. There is nothing valid to compare with, so
    // null makes SendState send the current state in full.
    if (currentState)
        SendState(*currentState, nullptr);
}
