#pragma once
// Shafts of light between two edges (a window and the floor, say), made of thin rays
// whose brightness drifts independently and is smoothed with the neighbours', so the
// light seems to shimmer through dust.
#include "Engine/ieffect.h"
#include "Engine/renderpresets.h"
#include "Game/effects/striprows.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class IResource;
class ShaderManager;
class TextureGrid;

struct LightRay {
    float speed; // radians per second
    float phaseOffset;
    float phase;
    float value;
    float brightness;
};

class LightBeam : public IEffect {
public:
    static constexpr std::uint32_t defaultColour = 0x82CCD5;

    ShaderManager* shader = nullptr;
    TextureGrid* texture = nullptr;
    std::int32_t blend = additiveTinted;
    float alpha = 1;
    float minIntensity = 0;
    float maxIntensity = 1;
    Vector3 edge1Start, edge1Direction;
    Vector3 edge2Start, edge2Direction;
    std::int32_t rayCount = 0;
    std::int32_t rowCount = 0;
    std::uint32_t corners[4] = {defaultColour, defaultColour, defaultColour, defaultColour}; // RGB
    std::int32_t state = -1;
    float clock = 0;
    StripRows strips;
    MemObjPoolFixed<LightRay> rays; // ray count + 1

    // Nothing without the "lightbeam" texture.
    void Setup(std::int32_t newRays, std::int32_t newRows, const Vector3& edge1From, const Vector3& edge1To,
               const Vector3& edge2From, const Vector3& edge2To);
    void SetEdges(const Vector3& edge1From, const Vector3& edge1To, const Vector3& edge2From, const Vector3& edge2To);
    void SetColour(std::uint32_t colour);
    // Corners: edge 1 start, edge 1 end, edge 2 start, edge 2 end.
    void SetCornerColour(std::int32_t corner, std::uint32_t colour);
    void SetIntensityRange(float minimum, float maximum);
    void SetAlpha(float value) { alpha = value; }
    float GetAlpha() const { return alpha; }
    void SetBlend(std::int32_t preset) { blend = preset; }
    void SetTexture(IResource* resource);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SmoothRays();
    void WriteVertices();
};
