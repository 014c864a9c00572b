/*
 * Builds an animation from a script entry's frame numbers and a texture that is either looked up
 * by name or made on the spot. For the second case it builds a small entry of its own and runs the
 * registered texture maker on it, so that maker must be registered first. The ownership flag
 * records which case applied.
 */
#include "Strevan/Makers/animationmaker.h"

#include "Strevan/Common/widenumber.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/animationresource.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/resourceloader.h"

namespace {

// Present but not a number reads as 0.
std::int32_t IntegerAttribute(const XmlNode& element, const char16_t* attribute, std::int32_t fallback)
{
    const char16_t* value = element.GetAttribute(attribute);
    return value ? WideTextToInt(value) : fallback;
}

XmlText TextOf(const WideString& text) { return {text.data, text.count}; }

// The texture the "texture" maker makes from the animation's file, entered as
// "anim." + name with the path lower-cased; null when it makes none (or no texture).
ITexture* MakeOwnTexture(const XmlNode& animation, IIOStream* stream)
{
    IResourceMaker* textureMaker = ResourceLoader::Instance()->FindMaker("texture");
    if (!textureMaker)
        return nullptr;
    // An animation called walk gives the texture name anim.walk.
    WideString name(u"anim.");
    name.Append(animation.GetAttribute(u"name"));
    WideString path(animation.GetAttribute(u"path"));
    path.ToLower();
    // The entry carries name and path only, so the texture maker sees no alpha attribute. It lives
    // on the stack and is gone once this function returns.
    XmlAttribute attributes[] = {{{u"name", 4}, TextOf(name)}, {{u"path", 4}, TextOf(path)}};
    XmlNode entry({u"Resource", 8}, nullptr);
    entry.attributes = {attributes, 2};
    IResource* made = textureMaker->Make(&entry, stream);
    // The cast gives null for a null result and for a resource of another kind; the latter is
    // deleted below, since its pointer is not passed on.
    auto* texture = dynamic_cast<ITexture*>(made);
    if (!texture)
        delete made;
    return texture;
}

} // namespace

IResource* AnimationMaker::Make(XmlNode* element, IIOStream* stream)
{
    if (!element)
        return nullptr;
    const std::int32_t x = IntegerAttribute(*element, u"x", 0);
    const std::int32_t y = IntegerAttribute(*element, u"y", 0);
    const std::int32_t width = IntegerAttribute(*element, u"width", 0);
    const std::int32_t height = IntegerAttribute(*element, u"height", 0);
    const std::int32_t count = IntegerAttribute(*element, u"count", 1);
    const std::int32_t countX = IntegerAttribute(*element, u"countX", 1);
    const std::int32_t countY = IntegerAttribute(*element, u"countY", 1);
    NarrowString name, textureName;
    NarrowAttribute(*element, u"name", name);
    NarrowAttribute(*element, u"texture", textureName);

    const bool ownsTexture = textureName.count == 0;
    ITexture* texture = ownsTexture ? MakeOwnTexture(*element, stream)
                                    : dynamic_cast<ITexture*>(ResourceLoader::Instance()->Find(textureName.data));
    auto* animation = new AnimationResource(name.data, texture, ownsTexture);
    // The texture may be null here, and the frame numbers are passed on unchecked.
    animation->frame.Set(texture, x, y, width, height, count, countX, countY);
    return animation;
}
