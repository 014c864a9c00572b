#pragma once
// The shader manager over a Direct3D 8 device: shared vertex buffers with their
// reservations, the shared 16-bit index buffer, draw records and the fixed-function
// states sent to the device only where they change.
#include "Port/d3d8/d3d8.h"
#include "Strevan/Common/singleton.h"
#include "Strevan/Graphics/shadermanager.h"

class ShaderManagerDX : public Singleton<ShaderManagerDX>, public ShaderManager {
public:
    // The process's shader manager, made on the first call.
    static ShaderManagerDX* Create();

    ShaderManagerDX();
    ~ShaderManagerDX() override;

    // Not owned; without a device the drawing calls do nothing.
    void SetDevice(IDirect3DDevice8* newDevice) { device = newDevice; }

    void CreateVertexBuffers(std::int32_t key, std::uint32_t lockFlags, std::uint32_t vertexFormat,
                             std::int32_t perBuffer, std::int32_t count) override;
    void CreateIndexBuffer(std::int32_t count) override;
    void LockVertexBuffers() override;
    void UnlockVertexBuffers() override;
    std::int32_t RequestVertices(std::int32_t key, std::int32_t count, std::int32_t group) override;
    void SetVertex(std::int32_t key, std::int32_t index, const void* vertex) override;
    void SetFFState(std::int32_t id) override;
    void SetTexture(ITexture* texture) override;
    void SelectVertexBuffer(std::int32_t key, std::int32_t index) override;
    void DrawPrimitive(std::int32_t type, std::int32_t firstVertex, std::int32_t count) override;
    void Restore() override;
    void Flush() override;

    // The first set of the key that holds the vertex index; raises when none does.
    VertexBufferSet* GetVertexBuffer(std::int32_t key, std::int32_t index);

private:
    // Binds the set that holds the record's lowest vertex, unless it is bound.
    void SetVertexBuffer(const ShaderManagerItemB& record);
    // Sends the state by id unless it is the current one.
    void ApplyState(std::int32_t id);
    // The state's values that are not left alone and differ from previous (all of them
    // without one); then stages 1-7 off.
    void SendState(const ShaderManagerItemA& state, const ShaderManagerItemA* previous);
    // No texture on any stage, no stream.
    void UnbindAll();
    // A record extended by, or made for, a draw of the current set, texture, state and
    // transforms. The indices of the draw go at the record's end.
    ShaderManagerItemB& RecordFor(std::int32_t outputType, std::int32_t firstVertex, std::int32_t verticesUsed,
                                  std::int32_t count, std::int32_t indexCount);
    // Indices queued since the last flush.
    std::int32_t QueuedIndexCount();
};
