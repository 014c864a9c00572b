#pragma once
// The vertex sprites and text boxes write into the shared vertex buffers: position,
// diffuse colour and one texture coordinate pair.
#include <cstdint>

struct SpriteVertex {
    float x = 0, y = 0, z = 0;
    std::uint32_t colour = 0; // ARGB
    float u = 0, v = 0;
};
static_assert(sizeof(SpriteVertex) == 24);

// XYZ | DIFFUSE | TEX1.
inline constexpr std::uint32_t spriteVertexFormat = 0x142;
// The key of the shared vertex buffers that start-up creates.
inline constexpr std::int32_t sharedVertexKey = 1;
// The shared vertex space: start-up makes this many buffers of this many vertices; a run
// of vertices requested in groups never splits a group between two buffers.
inline constexpr std::int32_t sharedVerticesPerBuffer = 16384;
inline constexpr std::int32_t sharedVertexBuffers = 4;
