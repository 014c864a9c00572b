/*
 * Checks the process-wide list of codecs and the lookup by type and extension. Codecs enter the
 * pool when constructed and leave it when destroyed, so each test makes its own as locals and the
 * next one starts from an empty pool. List order matters because Find returns the first match.
 */
#include "Strevan/Resources/codecpool.h"
#include "Strevan/Resources/codecs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<ICodec*> Listed()
{
    std::vector<ICodec*> listed;
    const auto& codecs = CodecPool::Instance()->codecs;
    // The list is linked by node index, not by pointer, and -1 marks its end.
    for (std::int32_t i = codecs.head; i != -1; i = codecs.node(i).next)
        listed.push_back(codecs[i]);
    return listed;
}

TEST(CodecPool, CodecsRegisterInTableOrderAndLeaveWhenDestroyed)
{
    {
        Codecs codecs;
        const std::vector<ICodec*> expected = {&codecs.gif, &codecs.jpeg, &codecs.mask,
                                               &codecs.ogg, &codecs.raw,  &codecs.tga};
        EXPECT_EQ(Listed(), expected);
    }
    EXPECT_TRUE(Listed().empty());
}

TEST(CodecPool, FindMatchesTypeAndExtensionIgnoringCaseInOrder)
{
    Codecs codecs;
    struct Case {
        const char* type;
        const char* extension;
        ICodec* expected;
    };
    // Both type and extension must match in full: "mp" does not find "mp3", nor "Sounds" the type
    // "Sound". The type separates codecs that share an extension, as "gif" does for Image and Raw.
    const Case cases[] = {
        {"IMAGE", "JPG", &codecs.jpeg}, // before the raw codec's "jpg"
        {"image", "Jpeg", &codecs.jpeg},
        {"Image", "gif", &codecs.gif},
        {"Image", "tga", &codecs.tga},
        {"Image", "png", nullptr},
        {"Raw", "gif", &codecs.raw},
        {"raw", "MASK", &codecs.raw},
        {"Mask", "mask", &codecs.mask},
        {"Sound", "mp3", &codecs.ogg},
        {"Sound", "mp", nullptr},
        {"Sounds", "mp3", nullptr},
        {"Image", "", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodecPool::Instance()->Find(c.type, c.extension), c.expected) << c.type << " " << c.extension;
}

TEST(CodecPool, AddListsOnceAndRemoveUnlists)
{
    GifCodec gif;
    CodecPool* pool = CodecPool::Instance();
    // The constructor has already listed this codec, so the second Add must leave a single entry.
    pool->Add(&gif);
    EXPECT_EQ(Listed(), std::vector<ICodec*>{&gif});
    pool->Remove(&gif);
    EXPECT_EQ(pool->Find("Image", "gif"), nullptr);
    pool->Add(&gif); // listed again for its destructor to remove
}

TEST(CodecPool, SetExtensionsReplacesTheTable)
{
    RawCodec raw;
    static constexpr const char* only[] = {"bak"};
    raw.SetExtensions(only, 1);
    // The old extensions are gone, not extended, and the new one is still matched without regard
    // to case.
    EXPECT_EQ(CodecPool::Instance()->Find("Raw", "txt"), nullptr);
    EXPECT_EQ(CodecPool::Instance()->Find("Raw", "BAK"), &raw);
}

} // namespace
