/*
 * Stores and restores one scene object as 84 bytes: four 32-bit integers (16), nine floats (36)
 * and two rectangles of four floats (32). Both directions list the fields in the same order with
 * no tags between them, so a field moved in one must move in the other or the later fields are
 * misread.
 */
#include "Game/core/sceneobject.h"

#include <initializer_list>

namespace {
void WriteRect(FieldWriter& out, const FRect& rect)
{
    out.Float(rect.x);
    out.Float(rect.y);
    out.Float(rect.width);
    out.Float(rect.height);
}

void ReadRect(FieldReader& in, FRect& rect)
{
    rect.x = in.Float();
    rect.y = in.Float();
    rect.width = in.Float();
    rect.height = in.Float();
}
} // namespace

void SceneObject::Write(FieldWriter& out) const
{
    out.Int32(flags);
    out.Int32(objectIndex);
    out.Int32(imageId);
    out.Int32(nameId);
    for (float value : {bakedX, bakedY, z, x, y, fade, angle, scaleW, scaleH})
        out.Float(value);
    WriteRect(out, backgroundRect);
    WriteRect(out, foregroundRect);
}

void SceneObject::Read(FieldReader& in)
{
    flags = in.Int32();
    objectIndex = in.Int32();
    imageId = in.Int32();
    nameId = in.Int32();
    for (float* value : {&bakedX, &bakedY, &z, &x, &y, &fade, &angle, &scaleW, &scaleH})
        *value = in.Float();
    ReadRect(in, backgroundRect);
    ReadRect(in, foregroundRect);
}
