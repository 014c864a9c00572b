#pragma once
// A zone highlight: an effect over a place of the scene the player can act on. The zone
// is a rectangle, the opaque pixels of a mask, or the image of a scene object; each
// setter stops the highlight, rebuilds it and starts it after the delay. A zone that
// cannot be built leaves it stopped.
#include "Engine/ieffect.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class MaskResource;
class PositionGenerator;
class SceneBuilder;
struct SceneImage;
struct SceneObject;

class IZoneHL : public IEffect {
public:
    virtual void SetRect(const FRect& zone, float delay) = 0;
    // The mask's pixels, its top left at (x, y), scaled.
    virtual void SetImage(MaskResource* mask, float x, float y, float scale, float delay) = 0;
    // The image of the scene object.
    virtual void SetShape(SceneBuilder* builder, const SceneObject* object, float delay) = 0;
};

// The object's image record when it has both a texture and a mask; null otherwise.
SceneImage* FindShapeImage(SceneBuilder& builder, const SceneObject& object);

// The generator draws from the mask's pixels whose alpha reaches the threshold; false,
// with the generator unchanged, when there is none.
bool SetZonePixels(PositionGenerator& zone, const MaskResource& mask, std::int32_t threshold);
