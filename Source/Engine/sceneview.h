#pragma once
// Shows a scene description: every object drawn as one instance of a shared sprite,
// each instance a layer of its own in depth order, optionally through a perspective
// camera; and picks the objects under a point by their masks' alpha.
#include "Engine/iscenedescription.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/spritelayer.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

class SceneView : public LayerManager {
public:
    static constexpr float focalLength = 640;
    // Pick: a 6 x 6 block of samples around the point; an object is hit by an alpha of
    // at least pickThreshold and hides what lies behind it from opaqueAlpha on.
    static constexpr std::int32_t pickBlock = 6;
    static constexpr std::int32_t pickThreshold = 64;
    static constexpr std::int32_t opaqueAlpha = 235;

    ISceneDescription* scene = nullptr; // not owned
    Camera camera;
    Sprite sprite; // one instance per object
    MemPodPool<std::int32_t> pickObjects; // scratch of Pick: object indices, nearest first
    MemPodPool<std::int32_t> pickAlphas;
    MemObjPoolFixed<SpriteLayer> spriteLayers; // one per object, never shrinks
    float clock = 0; // seconds of Update
    float alphaScale = 1;
    bool project = true; // through the camera
    bool enabled = true; // Update places the objects
    bool mirror = false; // the scene mirrored horizontally
    bool highlight = false; // for the next Update only
    float offsetX = 0;
    float offsetY = 0;
    float highlightCentreX = 0;
    float highlightCentreY = 0;
    float highlightRadius = 0;

    // Shows the scene from the start: no offset, no projection, no highlight, full
    // alpha, the camera reset to the screen.
    void SetScene(ISceneDescription* newScene);
    // Added to every object's position.
    void SetOffset(float x, float y);
    // Places every object's instance and layer for drawing, farthest first.
    void Update(float seconds);
    // Replaces out by the objects whose mask reaches the threshold near the point,
    // nearest first, cut after the first one opaque enough to hide the rest.
    void Pick(float x, float y, MemPodPool<SceneObject*>& out);

private:
    // Where an object's centre lies on screen and at what scales.
    struct ScreenPlacement {
        float x, y;
        float scaleX, scaleY;
        float fade; // of objects the projection brings close
    };

    // The object's texture: its image's alternate one when it asks for it. Null: not drawn.
    ITexture* TextureOf(const SceneObjectPlacement& object, SceneImageArt& art) const;
    // Centre, mirror, projection and offset; false for an object at or behind the eye.
    bool PlaceOnScreen(const SceneObjectPlacement& object, const ITexture& texture, ScreenPlacement& out) const;
    // The largest sample of at least the threshold in the block around (x, y); 0 for none.
    static std::int32_t SampleBlock(MaskResource* mask, const ScreenPlacement& placed, float rotation, bool flipped,
                                    float x, float y);
    // Inserts the hit before the first one farther away.
    void InsertHit(std::int32_t object, float z, std::int32_t alpha);
};
