#pragma once
// A hidden object of a search as a scene shows it: its name (the clue's singular), its
// picture and its art rectangle 40 x 20 from (10, 0), added to the scene builder and to the
// search under the clue.
#include "Game/core/hobsearch.h"
#include "Game/core/scenebuilder.h"

#include <cstdint>

inline void AddSearchObject(SceneBuilder& builder, HobSearch& search, int clue, ITexture* picture,
                            std::int32_t flags, float x, float y, bool found = false)
{
    const std::int32_t index = builder.objects.count;
    SceneName& name = *builder.names.Add();
    name.singular.Assign(search.entries[clue].singular);
    SceneImage& image = *builder.images.Add();
    image.backgroundImage = picture;
    SceneObject& object = *builder.objects.Add();
    object.flags = flags;
    object.objectIndex = index;
    object.imageId = index;
    object.nameId = index;
    object.x = x;
    object.y = y;
    object.backgroundRect.Set(10, 0, 40, 20);
    HobSearchObject& stored = *search.objects.Add();
    stored.object = object;
    stored.entryIndex = clue;
    stored.found = found;
}
