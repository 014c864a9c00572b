#pragma once
// The demo adventure as the build lays it out (DEMO_MEDIA_DIR: the media tree with
// its archive), read through the game's own loaders.
#include "Game/core/gamestate.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Makers/MaskMakerDX.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/rawresourcemaker.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/fakecanvas.h"
#include "support/narrowtext.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

inline const std::string mediaDir = DEMO_MEDIA_DIR;
inline const std::string packPath = mediaDir + "/media.pack";

inline std::string Narrow(const char16_t* text) { return Narrow(WideString(text)); }

// The pictures fallbackpictures.txt names, those the game can do without: the first word
// of each line that is no comment.
inline std::set<std::string> PicturesWithFallbacks()
{
    std::ifstream file(TESTS_SOURCE_DIR "/content/fallbackpictures.txt");
    std::set<std::string> names;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string name;
        if (words >> name && name[0] != '#')
            names.insert(name);
    }
    return names;
}

inline std::u16string Expanded(const char16_t* name)
{
    WideString out;
    ExpandStringVar(name, out);
    return std::u16string(out.data, static_cast<std::size_t>(out.count));
}

// The resource group a scene of the definition is entered with.
inline WideString GroupPathOf(const SceneInfo& scene)
{
    WideString path;
    path.Format(u"Resources/%ls", scene.path.data);
    return path;
}

inline XmlNode* GroupOf(const SceneInfo& scene) { return GetResourceIndex().FindPath(GroupPathOf(scene).data); }

// The same group as the content's list names it: below "Resources", lower case.
inline std::string ListedGroupOf(const SceneInfo& scene)
{
    std::string group = Narrow(scene.path);
    for (char& c : group)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return group;
}

// Points the loader at the built media, as the game does (media folder, archive and its
// key), and reads the resource index and the start-up configuration afresh from it.
inline void OpenDemoMedia(ResourceLoader& loader, const ArchiveKey& key)
{
    loader.SetPackKey(key.data(), archiveKeyLength);
    loader.SetBaseDirectory(mediaDir.c_str());
    loader.SetPackFile("media.pack");
    GetResourceIndex().Parse(nullptr);
    // A load error (the archive does not open, say) throws the installation message.
    ASSERT_NO_THROW(LoadStartupConfiguration());
}

// A loader over the built media, as the game configures it: media folder, archive and
// its key; raw files and masks only.
class DemoContent : public ::testing::Test {
protected:
    FakeCanvas canvas;
    RawResourceMaker rawMaker;
    MaskMakerDX maskMaker;
    ResourceLoader loader;
    StringVar keepTable;
    const ArchiveKey key = DeriveArchiveKey();

    void SetUp() override
    {
        loader.RegisterMaker("raw", &rawMaker);
        loader.RegisterMaker("mask", &maskMaker);
        OpenDemoMedia(loader, key);
    }

    void TearDown() override { loader.UnloadAll(); }

    // The names of the resources loaded with every group.
    static std::set<std::string> IndexedNames()
    {
        std::set<std::string> names;
        if (const XmlNode* index = GetResourceIndex().FindPath(u"Resources"))
            for (std::int32_t i = 0; i < index->GetChildCount(); ++i)
                if (const char16_t* name = index->GetChild(i)->GetAttribute(u"name"))
                    names.insert(Narrow(name));
        return names;
    }

    // The names a group's scenes can find: its own and those loaded with every group. A name
    // the group lists again is a fault.
    static std::set<std::string> NamesHeldBy(const char16_t* groupPath)
    {
        std::set<std::string> held = IndexedNames();
        const XmlNode* group = GetResourceIndex().FindPath(groupPath);
        if (!group) {
            ADD_FAILURE() << "no group " << Narrow(groupPath);
            return held;
        }
        for (std::int32_t i = 0; i < group->GetChildCount(); ++i) {
            if (const char16_t* name = group->GetChild(i)->GetAttribute(u"name")) {
                EXPECT_TRUE(held.insert(Narrow(name)).second) << Narrow(name) << " is listed twice";
            }
        }
        return held;
    }
};
