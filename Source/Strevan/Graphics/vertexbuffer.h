#pragma once
// A vertex buffer resource: its vertices, where each element of a vertex lies, and
// setters that write the elements of the current vertex while it is locked.
#include "Strevan/Resources/iresource.h"

#include <cstdint>

// Element positions in 32-bit words from the start of a vertex.
struct VertexLayout {
    static constexpr std::int32_t maxBlendWeights = 5;
    static constexpr std::int32_t maxTexCoordSets = 8;

    bool reciprocalW;    // the position carries 1/w
    bool lastBetaUByte4; // the last blend weight is four bytes
    std::int32_t blendWeights[maxBlendWeights];
    std::int32_t normal;
    std::int32_t pointSize;
    std::int32_t diffuse;
    std::int32_t specular;
    std::int32_t texCoords[maxTexCoordSets];
    std::int32_t texCoordSetCount;
    std::int32_t texCoordFloats[maxTexCoordSets];
};

class VertexBuffer : public IResource {
public:
    std::int32_t vertexCount = 0; // 1 for a raw buffer
    std::int32_t vertexSize = 0;  // bytes; a raw buffer's whole size
    std::int32_t currentIndex = 0;
    std::uint8_t* currentVertex = nullptr; // what the setters write; null while unlocked
    VertexLayout layout{};

    using IResource::IResource;

    // The whole buffer; null when it is locked already.
    virtual std::uint8_t* Lock(std::uint32_t flags) = 0;
    virtual void Unlock() = 0;
    virtual void Create(std::int32_t count, std::uint32_t vertexFormat, std::uint32_t usage, std::int32_t pool) = 0;
    virtual void CreateRaw(std::int32_t bytes, std::uint32_t usage, std::int32_t pool) = 0;

    // Elements of the current vertex; nothing while unlocked.
    virtual void SetPosition(float x, float y, float z);
    virtual void SetNormal(float x, float y, float z);
    virtual void SetDiffuse(std::uint32_t colour);
    virtual void SetSpecular(std::uint32_t colour);
    virtual void SetTexCoord2(std::int32_t set, float u, float v);
    virtual void SetTexCoord1(std::int32_t set, float u);

private:
    // Copies words into the current vertex from the given word on.
    template <class... Words>
    void WriteWords(std::int32_t word, Words... words);
};
