#pragma once
// A registered shader manager without a device that keeps what drawing code hands it:
// reservations, the vertices as written (no pixel offset taken off), every queued draw
// with the state, texture, buffer, view and projection selected for it, and the
// transforms restored. Flush
// releases the reservations, forgets the draws and raises the batch generation, as the
// real one does.
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/shadermanager.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

class RecordingShaderManager : public ShaderManager {
public:
    struct Draw {
        std::int32_t state;
        ITexture* texture;
        std::int32_t key; // of the selected buffer
        std::int32_t primitiveType;
        std::int32_t firstVertex;
        std::int32_t primitiveCount;
        Matrix4 view;       // transform 0
        Matrix4 projection; // transform 1
        Matrix4 screen;     // transform 2
    };
    struct Request {
        std::int32_t key, count, group, result;
    };

    static constexpr std::int32_t vertexSize = 24; // format 0x142, the game's only one

    std::vector<Draw> draws;       // since the last Flush
    std::vector<Request> requests; // since the last Flush
    std::vector<std::int32_t> restoredTransforms; // indices, in order, since the last Flush
    std::int32_t flushCount = 0;

    RecordingShaderManager() { SetInstance(this); }
    ~RecordingShaderManager() override { SetInstance(nullptr); }

    // Room for count x perBuffer vertices under the key; the buffers are one range here.
    void CreateVertexBuffers(std::int32_t key, std::uint32_t, std::uint32_t, std::int32_t perBuffer,
                             std::int32_t count) override
    {
        Buffer& buffer = buffers[key];
        buffer.capacity += perBuffer * count;
        buffer.bytes.resize(static_cast<std::size_t>(buffer.capacity) * vertexSize);
    }
    void CreateIndexBuffer(std::int32_t) override {}
    void LockVertexBuffers() override { locked = true; }
    void UnlockVertexBuffers() override { locked = false; }

    std::int32_t RequestVertices(std::int32_t key, std::int32_t count, std::int32_t group) override
    {
        auto found = buffers.find(key);
        std::int32_t result = -1;
        if (found != buffers.end() && found->second.used + count <= found->second.capacity) {
            result = found->second.used;
            found->second.used += count;
        }
        requests.push_back({key, count, group, result});
        return result;
    }

    // Out-of-range writes are counted, not made. Writes outside a lock are counted too
    // (and made): the real manager raises for them.
    void SetVertex(std::int32_t key, std::int32_t index, const void* vertex) override
    {
        if (!locked)
            ++unlockedWrites;
        auto found = buffers.find(key);
        if (found == buffers.end() || index < 0 || index >= found->second.capacity) {
            ++badWrites;
            return;
        }
        std::memcpy(found->second.bytes.data() + static_cast<std::size_t>(index) * vertexSize, vertex, vertexSize);
    }

    void SetFFState(std::int32_t id) override { state = id; }
    void SetTexture(ITexture* newTexture) override { texture = newTexture; }
    void SelectVertexBuffer(std::int32_t key, std::int32_t) override { selectedKey = key; }
    void DrawPrimitive(std::int32_t type, std::int32_t firstVertex, std::int32_t count) override
    {
        draws.push_back({state, texture, selectedKey, type, firstVertex, count, GetTransform(0), GetTransform(1), GetTransform(2)});
    }
    void RestoreTransform(std::int32_t index) override
    {
        restoredTransforms.push_back(index);
        ShaderManager::RestoreTransform(index);
    }
    void Restore() override {}
    void Flush() override
    {
        for (auto& [key, buffer] : buffers)
            buffer.used = 0;
        draws.clear();
        requests.clear();
        restoredTransforms.clear();
        state = 0;
        texture = nullptr;
        selectedKey = -1;
        ++batchGeneration;
        ++flushCount;
    }

    // The vertex last written at the index, as the caller's vertex type.
    template <class Vertex> Vertex VertexAt(std::int32_t key, std::int32_t index) const
    {
        static_assert(sizeof(Vertex) == vertexSize);
        Vertex vertex;
        std::memcpy(&vertex, buffers.at(key).bytes.data() + static_cast<std::size_t>(index) * vertexSize, vertexSize);
        return vertex;
    }
    std::int32_t Used(std::int32_t key) const { return buffers.at(key).used; }

    std::int32_t badWrites = 0;
    std::int32_t unlockedWrites = 0; // meaningful for tests that lock

private:
    struct Buffer {
        std::int32_t capacity = 0;
        std::int32_t used = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::map<std::int32_t, Buffer> buffers;
    std::int32_t state = 0;
    ITexture* texture = nullptr;
    std::int32_t selectedKey = -1;
    bool locked = false;
};
