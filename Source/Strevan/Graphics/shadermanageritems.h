#pragma once
// The records of the shader manager: fixed-function states, shared vertex-buffer sets
// and queued draws.
#include "Strevan/Common/matrix4.h"

#include <climits>
#include <cstdint>

class TextureSliceDX;
class VertexBufferDX;

// A fixed-function state block, laid out as the game's preset tables are (514 words).
struct ShaderManagerItemA {
    static constexpr std::int32_t stateCount = 256;
    // A value that leaves its state as the device has it.
    static constexpr std::int32_t leave = INT_MAX;

    std::int32_t id;
    std::int32_t renderStates[stateCount]; // by render-state number
    std::int32_t stageStates[stateCount];  // stage 0, by texture-stage-state number
    std::uint32_t vertexFormat;            // kept with the state, never applied
};
static_assert(sizeof(ShaderManagerItemA) == 514 * 4);

// One shared vertex buffer of a key. Vertex indices of a key run on across its sets.
struct VertexBufferSet {
    std::int32_t key;
    std::uint32_t vertexFormat;
    std::uint32_t lockFlags;
    std::uint8_t* lockedData; // null while unlocked
    std::int32_t used;        // vertices reserved since the last flush
    std::int32_t capacity;
    std::int32_t firstIndex; // the key's vertex index of this buffer's first vertex
    VertexBufferDX* buffer;  // the resource loader's
};

// A queued draw: consecutive draws of the same set, texture, state and transforms
// extend one record.
struct ShaderManagerItemB {
    VertexBufferSet* set;
    TextureSliceDX* texture;
    std::int32_t stateId;
    std::int32_t primitiveType; // 1 point list, 2 line list, 4 triangle list
    std::int32_t primitiveCount;
    std::int32_t transformGeneration;
    Matrix4 transforms[3];
    std::int32_t lowestVertex; // a vertex index of the key
    std::int32_t vertexRange;
    std::int32_t firstIndex; // in the shared index buffer
    std::int32_t indexCount;
};
