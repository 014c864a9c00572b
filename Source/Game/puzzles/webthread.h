#pragma once
// One strand of the spider cave's web between two anchors: a ribbon whose width ripples
// along it, spun in from its first end with a sideways wave that dies out in 0.2 s. It
// is hit near its centre line, stopped when cut and set up again when spun anew.
#include "Engine/ieffect.h"
#include "Engine/path.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ShaderManager;
class TextureGrid;

class WebThread : public IEffect {
public:
    static constexpr std::int32_t pathPoints = 31;
    static constexpr std::int32_t segments = 42;
    static constexpr float hitReach = 8;

    std::int32_t anchorA = -1;
    std::int32_t anchorB = -1;
    Vector2 first;
    Vector2 second;
    Path shape; // rebuilt every frame while live
    std::uint32_t startColour = 0;
    std::uint32_t endColour = 0;
    std::int32_t state = -1; // -1 stopped, 0 live
    float stateTimer = 0;
    float totalTime = 0;
    float waveSpeed = 0; // radians a second
    ShaderManager* shader = nullptr;
    TextureGrid* texture = nullptr; // null: drawn in the vertex colours only
    std::int32_t batchGeneration = -1;
    std::int32_t firstVertex = -1;
    std::int32_t segmentsBuilt = 0;
    std::int32_t segmentCount = 0;

    // Spins the thread in anew between its end points.
    void Setup(std::uint32_t start, std::uint32_t end);
    void SetEndpoints(const Vector2& a, const Vector2& b);
    // Whether the point lies within reach of a segment of the thread's shape.
    bool HitTest(float x, float y) const;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void BuildShape();
    // The ribbon's columns, written into the reserved vertices.
    void WriteRibbon();
};
