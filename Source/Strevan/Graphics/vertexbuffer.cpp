/*
 * Writes elements of the current vertex by copying 32-bit words to the offset the layout gives;
 * nothing is written while currentVertex is null.
 */
#include "Strevan/Graphics/vertexbuffer.h"

#include <cstring>

template <class... Words>
void VertexBuffer::WriteWords(std::int32_t word, Words... words)
{
    if (!currentVertex)
        return;
    // A normal at word 3 starts at byte 12, and its three floats fill bytes 12 to 23.
    std::uint8_t* target = currentVertex + word * 4;
    ((std::memcpy(target, &words, 4), target += 4), ...);
}

void VertexBuffer::SetPosition(float x, float y, float z) { WriteWords(0, x, y, z); }

void VertexBuffer::SetNormal(float x, float y, float z) { WriteWords(layout.normal, x, y, z); }

void VertexBuffer::SetDiffuse(std::uint32_t colour) { WriteWords(layout.diffuse, colour); }

void VertexBuffer::SetSpecular(std::uint32_t colour) { WriteWords(layout.specular, colour); }

// The set number is not checked, so it must be 0 to 7.
void VertexBuffer::SetTexCoord2(std::int32_t set, float u, float v) { WriteWords(layout.texCoords[set], u, v); }

void VertexBuffer::SetTexCoord1(std::int32_t set, float u) { WriteWords(layout.texCoords[set], u); }
