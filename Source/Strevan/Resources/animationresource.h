#pragma once
// A frame sheet: a texture and the layout of its frames.
#include "Strevan/Resources/imageinfo.h"
#include "Strevan/Resources/iresource.h"

class AnimationResource : public IResource {
public:
    ITexture* texture; // owned: the texture made for this animation alone; null otherwise
    ImageInfo frame;

    // The frame covers the whole image (32 x 32 without one). With ownsImage the image
    // is deleted with the animation.
    AnimationResource(const char* name, ITexture* image, bool ownsImage);
    ~AnimationResource() override { delete texture; }
};
