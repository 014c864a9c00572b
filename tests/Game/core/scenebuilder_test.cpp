// Scene files and placement files read into object records, with the pictures and
// masks of each object found among the loaded resources.
#include "Game/core/scenebuilder.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "scenefixture.h"
#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

// Googletest builds this fixture anew for each test, so host starts with no resources and no
// loaded scene. Tests that load several independent scenes make further SceneHost locals instead
// of reusing it, because resources added to one host would still be found by its next Load.
class SceneBuilderTest : public testing::Test {
protected:
    SceneHost host;

    void SetUp() override
    {
        // The singular and plural attributes of an element hold names of string variables, not
        // text to show: singular="Obj_Cup" ends up as "Cup" in the name record. The variables must
        // exist before Load for the expected texts to come out.
        DefineStringVar(u"Obj_Cup", u"Cup");
        DefineStringVar(u"Obj_Cups", u"Cups");
        DefineStringVar(u"Obj_Lamp", u"Lamp");
    }

    // Call this only after Load and with an index below objects.count, since GetObject raises for
    // others. Load rebuilds the records, so don't keep the reference across another Load.
    SceneObject& Object(int i) { return *host.builder.GetObject(i); }
};

TEST_F(SceneBuilderTest, NamesAndImageRecords)
{
    // Four of the five elements become objects. The unknown element is skipped without using up an
    // index, so the second cup is object 3, not 4.
    host.AddSceneFile(R"x(<hob name="cup" singular="Obj_Cup" plural="Obj_Cups"/>)x"
                      R"x(<hob name="lamp" singular="Obj_Lamp"/>)x"
                      R"x(<mob name="wall"/>)x"
                      R"x(<other name="ignored"/>)x"
                      R"x(<hob name="cup" singular="Obj_Cup"/>)x");
    host.Load();
    SceneBuilder& builder = host.builder;

    // The three pools grow at different rates: an object for each hob or mob (4), a name record
    // for each hob even when its name repeats (3), and an image record for each distinct name
    // (cup, lamp, wall: 3). ASSERT stops the test here because the lines below index into these
    // pools.
    ASSERT_EQ(builder.objects.count, 4);
    ASSERT_EQ(builder.names.count, 3);
    ASSERT_EQ(builder.images.count, 3);
    EXPECT_TRUE(builder.GetSingular(0)->plural.Equals(u"Cups"));
    EXPECT_TRUE(builder.GetSingular(1)->singular.Equals(u"Lamp"));
    EXPECT_TRUE(builder.GetPlural(1).Equals(u"Lamp")); // no plural: the singular

    // The mob has no name record and its image record keeps empty names.
    EXPECT_EQ(Object(2).nameId, -1);
    // The searchable bit comes from the hob element, so a plain mob has no flags at all.
    EXPECT_EQ(Object(2).flags, 0);
    EXPECT_TRUE(builder.GetImage(Object(2).imageId)->name.Equals(u"wall"));
    EXPECT_EQ(builder.GetImage(Object(2).imageId)->singular.count, 0);

    // The two cups share an image record but each has its own name record.
    EXPECT_EQ(Object(0).imageId, Object(3).imageId);
    EXPECT_EQ(Object(0).nameId, 0);
    // Name ids count hobs only (cup 0, lamp 1, second cup 2), while objectIndex counts the wall
    // too and reaches 3. The two must not be used for each other.
    EXPECT_EQ(Object(3).nameId, 2);
    EXPECT_EQ(Object(3).objectIndex, 3);
    EXPECT_EQ(Object(0).flags, sceneObjectSearchable);
    // The second cup has no plural, so its plural falls back to "Cup" and overwrites the "Cups"
    // that the first one left in the shared image record. Name record 0 still says "Cups", as
    // checked above.
    EXPECT_TRUE(builder.GetImage(Object(0).imageId)->plural.Equals(u"Cup")); // the later element's names
}

TEST_F(SceneBuilderTest, AttributesAndTheirDefaults)
{
    // The width of 200 is what targetW is divided by for the element "wide"; the other elements
    // have no picture.
    host.AddPicture("search1.bg.wide", 200, 100);
    host.AddSceneFile(R"x(<hob name="plain"/>)x"
                      R"x(<hob name="xonly" x="100" y="-3"/>)x"
                      R"x(<hob name="baked" baked_x="7" x="100" baked_y="" y="5"/>)x"
                      R"x(<hob name="turned" angle="90" fade="0.25" z="3"/>)x"
                      R"x(<hob name="wide" targetW="50" scaleW="2" targetH="" scaleH="3"/>)x"
                      R"x(<hob name="flags" flipH="true" unmasked="true"/>)x"
                      R"x(<hob name="loose" flipH="TRUE" unmasked="yes"/>)x");
    host.Load();

    const SceneObject& plain = Object(0);
    EXPECT_EQ(plain.bakedX, 0.0f);
    EXPECT_EQ(plain.x, 0.0f);
    EXPECT_EQ(plain.scaleW, 1.0f);
    EXPECT_EQ(plain.scaleH, 1.0f);
    EXPECT_EQ(plain.fade, 1.0f);
    EXPECT_EQ(plain.angle, 0.0f);

    // With no baked_x or baked_y, the baked position is taken from x and y.
    EXPECT_EQ(Object(1).bakedX, 100.0f);
    EXPECT_EQ(Object(1).bakedY, -3.0f);
    // An explicit baked_x wins over x for the baked position only; x itself stays 100.
    EXPECT_EQ(Object(2).bakedX, 7.0f);
    EXPECT_EQ(Object(2).x, 100.0f);
    EXPECT_EQ(Object(2).bakedY, 5.0f); // empty counts as absent

    // The attribute is in degrees and the record in radians, so 90 is stored as about 1.57.
    EXPECT_EQ(Object(3).angle, DegToRad(90));
    EXPECT_EQ(Object(3).fade, 0.25f);
    EXPECT_EQ(Object(3).z, 3.0f);

    EXPECT_EQ(Object(4).scaleW, 0.5f); // 50 / 200 x 2
    // An empty targetH means no target height, so scaleH passes through unchanged instead of being
    // computed from a height of zero.
    EXPECT_EQ(Object(4).scaleH, 3.0f);
    // The whole value is compared, not single bits, so this also shows that an object without a
    // mask doesn't get the nearly-empty flag.
    EXPECT_EQ(Object(5).flags, sceneObjectSearchable | sceneObjectMirrored | sceneObjectUnmasked);
    EXPECT_EQ(Object(6).flags, sceneObjectSearchable); // only "true" exactly
}

TEST_F(SceneBuilderTest, PicturesMasksAndRectangles)
{
    // The path's last folder, lower-cased, names the resources.
    host.scene.path.Assign(u"Game\\Hob/SEARCH1");
    FakeTexture* cupBack = host.AddPicture("search1.bg.cup", 40, 30);
    FakeTexture* cupFront = host.AddPicture("search1.fg.cup", 20, 10);
    MaskResource* cupMask = host.AddMask("search1.bg.mask.cup", 50);
    FakeTexture* lampBack = host.AddPicture("search1.bg.lamp", 8, 6);
    MaskResource* lampFront = host.AddMask("search1.fg.mask.lamp", 50);
    // A mob's picture is named by folder and object alone, without the bg or fg part that a hob's
    // pictures have.
    FakeTexture* wall = host.AddPicture("search1.wall", 64, 32);
    host.AddMask("search1.bg.mask.wall", 50); // a mob has no masks
    // Image ids follow the order of first appearance: cup 0, lamp 1, wall 2, ghost 3. The ghost
    // has no resources, which covers the case where every lookup fails.
    host.AddSceneFile(R"x(<hob name="cup"/><hob name="lamp"/><mob name="wall"/><hob name="ghost"/>)x");
    host.Load();
    SceneBuilder& builder = host.builder;

    const SceneImage& cup = *builder.GetImage(0);
    EXPECT_EQ(cup.backgroundImage, cupBack);
    EXPECT_EQ(cup.foregroundImage, cupFront);
    EXPECT_EQ(cup.backgroundMask, cupMask);
    EXPECT_EQ(cup.foregroundMask, cupMask); // no foreground mask: the background one
    const SceneImage& lamp = *builder.GetImage(1);
    // The lamp has no foreground picture, so the background one stands in.
    EXPECT_EQ(lamp.foregroundImage, lampBack);
    // The mask fallback runs one way only: a missing foreground mask is filled from the
    // background, but a lone foreground mask leaves the background mask null.
    EXPECT_EQ(lamp.backgroundMask, nullptr);
    EXPECT_EQ(lamp.foregroundMask, lampFront);
    const SceneImage& wallImage = *builder.GetImage(2);
    EXPECT_EQ(wallImage.backgroundImage, wall);
    EXPECT_EQ(wallImage.foregroundImage, wall);
    EXPECT_EQ(wallImage.backgroundMask, nullptr);

    // Rectangles: the mask's box, else the picture's size, else nothing.
    struct Case {
        // Each layer is resolved separately. The lamp shows both cases: its background has no mask
        // and gets the 8 x 6 picture at the origin, while its foreground uses its own mask's box,
        // 1, 2, 3, 4.
        int object;
        FRect background, foreground;
    } cases[] = {
        {0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {1, {0, 0, 8, 6}, {1, 2, 3, 4}},
        {2, {0, 0, 64, 32}, {0, 0, 64, 32}},
        {3, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SceneObject& object = Object(c.object);
        for (auto [got, want] : {std::pair{object.backgroundRect, c.background},
                                 std::pair{object.foregroundRect, c.foreground}}) {
            EXPECT_EQ(got.x, want.x) << c.object;
            EXPECT_EQ(got.y, want.y) << c.object;
            EXPECT_EQ(got.width, want.width) << c.object;
            EXPECT_EQ(got.height, want.height) << c.object;
        }
    }

    // What a view reads: background as texture and mask, foreground as the alternates.
    SceneImageArt art;
    builder.GetImageArt(0, art);
    EXPECT_EQ(art.texture, cupBack);
    EXPECT_EQ(art.alternateTexture, cupFront);
    EXPECT_EQ(art.mask, cupMask);
    EXPECT_EQ(art.alternateMask, cupMask);
}

TEST_F(SceneBuilderTest, NearlyEmptyBackgroundMasksAreFlagged)
{
    // The number is the mask's count of solid alphas. 31 and 32 sit on either side of the limit:
    // fewer than 32 is flagged, 32 is not.
    host.AddMask("search1.bg.mask.faint", 31);
    host.AddMask("search1.bg.mask.solid", 32);
    host.AddMask("search1.fg.mask.front", 0); // only background masks count
    // This mask resource is added with nothing filled in, and still counts as a nearly empty mask
    // rather than as no mask.
    host.loader.AddResource(new MaskResource("search1.bg.mask.empty"));
    host.AddSceneFile(R"x(<hob name="faint"/><hob name="solid"/><hob name="front"/><hob name="empty"/>)x");
    host.Load();
    EXPECT_TRUE(Object(0).flags & sceneObjectMaskNearlyEmpty);
    EXPECT_FALSE(Object(1).flags & sceneObjectMaskNearlyEmpty);
    EXPECT_FALSE(Object(2).flags & sceneObjectMaskNearlyEmpty);
    EXPECT_TRUE(Object(3).flags & sceneObjectMaskNearlyEmpty);
}

TEST_F(SceneBuilderTest, NothingToReadLeavesTheBuilderEmpty)
{
    struct Case {
        const char* what;
        std::function<void(SceneHost&)> setUp;
    } cases[] = {
        {"no scene file", [](SceneHost&) {}},
        {"another root", [](SceneHost& h) { h.AddBytes("search1.scene_xml", R"x(<scenes><hob name="a"/></scenes>)x"); }},
        {"not a document", [](SceneHost& h) { h.AddBytes("search1.scene_xml", "<<<"); }},
        {"the file of another folder",
         [](SceneHost& h) {
             // Resource names are built from the path's last folder, so the builder now looks for
             // names beginning with search2 and doesn't pick up the scene file of search1.
             h.scene.path.Assign(u"Game/Hob/Search2");
             h.AddSceneFile(R"x(<hob name="a"/>)x");
         }},
    };
    for (const Case& c : cases) {
        SceneHost fresh;
        // Without a record already present, a count of 0 after Load would not prove that Load
        // clears the old ones.
        fresh.builder.objects.Add(); // left over from an earlier scene
        c.setUp(fresh);
        fresh.Load();
        EXPECT_EQ(fresh.builder.objects.count, 0) << c.what;
        // The builder takes on the new scene even when there is nothing to read for it.
        EXPECT_EQ(fresh.builder.scene, &fresh.scene) << c.what;
    }

    SceneHost loaded;
    loaded.AddSceneFile(R"x(<hob name="a"/>)x");
    loaded.Load();
    EXPECT_EQ(loaded.builder.objects.count, 1);
    // Loading null acts as a reset. The name map has to be cleared together with the images, or a
    // later lookup of "a" would return an id that no longer has a record.
    loaded.builder.Load(nullptr);
    EXPECT_EQ(loaded.builder.objects.count, 0);
    EXPECT_EQ(loaded.builder.images.count, 0);
    EXPECT_EQ(loaded.builder.imageMap.Find(WideString(u"a")), -1);
}

TEST_F(SceneBuilderTest, PlacementFileReplacesTheElementsPlacement)
{
    host.AddPicture("search1.bg.cup", 200, 100);
    host.AddMask("search1.bg.mask.cup", 40);
    // The x of 999 must not survive: once a placement file exists, the element supplies the name
    // record and the pictures, but not the position.
    host.AddSceneFile(R"x(<hob name="cup" singular="Obj_Cup" x="999"/><mob name="wall"/>)x");

    SceneObject stored;
    stored.flags = sceneObjectSearchable | sceneObjectMirrored;
    // These three ids are deliberately out of range. They are stored in the record but must be
    // worked out again on loading, since they depend on the current scene file.
    stored.objectIndex = 77;
    stored.imageId = 55;
    stored.nameId = 66;
    stored.x = 12;
    stored.bakedY = 3;
    stored.z = -2;
    stored.fade = 0.5f;
    stored.angle = 1;
    stored.scaleW = 2;
    stored.scaleH = 4;
    stored.backgroundRect.Set(9, 9, 9, 9);
    MemoryStream file(FilePath(""), 0, 0, streamReadable | streamWritable);
    // The two numbers are the target width and height, with -1 for none. The name ties a record to
    // its element, so the records need not follow the order or number of the elements.
    AppendPlacement(file, u"cup", 100, -1, stored);
    AppendPlacement(file, u"unknown", -1, -1, stored);
    AppendPlacement(file, u"wall", -1, -1, SceneObject{});
    AppendPlacement(file, u"cup", -1, -1, stored);
    host.AddBytes("search1.objects", Contents(file));
    host.Load();

    // Four records give three objects: "unknown" matches no element and is skipped without leaving
    // a gap, while the single cup element serves two records.
    ASSERT_EQ(host.builder.objects.count, 3);
    const SceneObject& cup = Object(0);
    EXPECT_EQ(cup.objectIndex, 0);
    EXPECT_EQ(cup.imageId, 0);
    EXPECT_EQ(cup.nameId, 0);
    EXPECT_EQ(cup.flags, sceneObjectSearchable | sceneObjectMirrored); // 40 solid alphas: not nearly empty
    EXPECT_EQ(cup.x, 12.0f);
    EXPECT_EQ(cup.bakedY, 3.0f);
    EXPECT_EQ(cup.z, -2.0f);
    EXPECT_EQ(cup.fade, 0.5f);
    EXPECT_EQ(cup.angle, 1.0f);
    EXPECT_EQ(cup.scaleW, 1.0f); // 100 / 200 x 2
    EXPECT_EQ(cup.scaleH, 4.0f);
    EXPECT_EQ(cup.backgroundRect.x, 1.0f); // from the mask, not as stored
    EXPECT_EQ(cup.backgroundRect.height, 4.0f);
    EXPECT_EQ(Object(1).nameId, -1); // the wall has no name record
    EXPECT_EQ(Object(1).objectIndex, 1);
    // This cup record has no target width, so the stored scale of 2 is kept, where the first cup's
    // was halved.
    EXPECT_EQ(Object(2).scaleW, 2.0f);
}

TEST_F(SceneBuilderTest, DamagedPlacementFileEndsAtTheRecordThatDoesNotFit)
{
    host.AddSceneFile(R"x(<mob name="wall"/>)x");
    MemoryStream file(FilePath(""), 0, 0, streamReadable | streamWritable);
    AppendPlacement(file, u"wall", -1, -1, SceneObject{});
    std::string bytes = Contents(file);
    const std::string good = bytes;
    // A second record claiming a name of 2^30 units, then a whole record that is not read.
    bytes += std::string("\x00\x00\x00\x40", 4);
    bytes += good;
    // A count of 1 shows that reading stops at the bad record for good; skipping over it and going
    // on would give 2.
    host.AddBytes("search1.objects", bytes);
    host.Load();
    EXPECT_EQ(host.builder.objects.count, 1);

    // A record cut short is not appended.
    SceneHost cut;
    cut.AddSceneFile(R"x(<mob name="wall"/>)x");
    // The second record lacks just its last byte. The whole record before it is kept, and no
    // half-filled object is added.
    cut.AddBytes("search1.objects", good + good.substr(0, good.size() - 1));
    cut.Load();
    EXPECT_EQ(cut.builder.objects.count, 1);
}

// An object that could not be drawn (a number that is not finite, too far, an opacity
// outside 0..1) or a placement record marked searchable without a hob element is
// refused while loading, naming the object and the file.
TEST_F(SceneBuilderTest, UnplaceableObjectsAreRefusedNamingTheFile)
{
    // Each of these records differs from the defaults in one field, so that field alone can be the
    // cause of the refusal.
    SceneObject nanY;
    nanY.y = std::numeric_limits<float>::quiet_NaN();
    SceneObject negativeFade;
    negativeFade.fade = -0.5f;
    SceneObject searchable;
    searchable.flags = sceneObjectSearchable;
    const struct {
        std::string objects;
        const char16_t* placed; // a placement record of this name, or none
        SceneObject record;
        const char* message;
    } cases[] = {
        {R"(<hob name="cup" singular="Obj_Cup" fade="nan"/>)", nullptr, {},
         "Parse Error > Placement out of range for <cup> in <search1.scene_xml>"},
        {R"(<mob name="wall" fade="1.01"/>)", nullptr, {},
         "Parse Error > Placement out of range for <wall> in <search1.scene_xml>"},
        {R"(<mob name="wall" y="1e30"/>)", nullptr, {},
         "Parse Error > Placement out of range for <wall> in <search1.scene_xml>"},
        {R"(<mob name="wall" x="-inf"/>)", nullptr, {},
         "Parse Error > Placement out of range for <wall> in <search1.scene_xml>"},
        {R"(<mob name="wall" scaleW="2e6"/>)", nullptr, {},
         "Parse Error > Placement out of range for <wall> in <search1.scene_xml>"},
        {R"(<mob name="wall"/>)", u"wall", searchable,
         "Parse Error > Searchable object without a hob element <wall> in <search1.objects>"},
        {R"(<hob name="cup" singular="Obj_Cup"/>)", u"cup", nanY,
         "Parse Error > Placement out of range for <cup> in <search1.objects>"},
        {R"(<hob name="cup" singular="Obj_Cup"/>)", u"cup", negativeFade,
         "Parse Error > Placement out of range for <cup> in <search1.objects>"},
    };
    for (const auto& c : cases) {
        SceneHost scene;
        scene.AddSceneFile(c.objects);
        // Without a placement record the element's own attributes are checked and the error names
        // the scene file; with one, the error names the objects file.
        if (c.placed) {
            MemoryStream file(FilePath(""), 0, 0, streamReadable | streamWritable);
            AppendPlacement(file, c.placed, -1, -1, c.record);
            scene.AddBytes("search1.objects", Contents(file));
        }
        try {
            scene.Load();
            // Reached only when Load doesn't throw, so a case that is wrongly accepted fails here
            // instead of passing silently.
            ADD_FAILURE() << "no error for " << c.objects;
        } catch (const Exception& error) {
            EXPECT_STREQ(error.message, c.message) << c.objects;
        }
    }

    // The edges of what can be placed load.
    SceneHost edges;
    // The limits themselves are allowed: 1e6 in either direction for position and scale, and an
    // opacity of exactly 0 or 1.
    edges.AddSceneFile(R"(<mob name="wall" x="-1e6" y="1e6" fade="0"/><mob name="sky" fade="1" scaleH="-1e6"/>)");
    edges.Load();
    EXPECT_EQ(edges.builder.objects.count, 2);
}

TEST_F(SceneBuilderTest, FindObjects)
{
    // The name "7" is numeric so that a search by number can match an image name. The objects get
    // image ids 0, 1, 0, 2 and name ids 0, none, 1, 2.
    host.AddSceneFile(R"x(<hob name="7" singular="Obj_Cup"/><mob name="wall" flipH="true"/>)x"
                      R"x(<hob name="7" flipH="true"/><hob name="lamp"/>)x");
    host.Load();
    SceneBuilder& builder = host.builder;
    MemPodPool<SceneObject*> list;
    list.PushBack(nullptr); // replaced, not appended to

    // The search runs as the argument, so list is already filled when the body reads it. The
    // result joins the object indexes: "02" means objects 0 and 2, in that order.
    auto indices = [&](std::int32_t count) {
        std::string text;
        EXPECT_EQ(count, list.count);
        for (std::int32_t i = 0; i < list.count; ++i)
            text += std::to_string(list[i]->objectIndex);
        return text;
    };
    EXPECT_EQ(indices(builder.GetObjects(list)), "0123");
    EXPECT_EQ(indices(builder.FindObjects(0, 0, list)), "02");   // image id
    EXPECT_EQ(indices(builder.FindObjects(1, 1, list)), "2");    // name id
    EXPECT_EQ(indices(builder.FindObjects(1, -1, list)), "1");   // no name record
    // Object 1 is only mirrored and objects 0 and 3 are only searchable; object 2 alone has both
    // bits.
    EXPECT_EQ(indices(builder.FindObjects(2, 0x101, list)), "2"); // all of the bits
    EXPECT_EQ(indices(builder.FindObjects(3, 7, list)), "02");   // image name "7"
    // A selector beyond the known ones finds nothing, and the matches of the search before are
    // removed from the list.
    EXPECT_EQ(indices(builder.FindObjects(4, 0, list)), "");
    EXPECT_EQ(indices(builder.FindObjectsByName(3, u"lamp", list)), "3");
    EXPECT_EQ(indices(builder.FindObjectsByName(3, u"none", list)), "");
    // For the id selectors the text is read as a number, so this is the same search as name id 1
    // above.
    EXPECT_EQ(indices(builder.FindObjectsByName(1, u"1", list)), "2");
    EXPECT_EQ(indices(builder.FindObjectsByName(0, u"x", list)), "02"); // no digits: 0

    // This is a copy, so the change reaches the builder only through SetObject.
    SceneObject changed = *builder.GetObject(3);
    changed.x = 42;
    builder.SetObject(3, changed);
    EXPECT_EQ(builder.GetObject(3)->x, 42.0f);
    SceneObjectPlacement placement;
    builder.GetPlacement(3, placement);
    EXPECT_EQ(placement.x, 42.0f);
    // The placement carries the image id, not the object index: the two objects named "7" share
    // image 0 and the wall has 1, so the lamp has 2.
    EXPECT_EQ(placement.imageIndex, 2);
    EXPECT_EQ(placement.alpha, 1.0f);
    // Both getters return the same pointer, so neither hands out a copy.
    EXPECT_EQ(builder.GetSceneObject(3), builder.GetObject(3));
}

TEST_F(SceneBuilderTest, IndexesOutsideTheRecordsRaise)
{
    host.AddSceneFile(R"x(<hob name="cup"/>)x");
    // One hob gives one object, one name record and one image record, so index 1 is the first past
    // the end in each pool and -1 lies just below the start.
    host.Load();
    struct Case {
        std::function<void(SceneBuilder&)> call;
        const char* expected;
    } cases[] = {
        {[](SceneBuilder& b) { b.GetObject(1); }, "SceneBuilder::SetObject > index out of bounds @ Source/Game/gamedata:525"},
        {[](SceneBuilder& b) { b.SetObject(-1, SceneObject{}); },
         "SceneBuilder::SetObject > index out of bounds @ Source/Game/gamedata:503"},
        {[](SceneBuilder& b) { b.GetSingular(-1); }, "SceneBuilder::GetSingular > nameId out of bounds. @ Source/Game/gamedata:635"},
        {[](SceneBuilder& b) { b.GetPlural(1); }, "SceneBuilder::GetPlural > nameId out of bounds. @ Source/Game/gamedata:644"},
        {[](SceneBuilder& b) { b.GetImage(1); }, "SceneBuilder > imageId out of bounds @ Source/Game/gamedata:653"},
        {[](SceneBuilder& b) { b.GetSearchImage(-1); }, "SceneBuilder > imageId out of bounds @ Source/Game/gamedata:661"},
    };
    // The statement of EXPECT_EXIT runs in a child process, so the raise ends that child and the
    // loop goes on to the next case. The filter is installed inside the statement to keep it out
    // of the test process; it prints the record and exits with the code that is checked.
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
                c.call(host.builder);
            },
            testing::ExitedWithCode(raisedExitCode), std::string("raised 0xE0000001 ") + c.expected);
}

} // namespace
