/*
 * Keeps the image for deletion only when it is owned, but frames it either way.
 */
#include "Strevan/Resources/animationresource.h"

AnimationResource::AnimationResource(const char* name, ITexture* image, bool ownsImage)
    : IResource(name), texture(ownsImage ? image : nullptr)
{
    frame.SetWholeTexture(image);
}
