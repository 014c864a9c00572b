#pragma once
// The engine's way of drawing an image: a layer that turns an image, or one frame of an
// image sheet, into textured quads (one per slice of a texture grid), placed, scaled,
// rotated, flipped, tinted and faded, written into the shader manager's shared vertex
// buffers and drawn in up to two passes with their own render-state presets.
// One sprite holds any number of instances, each with its own reservation, so one
// object can draw many copies a frame: select an instance, set it up, Commit.
#include "Engine/renderlayer.h"
#include "Engine/renderpresets.h"
#include "Engine/spritevertex.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Resources/imageinfo.h"

#include <cstdint>

class ShaderManager;
class TextureGrid;
struct TextureSlice;

// What one copy of a sprite drew with its last Commit.
struct SpriteInstance {
    MemPodPool<ITexture*> textures; // one per slice drawn; null: none
    std::int32_t blend0 = passOff;
    std::int32_t blend1 = passOff;
    std::int32_t vertexKey = 0;
    std::int32_t firstVertex0 = -1; // -1: no reservation
    std::int32_t firstVertex1 = -1;
    std::int32_t generation = -1; // the shader manager's when reserved
    std::int32_t shownSlice = 0;  // the first slice the frame shows in: its quad is the one kept
};

class Sprite : public RenderLayer {
public:
    static constexpr std::int32_t passCount = 2;
    static constexpr std::int32_t glowPreset = modulatedGlow; // the preset an alpha switches a pass on with

    MemObjPoolFixed<SpriteInstance> instances;
    ShaderManager* shader = nullptr;
    ImageInfo image;
    TextureGrid* grid = nullptr; // the texture when it is a grid
    SpriteVertex vertices[passCount][4]{}; // the quads the last Commit kept
    bool flipX = false;
    bool flipY = false;
    std::int32_t frame = 0;
    std::uint32_t colour = 0xFFFFFFFF; // only the RGB bytes are drawn
    float anchorX = 0; // fractions of the frame; 0.5 is the centre
    float anchorY = 0;
    float x = 0; // where the anchor is placed
    float y = 0;
    float z = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotationX = 0;
    float rotationY = 0;
    float rotation = 0;
    float alpha[passCount] = {1, 0};
    std::int32_t blend[passCount] = {alphaBlend, passOff};
    std::int32_t vertexKey = sharedVertexKey;
    std::int32_t current = 0; // the selected instance

    Sprite();
    Sprite(const Sprite& other);
    Sprite& operator=(const Sprite&) = delete;
    ~Sprite() override = default;

    // The current instance's quads, from its last Commit.
    void Render() override;
    // Builds the current instance's quads and writes them into its reservations,
    // reserving again when it has none or the shader manager has flushed since.
    virtual void Commit();
    // Pass 0 only, or (any other number) pass 1 only, of the current instance.
    virtual void RenderPass(std::int32_t pass);
    // Sees each built quad before it is written.
    virtual void OnVertices(std::int32_t pass, SpriteVertex quad[4]);

    void SetImageInfo(const ImageInfo* info);
    // With reset the whole texture (a grid) becomes one frame.
    void SetImage(ITexture* texture, bool reset);
    // A source rectangle in the texture's pixels as the one frame.
    void SetImageRect(ITexture* texture, float rectX, float rectY, float width, float height);
    void SetImageRectF(ITexture* texture, const FRect* rect);
    void SetSourceRect(float rectX, float rectY, float width, float height);

    void SetAnchor(float ax, float ay);
    void SetPosition(float newX, float newY, float newZ);
    void SetPositionV2(const Vector2* position); // z is kept
    void SetPositionV3(const Vector3* position);
    void GetPosition(Vector3* out) const;
    void SetScale(float sx, float sy);
    void SetRotation(float radians);
    void SetRotationX(float radians);
    void SetRotationY(float radians);
    void SetFlipX(bool on) { flipX = on; }
    void SetFlipY(bool on) { flipY = on; }
    void SetFrame(std::int32_t n) { frame = n; }
    void SetColor(std::uint32_t argb) { colour = argb; }

    // Passes other than 0 and 1 are ignored (GetAlpha gives 0 for them).
    void SetBlend(std::int32_t pass, std::int32_t preset);
    float GetAlpha(std::int32_t pass) const;
    // Clamped to 0..1; switches an unused pass on with the glow preset.
    void SetAlpha(std::int32_t pass, float a);

    // Makes instance i current, appending instances until it exists. A negative index
    // is ignored.
    void SelectInstance(std::int32_t i);

    // A vertex of the quad the last Commit kept (that of the first slice the frame shows
    // in) of pass 0 (pass 0) or 1 (any other); the corner is clamped to 0..3.
    void GetVertex(std::int32_t pass, std::int32_t corner, SpriteVertex* out) const;
    // Replaces that vertex and writes it at once into that slice's range, when the
    // current instance has a reservation for the pass.
    void SetVertex(std::int32_t pass, std::int32_t corner, const SpriteVertex& vertex);

    // Inside the unrotated frame rectangle: left and top edges in, right and bottom out.
    bool HitTest(float px, float py) const;

    // Copies the layer flags, the image and every setting; the instances are made anew
    // (no reservations) as many as the other has, and the same one selected.
    void CopyFrom(const Sprite& other);
    // Every setting to its default; one fresh instance.
    void ResetDefaults();

private:
    // Quad 0 for the whole frame, or for its part inside the slice; false when none of
    // the frame lies in the slice.
    bool BuildQuad(const TextureSlice* slice);
    // Four vertices from the first index on.
    void WriteQuad(std::int32_t pass, std::int32_t first);
    // The slices' quads of one pass of the current instance.
    void DrawPass(const SpriteInstance& instance, std::int32_t preset, std::int32_t first);
    // A new instance with the current blends and key.
    void AppendInstance();
    // Reserves n vertices unless the reservation is still valid.
    std::int32_t Reserve(std::int32_t first, std::int32_t generation, std::int32_t n);
};
