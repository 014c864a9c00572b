#pragma once
// A scene for the builder and search tests: its files, pictures and masks registered
// as resources of a loader of the test's own, under the folder "search1". The loader
// made last is the instance, and none is once it goes: make hosts one after another.
#include "Game/core/gamerecords.h"
#include "Game/core/scenebuilder.h"
#include "Game/core/streamfields.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/faketexture.h"

#include <cstring>
#include <string>
#include <vector>

class SceneHost {
public:
    StringVar keepTable; // the string variables live while a handle does
    ResourceLoader loader;
    XmlDocument definition; // holds the scene's element
    SceneInfo scene;
    SceneBuilder builder;

    SceneHost()
    {
        scene.path.Assign(u"Game/Hob/Search1");
        SetDefinition("");
    }

    // The scene's element in the game definition, with what its "data" element holds.
    void SetDefinition(const std::string& data)
    {
        const std::string text = "<scene name=\"Search1\"><data>" + data + "</data></scene>";
        definition.Parse(std::u16string(text.begin(), text.end()).c_str());
        scene.element = definition.GetRoot();
    }

    void AddBytes(const char* name, const std::string& bytes)
    {
        auto* raw = new RawResource(name, static_cast<int>(bytes.size()));
        std::memcpy(raw->Data(), bytes.data(), bytes.size());
        loader.AddResource(raw);
    }

    void AddSceneFile(const std::string& objects) { AddBytes("search1.scene_xml", "<scene>" + objects + "</scene>"); }

    FakeTexture* AddPicture(const char* name, int width, int height)
    {
        auto* picture = new FakeTexture(name, width, height);
        loader.AddResource(picture);
        return picture;
    }

    // A 10 x 10 mask whose first solid alphas are 64, the rest 63; its box is (1, 2, 3, 4).
    MaskResource* AddMask(const char* name, int solid)
    {
        auto* mask = new MaskResource(name);
        for (int i = 0; i < 100; ++i)
            mask->alpha.PushBack(i < solid ? 64 : 63);
        mask->rowWidth = 10;
        mask->halfWidth = mask->halfHeight = 5;
        mask->left = 1;
        mask->top = 2;
        mask->width = 3;
        mask->height = 4;
        mask->count = 100;
        loader.AddResource(mask);
        return mask;
    }

    void Load() { builder.Load(&scene); }
};

// One record of a placement file.
inline void AppendPlacement(MemoryStream& out, const std::u16string& name, int targetWidth, int targetHeight,
                            const SceneObject& object)
{
    FieldWriter writer(out);
    writer.Int32(static_cast<std::int32_t>(name.size()));
    writer.Bytes(name.data(), static_cast<std::int32_t>(name.size() * 2));
    writer.Int32(targetWidth);
    writer.Int32(targetHeight);
    object.Write(writer);
}

inline std::string Contents(const MemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Bytes()), static_cast<std::size_t>(stream.GetSize()));
}
