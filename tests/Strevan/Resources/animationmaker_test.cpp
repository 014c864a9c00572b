// The animation maker's own texture: made by the "texture" maker under an "anim." name.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Makers/animationmaker.h"
#include "Strevan/Resources/animationresource.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/fakeresource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

class SheetTexture : public ITexture {
public:
    explicit SheetTexture(const char* name) : ITexture(name) {}
    std::int32_t GetWidth() const override { return 128; }
    std::int32_t GetHeight() const override { return 64; }
};

// Records what it is asked for; makes a 128 x 64 texture, or a resource that is none.
class RecordingTextureMaker : public IResourceMaker {
public:
    bool makeTexture = true;
    std::string name, path;
    // Kept for comparing addresses; the stream's bytes are not read here.
    IIOStream* stream = nullptr;
    std::atomic<int> deletions{0};

    IResource* Make(XmlNode* element, IIOStream* file) override
    {
        // Both attributes are copied into strings of the recorder, because the narrowed text lasts
        // only for this call.
        NarrowString text;
        WideToNarrow(WideString(element->GetAttribute(u"name")), text);
        name = text.data;
        WideToNarrow(WideString(element->GetAttribute(u"path")), text);
        path = text.data;
        stream = file;
        if (makeTexture)
            return new SheetTexture(name.c_str());
        // This resource reports its deletion through the counter, which lets a test see that the
        // animation maker disposed of it.
        return new FakeResource(name.c_str(), &deletions);
    }
};

// The texture maker is left unregistered, so each test decides whether and when the loader knows
// it. Make runs the animation maker on the script's single element and can be called repeatedly
// within a test.
class AnimationMakerTest : public testing::Test {
protected:
    ResourceLoader loader;
    AnimationMaker maker;
    RecordingTextureMaker textures;
    XmlDocument script{u"<Resources><Resource type=\"animation\" name=\"Walk\" path=\"Sheets/Walk.TGA\" x=\"16\""
                       u" width=\"32\"/></Resources>"};
    char fileBytes[4] = {};
    MemoryStream file{fileBytes, 4, streamReadable};

    std::unique_ptr<AnimationResource> Make()
    {
        // The cast is unchecked and relies on the animation maker returning an AnimationResource
        // or null. The caller owns the result.
        return std::unique_ptr<AnimationResource>(
            static_cast<AnimationResource*>(maker.Make(script.GetRoot()->GetChild(0), &file)));
    }
};

TEST_F(AnimationMakerTest, OwnsTheTextureMadeFromItsFile)
{
    loader.RegisterMaker("texture", &textures);
    const auto animation = Make();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(textures.name, "anim.Walk");
    // The script says "Sheets/Walk.TGA"; the path reaches the texture maker in lower case, while
    // the name keeps its capitals.
    EXPECT_EQ(textures.path, "sheets/walk.tga");
    EXPECT_EQ(textures.stream, &file);
    ASSERT_NE(animation->texture, nullptr);
    EXPECT_EQ(animation->frame.texture, animation->texture);
    // The texture is reachable through the animation but is not listed in the loader, so a lookup
    // by its name finds nothing.
    EXPECT_EQ(loader.Find("anim.Walk"), nullptr);
    // The frame is stored as fractions of the texture's width of 128: x 16 / 128 = 0.125 and width
    // 32 / 128 = 0.25.
    EXPECT_FLOAT_EQ(animation->frame.u, 0.125f);
    EXPECT_FLOAT_EQ(animation->frame.du, 0.25f);
}

TEST_F(AnimationMakerTest, WithoutATextureTheFrameCountsIn32Pixels)
{
    const auto withoutMaker = Make(); // no "texture" maker registered
    ASSERT_NE(withoutMaker, nullptr);
    EXPECT_EQ(withoutMaker->texture, nullptr);
    EXPECT_EQ(withoutMaker->frame.texture, nullptr);
    // With no texture to measure, 32 stands in for its width: 16 / 32 = 0.5 and 32 / 32 = 1.
    EXPECT_FLOAT_EQ(withoutMaker->frame.u, 0.5f);
    EXPECT_FLOAT_EQ(withoutMaker->frame.du, 1.0f);

    textures.makeTexture = false; // what it makes is no texture: deleted, not kept
    loader.RegisterMaker("texture", &textures);
    // A fresh animation is made from the same element; this time a maker answers, but its result
    // is not a texture, so the animation is still returned without one.
    const auto withNonTexture = Make();
    ASSERT_NE(withNonTexture, nullptr);
    EXPECT_EQ(textures.deletions, 1);
    EXPECT_EQ(withNonTexture->texture, nullptr);
    EXPECT_EQ(withNonTexture->frame.texture, nullptr);

    // A null element gives a null resource.
    EXPECT_EQ(maker.Make(nullptr, &file), nullptr);
}

} // namespace
