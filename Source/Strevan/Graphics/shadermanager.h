#pragma once
// The one path from drawing code to the device. Drawing code reserves vertices in the
// shared vertex buffers, writes them, selects a state, a texture and transforms, and
// queues primitives; the manager turns each request into 16-bit indices in the shared
// index buffer and merges consecutive draws that share everything into one record.
// Flush replays the records once per frame. The platform shader manager registers
// itself when it is built and clears the registration when it is destroyed.
#include "Port/d3d8/d3d8types.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Graphics/shadermanageritems.h"

#include <cstdint>

class IndexBufferDX;
class ITexture;
struct IDirect3DDevice8;

inline constexpr const char* shaderManagerSource = "Source/Strevan/Graphics/shadermanager";

class ShaderManager {
public:
    // Raised by every draw the manager issues; the scene director zeroes them.
    static inline std::int32_t drawCallCount = 0;
    static inline std::int32_t primitiveCount = 0;

    static constexpr std::int32_t transformCount = 3;

    MemObjPoolFixed<VertexBufferSet> sets; // in creation order
    MemObjPoolFixed<ShaderManagerItemB> records;
    // 0 is the view; 1 x 2 is the projection.
    Matrix4 currentTransforms[transformCount];
    Matrix4 savedTransforms[transformCount];
    VertexBufferSet* currentSet = nullptr;
    TextureSliceDX* currentTexture = nullptr;
    std::int32_t peakRequest = 0; // vertices asked for in a frame; statistics only
    std::int32_t frameRequest = 0;
    std::int32_t batchGeneration = 0;     // raised by every Flush
    std::int32_t transformGeneration = 0; // raised by every transform change
    ShaderManagerItemA* currentState = nullptr;
    MemObjPoolFixed<ShaderManagerItemA> states;
    float pixelOffset = 0.5f;
    IDirect3DDevice8* device = nullptr; // not owned
    IndexBufferDX* indexBuffer = nullptr; // the resource loader's

    ShaderManager() = default;
    virtual ~ShaderManager() = default;
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // What SetVertex takes off x and y, so that pixel centres meet texel centres.
    virtual float GetPixelOffset();
    // count buffers of perBuffer vertices each for the key.
    virtual void CreateVertexBuffers(std::int32_t key, std::uint32_t lockFlags, std::uint32_t vertexFormat,
                                     std::int32_t perBuffer, std::int32_t count) = 0;
    virtual void CreateIndexBuffer(std::int32_t count) = 0;
    // Every set, once a frame around the drawing.
    virtual void LockVertexBuffers() = 0;
    virtual void UnlockVertexBuffers() = 0;
    // count contiguous vertices of the key until the next Flush; they run on into the
    // next buffer only at a whole multiple of group. The first index, or -1.
    virtual std::int32_t RequestVertices(std::int32_t key, std::int32_t count, std::int32_t group) = 0;
    // Copies one vertex into its locked set.
    virtual void SetVertex(std::int32_t key, std::int32_t index, const void* vertex) = 0;
    virtual void SetFFState(std::int32_t id) = 0;
    virtual void SetTexture(ITexture* texture) = 0;
    virtual void SelectVertexBuffer(std::int32_t key, std::int32_t index) = 0;
    // multiply: the matrix times the one it replaces (affine product).
    virtual void SetTransform(std::int32_t index, const Matrix4& matrix, bool multiply);
    virtual const Matrix4& GetTransform(std::int32_t index);
    virtual void RestoreTransform(std::int32_t index);
    // Transform 2: scales the picture about its top-left corner and moves it by
    // (x, y) display pixels.
    virtual void SetScreenTransform(float x, float y, float scaleX, float scaleY);
    // The primitive type of the strips the game draws.
    static constexpr std::int32_t triangleStrip = D3DPT_TRIANGLESTRIP;
    // Queues count primitives of the type (1-6) from the key's vertex index.
    virtual void DrawPrimitive(std::int32_t type, std::int32_t firstVertex, std::int32_t count) = 0;
    // After a device reset.
    virtual void Restore() = 0;
    // Replays the records, releases every reservation and unbinds everything. The
    // vertex buffers must be unlocked.
    virtual void Flush() = 0;

    // A copy of the block under the id; raises when the id exists already.
    void CreateFFState(std::int32_t id, const ShaderManagerItemA& block);
    ShaderManagerItemA* FindState(std::int32_t id);
    // Reservations made under an older generation are gone.
    std::int32_t GetBatchGeneration() const { return batchGeneration; }

    // The registered shader manager; raises when none exists. Never creates one.
    static ShaderManager* Instance();

protected:
    // For the platform shader manager: itself in its constructor, null in its destructor.
    static void SetInstance(ShaderManager* manager);
};
