/*
 * Turns a scene's XML file, and its binary placement file if there is one, into lists of objects,
 * images and display names, and answers lookups on them. Load first reads the elements, which fill
 * the image and name tables. Objects then come either from those same elements or, when a
 * placement file exists, from its records alone, matched to the tables by name. Objects refer to
 * images and names by index, so the tables must be complete before the records are read. Range
 * checks and mask marking run last, over the finished list. The remaining methods search or copy
 * from what the last Load left.
 */
#include "Game/core/scenebuilder.h"

#include "Game/core/gamerecords.h"
#include "Game/core/gamestate.h"
#include "Game/core/streamfields.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/widenumber.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>
#include <string_view>

namespace {

// The last component of the path, 8-bit and lower-cased: the media tree is lower case.
void SceneFolder(const WideString& path, NarrowString& folder)
{
    // start ends up just past the last separator of either kind, so "Scenes\Attic" gives "attic";
    // a path without separators is used whole.
    std::int32_t start = 0;
    for (std::int32_t i = 0; i < path.count; ++i)
        if (path.data[i] == u'\\' || path.data[i] == u'/')
            start = i + 1;
    WideToNarrow(path.Mid(start, path.count - start), folder);
    folder.ToLower();
}

NarrowString ObjectResourceName(const char* format, const NarrowString& folder, const NarrowString& object)
{
    NarrowString name;
    name.Format(format, folder.data, object.data);
    return name;
}

// The dynamic_cast gives null for a resource of another type than T, so callers treat a wrong type
// like a missing optional picture or mask.
template <class T>
T* FindResource(const char* format, const NarrowString& folder, const NarrowString& object)
{
    return dynamic_cast<T*>(ResourceLoader::Instance()->Find(ObjectResourceName(format, folder, object).data));
}

// A picture the object cannot do without: a miss is reported.
ITexture* FindRequiredPicture(const char* format, const NarrowString& folder, const NarrowString& object)
{
    return ResourceLoader::Instance()->FindPicture(ObjectResourceName(format, folder, object).data);
}

RawResource* FindSceneFile(const char* format, const NarrowString& folder)
{
    NarrowString name;
    name.Format(format, folder.data);
    return dynamic_cast<RawResource*>(ResourceLoader::Instance()->Find(name.data));
}

// A mask supplies its own offset and size, while a picture alone starts at 0, 0. With neither,
// rect keeps the values it had.
void RectFromArt(const MaskResource* mask, const ITexture* picture, FRect& rect)
{
    if (mask)
        rect.Set(static_cast<float>(mask->left), static_cast<float>(mask->top), static_cast<float>(mask->width),
                 static_cast<float>(mask->height));
    else if (picture)
        rect.Set(0, 0, static_cast<float>(picture->GetWidth()), static_cast<float>(picture->GetHeight()));
}

// Only the exact lower-case text counts; "True" or "1" reads as false.
bool IsTrue(const XmlNode* element, const char16_t* name)
{
    return std::u16string_view(AttributeText(element, name)) == u"true";
}

std::int32_t CountSolidAlpha(const MaskResource& mask)
{
    std::int32_t solid = 0;
    for (std::int32_t i = 0; i < mask.alpha.count; ++i)
        if (mask.alpha[i] >= SceneBuilder::solidAlpha)
            ++solid;
    return solid;
}

// Most distance from the origin, depth and scale a scene may place an object at: far
// beyond any screen, and well inside the integer pixels it is drawn at.
constexpr float farthestPlacement = 1.0e6f;

// Finite numbers within reach, and an opacity from 0 to 1.
bool IsPlaceable(const SceneObject& object)
{
    // The test is written as a negated "within" rather than as "beyond", because every comparison
    // with NaN is false: this way NaN is refused together with infinities and far values.
    const FRect& back = object.backgroundRect;
    const FRect& front = object.foregroundRect;
    for (const float value : {object.bakedX, object.bakedY, object.z, object.x, object.y, object.angle, object.scaleW,
                              object.scaleH, back.x, back.y, back.width, back.height, front.x, front.y, front.width,
                              front.height})
        if (!(std::fabs(value) <= farthestPlacement))
            return false;
    return object.fade >= 0.0f && object.fade <= 1.0f;
}

// Does not return: the exception leaves Load at once, carrying the object's name and the file it
// came from.
[[noreturn]] void RefuseObject(const char* problem, const WideString& object, const RawResource& file)
{
    NarrowString name;
    WideToNarrow(object, name);
    ThrowFormatted("Parse Error > %s <%s> in <%s>", problem, name.data, file.GetName());
}

} // namespace

void SceneBuilder::Load(SceneInfo* newScene)
{
    // Everything is emptied before the first early return, so a null scene, a missing scene file
    // or a wrong root element leaves an empty builder and not the previous scene.
    objects.Clear();
    names.Clear();
    images.Clear();
    imageMap.Clear();
    nameMap.Clear();
    scene = newScene;
    if (!scene)
        return;

    NarrowString folder;
    SceneFolder(scene->path, folder);
    RawResource* sceneFile = FindSceneFile("%s.scene_xml", folder);
    if (!sceneFile)
        return;
    MemoryStream bytes(sceneFile->Data(), sceneFile->size, streamReadable | streamWritable);
    XmlDocument document;
    document.Load(bytes);
    const XmlNode* root = document.GetRoot();
    if (!root || !root->name.Equals(u"scene"))
        return;
    // The placement file is optional. Its presence decides below whether elements create objects
    // or only define images and names.
    RawResource* placementFile = FindSceneFile("%s.objects", folder);

    for (std::int32_t i = 0; i < root->GetChildCount(); ++i) {
        const XmlNode* element = root->GetChild(i);
        const bool searchable = element->name.Equals(u"hob");
        if (!searchable && !element->name.Equals(u"mob"))
            continue;
        const WideString name(AttributeText(element, u"name"));
        // A mob has no display name: it keeps -1 here, and the strings copied into its image stay
        // those of a fresh SceneName.
        std::int32_t nameId = -1;
        SceneName displayNames;
        if (searchable) {
            ReadDisplayNames(element, displayNames.singular, displayNames.plural);
            // The id is the count before the append, so it equals the index the new entry gets in
            // names.
            nameId = names.count;
            nameMap.Set(name, nameId);
            names.AddCopy(displayNames);
        }
        // Elements with the same name share one image record, and the later element overwrites its
        // strings and looks its resources up again. The reference is taken only after ImageIdOf,
        // which may append to images.
        const std::int32_t imageId = ImageIdOf(name);
        SceneImage& image = images[imageId];
        image.name.Assign(name);
        image.singular.Assign(displayNames.singular);
        image.plural.Assign(displayNames.plural);
        FindImageResources(element, folder, image);
        if (!placementFile)
            AddObjectFromElement(element, searchable, imageId, nameId);
    }
    // Runs after the loop because records find their image and name through the maps, which have
    // to hold all elements by then.
    if (placementFile)
        ReadPlacementFile(*placementFile);
    // Checked here once for both sources, after FitToImage has changed the scales, so that a scale
    // driven out of range by a target size is caught too.
    for (std::int32_t i = 0; i < objects.count; ++i)
        if (!IsPlaceable(objects[i]))
            RefuseObject("Placement out of range for", images[objects[i].imageId].name,
                         placementFile ? *placementFile : *sceneFile);
    // Comes last because both ways of creating an object set its flags from the file data, and the
    // mask flag is added on top.
    MarkNearlyEmptyMasks();
}

// Gives the id already mapped to the name, or appends an empty image and maps the name to it. Ids
// are indices into images, so they stay valid only while that list is not reordered or cleared.
std::int32_t SceneBuilder::ImageIdOf(const WideString& name)
{
    const std::int32_t handle = imageMap.Find(name);
    if (handle != -1)
        return imageMap.Entry(handle).value;
    const std::int32_t imageId = images.count;
    images.Add();
    imageMap.Set(name, imageId);
    return imageId;
}

// image.name must be set already, as the resource names are built from it. For folder "attic" and
// object "lamp", a mob uses "attic.lamp" for both pictures, and a hob uses "attic.bg.lamp" and
// "attic.fg.lamp" with masks "attic.bg.mask.lamp" and "attic.fg.mask.lamp".
void SceneBuilder::FindImageResources(const XmlNode* element, const NarrowString& folder, SceneImage& image)
{
    NarrowString object;
    WideToNarrow(image.name, object);
    if (element->name.Equals(u"mob")) {
        image.backgroundImage = FindRequiredPicture("%s.%s", folder, object);
        image.foregroundImage = image.backgroundImage;
        return;
    }
    image.backgroundImage = FindRequiredPicture("%s.bg.%s", folder, object);
    image.foregroundImage = FindResource<ITexture>("%s.fg.%s", folder, object);
    // Foreground art is optional: the background picture, and below the background mask, stand in
    // for it. Both masks may still be null.
    if (!image.foregroundImage)
        image.foregroundImage = image.backgroundImage;
    image.backgroundMask = FindResource<MaskResource>("%s.bg.mask.%s", folder, object);
    image.foregroundMask = FindResource<MaskResource>("%s.fg.mask.%s", folder, object);
    if (!image.foregroundMask)
        image.foregroundMask = image.backgroundMask;
}

void SceneBuilder::AddObjectFromElement(const XmlNode* element, bool searchable, std::int32_t imageId,
                                        std::int32_t nameId)
{
    SceneObject& object = *objects.Add();
    // The object is already in the list here, hence count - 1; ReadPlacementFile numbers its
    // object before appending and uses count itself.
    object.objectIndex = objects.count - 1;
    object.imageId = imageId;
    object.nameId = nameId;
    // Each pair falls back on the other: with only x="40" the baked position is 40 as well, with
    // only baked_x="40" x becomes 40, and with neither both are 0. The baked values must be read
    // first, since x and y use them as defaults below.
    object.bakedX = AttributeFloat(element, u"baked_x", AttributeFloat(element, u"x", 0));
    object.bakedY = AttributeFloat(element, u"baked_y", AttributeFloat(element, u"y", 0));
    object.z = AttributeFloat(element, u"z", 0);
    object.x = AttributeFloat(element, u"x", object.bakedX);
    object.y = AttributeFloat(element, u"y", object.bakedY);
    object.scaleW = AttributeFloat(element, u"scaleW", 1);
    object.scaleH = AttributeFloat(element, u"scaleH", 1);
    object.fade = AttributeFloat(element, u"fade", 1);
    // The XML holds degrees, the object radians: 180 is stored as about 3.14.
    object.angle = DegToRad(AttributeFloat(element, u"angle", 0));
    object.flags = searchable ? sceneObjectSearchable : 0;
    if (IsTrue(element, u"flipH"))
        object.flags |= sceneObjectMirrored;
    if (IsTrue(element, u"unmasked"))
        object.flags |= sceneObjectUnmasked;
    // Has to follow the scale attributes, which it multiplies. The default -1 means that no target
    // size is given.
    FitToImage(object, AttributeInt(element, u"targetW", -1), AttributeInt(element, u"targetH", -1));
}

void SceneBuilder::ReadPlacementFile(RawResource& file)
{
    MemoryStream stream(file.Data(), file.size, streamReadable);
    FieldReader reader(stream);
    // Each pass reads a whole record (name, target width and height, object) before anything is
    // judged, so skipping a record with an unknown name still leaves the stream at the start of
    // the next one.
    while (stream.GetPosition() < file.size) {
        WideString name;
        reader.Text(name);
        const std::int32_t targetWidth = reader.Int32();
        const std::int32_t targetHeight = reader.Int32();
        SceneObject object;
        object.Read(reader);
        // A record that does not fit in the bytes left ends the file.
        if (reader.Failed())
            return;
        const std::int32_t imageHandle = imageMap.Find(name);
        if (imageHandle == -1)
            continue;
        const std::int32_t nameHandle = nameMap.Find(name);
        // Index and ids are assigned after Read, so they always fit the lists built by this Load.
        // A mob's name is not in nameMap and gives -1.
        object.objectIndex = objects.count;
        object.imageId = imageMap.Entry(imageHandle).value;
        object.nameId = nameHandle == -1 ? -1 : nameMap.Entry(nameHandle).value;
        // Only a hob element names what a search asks for.
        if ((object.flags & sceneObjectSearchable) && object.nameId == -1)
            RefuseObject("Searchable object without a hob element", name, file);
        FitToImage(object, targetWidth, targetHeight);
        objects.AddCopy(object);
    }
}

// A target size of 0 or more multiplies the scale by target / picture size: target 50 on a picture
// 200 wide turns scaleW 1 into 0.25, and scaleW 2 into 0.5. Without a background picture the
// targets are ignored. A picture of size 0 would make the scale infinite or NaN, which IsPlaceable
// then refuses.
void SceneBuilder::FitToImage(SceneObject& object, std::int32_t targetWidth, std::int32_t targetHeight) const
{
    const SceneImage& image = images[object.imageId];
    if (const ITexture* picture = image.backgroundImage) {
        if (targetWidth >= 0)
            object.scaleW = static_cast<float>(targetWidth) / static_cast<float>(picture->GetWidth()) * object.scaleW;
        if (targetHeight >= 0)
            object.scaleH =
                static_cast<float>(targetHeight) / static_cast<float>(picture->GetHeight()) * object.scaleH;
    }
    // These rectangles are in the art's own pixels; the object's scale is not applied to them.
    RectFromArt(image.backgroundMask, image.backgroundImage, object.backgroundRect);
    RectFromArt(image.foregroundMask, image.foregroundImage, object.foregroundRect);
}

// Flags objects whose background mask has fewer than nearlyEmptyCount pixels at solidAlpha or
// above. Objects without a background mask are left unflagged.
void SceneBuilder::MarkNearlyEmptyMasks()
{
    for (std::int32_t i = 0; i < objects.count; ++i) {
        SceneObject& object = objects[i];
        const MaskResource* mask = images[object.imageId].backgroundMask;
        if (mask && CountSolidAlpha(*mask) < nearlyEmptyCount)
            object.flags |= sceneObjectMaskNearlyEmpty;
    }
}

// Replaces the list's content with pointers into objects. They must not be kept across a Load,
// which clears and refills that storage.
std::int32_t SceneBuilder::GetObjects(MemPodPool<SceneObject*>& list)
{
    list.count = 0;
    for (std::int32_t i = 0; i < objects.count; ++i)
        list.PushBack(&objects[i]);
    return list.count;
}

SceneObject* SceneBuilder::GetObject(std::int32_t i)
{
    if (i < 0 || i >= objects.count)
        RaiseError("SceneBuilder::SetObject > index out of bounds", gameDataSource, 525);
    return &objects[i];
}

// Overwrites the whole record, including objectIndex, imageId and nameId, so the record passed in
// must carry ids that are valid for the current lists.
void SceneBuilder::SetObject(std::int32_t i, const SceneObject& record)
{
    if (i < 0 || i >= objects.count)
        RaiseError("SceneBuilder::SetObject > index out of bounds", gameDataSource, 503);
    objects[i] = record;
}

// Returns the whole name record, singular and plural together, while GetPlural gives just the one
// string.
SceneName* SceneBuilder::GetSingular(std::int32_t nameId)
{
    if (nameId < 0 || nameId >= names.count)
        RaiseError("SceneBuilder::GetSingular > nameId out of bounds.", gameDataSource, 635);
    return &names[nameId];
}

const WideString& SceneBuilder::GetPlural(std::int32_t nameId)
{
    if (nameId < 0 || nameId >= names.count)
        RaiseError("SceneBuilder::GetPlural > nameId out of bounds.", gameDataSource, 644);
    return names[nameId].plural;
}

// The line argument is only passed on to the error report, so callers can make their failures
// distinguishable.
SceneImage* SceneBuilder::ImageAt(std::int32_t imageId, int line)
{
    if (imageId < 0 || imageId >= images.count)
        RaiseError("SceneBuilder > imageId out of bounds", gameDataSource, line);
    return &images[imageId];
}

// Mode 0 compares the image id, 1 the name id (-1 lists the objects without one), 2 wants all bits
// of value set in the flags, so 0 matches every object, and 3 compares the image name with value
// written in decimal, such as "12". Another mode gives an empty list.
std::int32_t SceneBuilder::FindObjects(std::int32_t mode, std::int32_t value, MemPodPool<SceneObject*>& list)
{
    list.count = 0;
    WideString decimal;
    if (mode == 3)
        decimal.Format(u"%d", value);
    for (std::int32_t i = 0; i < objects.count; ++i) {
        SceneObject& object = objects[i];
        bool matches = false;
        switch (mode) {
        case 0:
            matches = object.imageId == value;
            break;
        case 1:
            matches = object.nameId == value;
            break;
        case 2:
            matches = (object.flags & value) == value;
            break;
        case 3:
            matches = images[object.imageId].name.Equals(decimal);
            break;
        default:
            break;
        }
        if (matches)
            list.PushBack(&object);
    }
    return list.count;
}

// In modes other than 3 the text is a number and goes to FindObjects as such. In mode 3 it is an
// image name, resolved to its id and then searched as mode 0, because FindObjects itself can only
// look for names that are decimal numbers.
std::int32_t SceneBuilder::FindObjectsByName(std::int32_t mode, const char16_t* text, MemPodPool<SceneObject*>& list)
{
    if (mode != 3)
        return FindObjects(mode, WideTextToInt(text), list);
    list.count = 0;
    const std::int32_t handle = imageMap.Find(WideString(text));
    if (handle == -1)
        return 0;
    return FindObjects(0, imageMap.Entry(handle).value, list);
}

// i must lie in 0..objects.count - 1. Copies the live position x, y and not the baked one;
// rotation stays in radians.
void SceneBuilder::GetPlacement(std::int32_t i, SceneObjectPlacement& out)
{
    const SceneObject& object = objects[i];
    out.flags = object.flags;
    out.imageIndex = object.imageId;
    out.x = object.x;
    out.y = object.y;
    out.z = object.z;
    out.alpha = object.fade;
    out.rotation = object.angle;
    out.scaleX = object.scaleW;
    out.scaleY = object.scaleH;
}

// The alternate entries are the foreground art, which equals the background art where
// FindImageResources fell back on it. Masks may be null, as they are optional.
void SceneBuilder::GetImageArt(std::int32_t imageIndex, SceneImageArt& out)
{
    const SceneImage& image = *GetImage(imageIndex);
    out.texture = image.backgroundImage;
    out.alternateTexture = image.foregroundImage;
    out.mask = image.backgroundMask;
    out.alternateMask = image.foregroundMask;
}
