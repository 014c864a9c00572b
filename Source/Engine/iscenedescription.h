#pragma once
// What a scene view reads of a scene: its objects, where and how each is drawn, and
// the art of each object's image. The game's scene builder implements it.
#include <cstdint>

class ITexture;
class MaskResource;
// The game's record of one placed object; the view only hands pointers to it back.
struct SceneObject;

// Object flags the view reads.
inline constexpr std::int32_t sceneViewHidden = 0x4;
inline constexpr std::int32_t sceneViewMarked = 0x20;
inline constexpr std::int32_t sceneViewFlipped = 0x100;
inline constexpr std::int32_t sceneViewAlternateImage = 0x200;
inline constexpr std::int32_t sceneViewSilhouette = 0x1000000;

struct SceneObjectPlacement {
    std::int32_t flags = 0;
    std::int32_t imageIndex = -1;
    float x = 0; // top-left
    float y = 0;
    float z = 0; // larger is farther
    float alpha = 1;
    float rotation = 0; // radians
    float scaleX = 1;
    float scaleY = 1;
};

// Any pointer may be null.
struct SceneImageArt {
    ITexture* texture = nullptr;
    ITexture* alternateTexture = nullptr;
    MaskResource* mask = nullptr;
    MaskResource* alternateMask = nullptr;
};

class ISceneDescription {
public:
    virtual ~ISceneDescription() = default;
    virtual std::int32_t GetObjectCount() = 0;
    // i lies in [0, GetObjectCount()).
    virtual SceneObject* GetSceneObject(std::int32_t i) = 0;
    virtual void GetPlacement(std::int32_t i, SceneObjectPlacement& out) = 0;
    virtual void GetImageArt(std::int32_t imageIndex, SceneImageArt& out) = 0;
};
