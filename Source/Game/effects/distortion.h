#pragma once
// A picture drawn through a grid of moving points, so that it ripples like water, pours
// like a waterfall or sways like a hanging curtain, and may shimmer in its alpha. The grid
// is written as triangle strips straight into the shared vertex space, with an optional
// tinted second pass over it; with the low-detail option a plain sprite stands in.
#include "Engine/ieffect.h"
#include "Engine/renderpresets.h"
#include "Engine/sprite.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ITexture;
class ShaderManager;
class TextureGrid;
class XmlNode;

struct DistortionItem {
    float dx, dy; // displacement, pixels
    float amplitude;
    float alpha;
    float phaseA, phaseB;
    float rateA, rateB; // radians per second
    float phaseC, phaseD;
    float age;
};

// A range of the shared vertex space kept until the shader manager's next flush.
struct VertexReservation {
    std::int32_t generation = -1;
    std::int32_t first = -1; // -1: none
};

class Distortion : public IEffect {
public:
    enum Type { typeStill, typeWater, typeWaterfall, typeCurtain, typeCurtainHorizontal };
    static constexpr std::int32_t defaultBlend = alphaBlend;
    static constexpr std::int32_t dodgeBlend = additiveBlend;

    ShaderManager* shader = nullptr; // not owned
    TextureGrid* texture = nullptr;  // not owned
    Sprite sprite;                   // the low-detail stand-in
    FRect source;                    // texture pixels
    MemObjPoolFixed<DistortionItem> points; // (columns + 1) x (rows + 1), row by row
    std::int32_t type = typeStill;
    std::int32_t blend = defaultBlend;
    std::int32_t state = -1; // -1 idle, 0 running
    float time = 0;
    float fade = 1;
    float zoom = 1;
    Vector3 position; // top left of the drawn grid
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    float cellWidth = 0; // source pixels per cell
    float cellHeight = 0;
    float targetScaleX = 1;
    float targetScaleY = 1;
    float amplitude = 0; // pixels
    float displacementScaleX = 1;
    float displacementScaleY = 1;
    float shimmer = 0;
    float shimmerSpeed = 1;
    float waveSpeeds[4] = {}; // rate A from the first two, rate B from the last two
    VertexReservation main;
    VertexReservation overlay;
    std::int32_t overlayBlend = passOff; // no second pass
    std::uint32_t overlayColour = 0xFF000000;
    float overlayAlpha = 0;

    Distortion() = default;

    // A null texture (or one that is no texture grid), or counts not above 0, leave the
    // effect stopped.
    void Setup(ITexture* picture, const FRect& rect, std::int32_t newType, std::int32_t newColumns,
               std::int32_t newRows);
    // Setup with 48-pixel cells on a side longer than 256, else 16; a curtain has 3 rows
    // (3 columns lying down).
    void SetupAuto(ITexture* picture, const FRect& rect, std::int32_t newType);
    // Setup from a scene definition's Distortion element.
    void Load(const XmlNode* element);

    // Wave speeds from the factor; every point draws new rates.
    void SetSpeed(float speed);
    void SetSpeedFactor(float pixels) { amplitude = pixels; }
    void SetBlend(std::int32_t preset) { blend = preset; }
    void SetFade(float newFade) { fade = newFade; }
    float GetFade() const { return fade; }
    void SetZoom(float newZoom) { zoom = newZoom; }
    void SetPosition(float x, float y, float z) { position.Set(x, y, z); }
    void SetShimmer(float amount) { shimmer = amount; }
    void SetShimmerSpeed(float speed) { shimmerSpeed = speed; }
    void SetTargetSize(float width, float height);
    // Preset 0 turns the second pass off.
    void SetOverlay(std::uint32_t colour, float alpha, std::int32_t preset);
    // Bends the grid once toward the points (screen pixels); only a still grid keeps it.
    void WarpTowardPoints(const MemPodPool<Vector2>& targets, float radius);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // Everything but the grid and the wave speeds, as a fresh set-up has it.
    void Begin(TextureGrid* grid, const FRect& rect, std::int32_t newType);
    // Sizes the grid and draws every point afresh; false, and stopped, for an empty grid.
    bool BuildGrid(std::int32_t newColumns, std::int32_t newRows);
    void DrawRates(DistortionItem& point) const;
    void MovePoints(float seconds);
    void UpdateSprite();
    void WriteVertices();
    bool Reserve(VertexReservation& reservation);
    void DrawStrips(const VertexReservation& reservation, std::int32_t preset);
    float DrawnCellWidth() const { return cellWidth * targetScaleX * zoom; }
    float DrawnCellHeight() const { return cellHeight * targetScaleY * zoom; }
    std::int32_t VerticesPerRow() const { return 2 * (columns + 1); }
};
