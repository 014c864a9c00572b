#pragma once
// The objects of a scene picture, read from the scene's file "<folder>.scene_xml" (or
// placed by its file "<folder>.objects"), with the images and masks of each object
// found among the loaded resources.
#include "Engine/iscenedescription.h"
#include "Game/core/sceneobject.h"
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class ITexture;
class MaskResource;
class RawResource;
class XmlNode;
struct SceneInfo;

// One per distinct object name. The resources belong to the resource loader; any may
// be null.
struct SceneImage {
    WideString name;
    WideString singular;
    WideString plural;
    ITexture* backgroundImage = nullptr;
    ITexture* foregroundImage = nullptr;
    MaskResource* backgroundMask = nullptr;
    MaskResource* foregroundMask = nullptr;
};

// The display names of one searchable object element.
struct SceneName {
    WideString singular;
    WideString plural;
};

class SceneBuilder : public ISceneDescription {
public:
    static constexpr std::int32_t mapBuckets = 256;
    // Masks with fewer alpha values of at least this are nearly empty.
    static constexpr std::int32_t solidAlpha = 64;
    static constexpr std::int32_t nearlyEmptyCount = 32;

    SceneInfo* scene = nullptr; // the scene last loaded
    MemObjPoolFixed<SceneObject> objects;
    MemObjPoolFixed<SceneImage> images;
    MemObjPoolFixed<SceneName> names;
    HashMap<WideString, std::int32_t> imageMap{mapBuckets}; // object name to image id
    HashMap<WideString, std::int32_t> nameMap{mapBuckets};  // object name to name id

    SceneBuilder() = default;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Reads the scene's objects; a null scene only empties the builder. A missing scene
    // file, one without a "scene" root, or missing resources are no error. An object
    // placed out of range (not finite, too far, an opacity outside 0..1) or a placement
    // record marked searchable without a hob element throws, naming the file.
    void Load(SceneInfo* newScene);

    // Replaces list by every record in order; returns the count.
    std::int32_t GetObjects(MemPodPool<SceneObject*>& list);
    // Both raise for an index outside the records.
    SceneObject* GetObject(std::int32_t i);
    void SetObject(std::int32_t i, const SceneObject& record);
    // Both raise for a name id outside the records.
    SceneName* GetSingular(std::int32_t nameId);
    const WideString& GetPlural(std::int32_t nameId);
    // Raises for an image id outside the records; the search's reading raises from a
    // line of its own.
    SceneImage* GetImage(std::int32_t imageId) { return ImageAt(imageId, 653); }
    SceneImage* GetSearchImage(std::int32_t imageId) { return ImageAt(imageId, 661); }

    // Replaces list by the objects that match; returns the count. Mode 0: image id is
    // value; 1: name id is value; 2: the flags hold every bit of value; 3: the image's
    // name is value in decimal; any other mode matches nothing.
    std::int32_t FindObjects(std::int32_t mode, std::int32_t value, MemPodPool<SceneObject*>& list);
    // Mode 3: the objects of the image named text; other modes read text as a number.
    std::int32_t FindObjectsByName(std::int32_t mode, const char16_t* text, MemPodPool<SceneObject*>& list);

    // The scene description a view reads: the image's background is its texture and the
    // foreground its alternate, likewise for the masks.
    std::int32_t GetObjectCount() override { return objects.count; }
    SceneObject* GetSceneObject(std::int32_t i) override { return &objects[i]; }
    void GetPlacement(std::int32_t i, SceneObjectPlacement& out) override;
    void GetImageArt(std::int32_t imageIndex, SceneImageArt& out) override;

private:
    SceneImage* ImageAt(std::int32_t imageId, int line);
    // The image record of the object name, made when there is none.
    std::int32_t ImageIdOf(const WideString& name);
    // Fills the image record of an object element from the resources of the folder.
    void FindImageResources(const XmlNode* element, const NarrowString& folder, SceneImage& image);
    void AddObjectFromElement(const XmlNode* element, bool searchable, std::int32_t imageId, std::int32_t nameId);
    // Records whose name has no image record are skipped.
    void ReadPlacementFile(RawResource& file);
    // Scales the record to its target sizes (-1: none) and takes its two rectangles
    // from the image's masks, else from its pictures.
    void FitToImage(SceneObject& object, std::int32_t targetWidth, std::int32_t targetHeight) const;
    void MarkNearlyEmptyMasks();
};
