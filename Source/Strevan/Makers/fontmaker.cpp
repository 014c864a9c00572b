/*
 * Joins two resources loaded earlier, a texture grid and a raw glyph file, into a font. Script
 * order matters: a name not yet registered, or one of another kind of resource, ends in null.
 */
#include "Strevan/Makers/fontmaker.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Graphics/font8.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <memory>

IResource* FontMaker::Make(XmlNode* element, IIOStream*)
{
    if (!element)
        return nullptr;
    NarrowString name, data, image;
    NarrowAttribute(*element, u"name", name);
    NarrowAttribute(*element, u"data", data);
    NarrowAttribute(*element, u"image", image);
    if (name.count == 0 || data.count == 0 || image.count == 0)
        return nullptr;
    ResourceLoader* loader = ResourceLoader::Instance();
    auto* grid = dynamic_cast<TextureGrid*>(loader->Find(image.data));
    auto* glyphFile = dynamic_cast<RawResource*>(loader->Find(data.data));
    if (!grid || grid->GetSliceCount() < 1 || !glyphFile)
        return nullptr;

    // Only the first slice is used, so the glyphs have to lie on it: a picture 300 wide has a
    // first slice 256 wide. The grid still owns the texture.
    auto font = std::make_unique<Font8>(name.data, grid->GetSlice(0).texture);
    MemoryStream glyphs(glyphFile->Data(), glyphFile->size, streamReadable);
    // The unique_ptr deletes the half-read font when the glyph data throws.
    try {
        FontSW::LoadGlyphData(*font, glyphs);
    } catch (const Exception&) {
        return nullptr; // the loader warns with the name
    }
    return font.release();
}
