#pragma once
// "animation": a frame sheet on a registered texture (attribute texture) or on a
// texture made from the entry's own file by the "texture" maker, named "anim." and the
// animation's name, owned by the animation and not registered. Integer attributes x,
// y, width, height (default 0), count, countX, countY (default 1).
#include "Strevan/Resources/iresourcemaker.h"

class AnimationMaker : public IResourceMaker {
public:
    // Null only without an element: without a texture the animation has none.
    IResource* Make(XmlNode* element, IIOStream* stream) override;
};
