// Every row of the puzzle host's table hosted as the game hosts it: the scene entered on
// the row's path with the pictures and sounds of its resource group, ten seconds of frames
// without input, the scene left (which deletes the puzzle) and entered again.
#include "Game/puzzles/birdpuzzle.h"
#include "Game/puzzles/blacksmithpuzzle.h"
#include "Game/puzzles/castledoorpuzzle.h"
#include "Game/puzzles/cauldronpuzzle.h"
#include "Game/puzzles/cellarpuzzle.h"
#include "Game/puzzles/cottagechestpuzzle.h"
#include "Game/puzzles/dartpuzzle.h"
#include "Game/puzzles/demopuzzle.h"
#include "Game/puzzles/distillerypuzzle.h"
#include "Game/puzzles/fountainpuzzle.h"
#include "Game/puzzles/icedoorpuzzle.h"
#include "Game/puzzles/matchingpuzzle.h"
#include "Game/puzzles/paintingpuzzle.h"
#include "Game/puzzles/phoenixpuzzle.h"
#include "Game/puzzles/pinocchiopuzzle.h"
#include "Game/puzzles/puzzleharness.h"
#include "Game/puzzles/rabbitholepuzzle.h"
#include "Game/puzzles/robotdogpartspuzzle.h"
#include "Game/puzzles/robotdogpuzzle.h"
#include "Game/puzzles/spidercavepuzzle.h"
#include "Game/puzzles/spiderlingpuzzle.h"
#include "Game/puzzles/toymakerpuzzle.h"
#include "Game/puzzles/toyshelfpuzzle.h"
#include "Game/puzzles/wandpuzzle.h"
#include "Game/puzzles/zeppelinpuzzle.h"
#include "Game/scenes/lastpathpart.h"
#include "support/narrowtext.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

struct Picture {
    const char* name;
    std::int32_t width;
    std::int32_t height;
};

// What a row's puzzle scene is made of in the game: its class, the names of its
// interactions in their order, and its resource group.
struct RowContent {
    // Must equal a path of PuzzleScene::puzzles, since ContentOf matches the two by text and not
    // by position. The rows here may therefore stand in a different order from the game's table.
    const char16_t* path;
    // Compared in EnterAndRun with the dynamic type of the puzzle the scene made. Two rows may
    // share a class, as Keys and Thread do with MatchingPuzzle, so a matching class does not by
    // itself prove that the right row was entered.
    std::type_index puzzleClass;
    const char* interactions; // separated by spaces
    // Pictures of this row's own group, added on top of everyGroupPictures. A name can have
    // another size in another row, such as sliver, 32 by 8 for Cellar and 32 by 32 for Phoenix, so
    // such pictures belong here and not in the common list.
    std::vector<Picture> pictures;
    // Sound names for AddSound. The list may be empty, as for Pinocchio and Demo, and then the row
    // has the common sounds alone.
    std::vector<const char*> sounds;
};

// Loaded with every group: the effect pictures and interface sounds the puzzles draw on.
const std::vector<Picture> everyGroupPictures = {{"star4", 32, 32}, {"star5", 32, 32}, {"star6", 32, 32},
    {"star9", 32, 32}, {"star11", 32, 32}, {"flare3", 32, 32}, {"flare4", 64, 64}, {"flare5", 64, 64},
    {"flare7", 64, 64}, {"fire7", 64, 64}, {"glow", 64, 64}, {"spark", 32, 16}, {"cloud6", 128, 128}, {"dust2", 32, 32},
    {"ash", 32, 32}, {"snow", 32, 32}, {"snowflakes", 256, 256}, {"clouds", 1024, 512}, {"lightray", 128, 64},
    {"lampglow", 64, 64}, {"lightbeam", 64, 256}, {"lightning3", 64, 64}, {"splatter", 1024, 512},
    {"hint_slash", 256, 32}, {"hint_ribbon", 256, 32}, {"puzzle.skipchain", 256, 16}, {"ui_inventory", 1024, 1024}};
// Kept apart from the rows so that a sound needed everywhere is named once. SetUp adds this list
// before the row's own.
const std::vector<const char*> everyGroupSounds = {
    "sfx.select", "sfx.pickup", "sfx.mouseover", "sfx.mouseclick", "sfx.puzzle_solved", "sfx.skipmetercharged"};

// The table is a function-local static, built on the first call and kept until the program ends.
// That lets ContentOf return a pointer into it which the fixture keeps for a whole test.
const std::vector<RowContent>& Contents()
{
    // A new row in the game's table needs a new entry here, otherwise its test fails in SetUp with
    // the message that the path has no content. An entry whose path no game row uses is simply not
    // looked up, because the tests are made from the game's table.
    static const std::vector<RowContent> contents = {
        {u"Game/Puzzle/Birds", typeid(BirdPuzzle), "Puzzle TakeKey",
            {{"puzzle.background", 1280, 768}, {"puzzle.birds", 1024, 512}, {"puzzle.key", 60, 28},
                {"puzzle.shadow", 64, 24}},
            {"sfx.enter", "sfx.bird0", "sfx.bird1", "sfx.bird2", "sfx.bird3", "sfx.bird4", "sfx.bird5"}},
        {u"Game/Puzzle/Blacksmith", typeid(BlacksmithPuzzle), "Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.plates", 1024, 1024}, {"puzzle.knight", 64, 96}},
            {"sfx.move0", "sfx.move1", "sfx.move2", "sfx.move3", "sfx.puzzle.arrive"}},
        {u"Game/Puzzle/CastleDoor", typeid(CastleDoorPuzzle), "Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.foreground", 1280, 768}, {"puzzle.gears1", 512, 512},
                {"puzzle.gears2", 512, 512}, {"puzzle.gears3", 512, 512}},
            {"sfx.gear0", "sfx.gear1", "sfx.gear2", "sfx.gear3", "sfx.grind0", "sfx.grind1", "sfx.grind2", "sfx.grind3",
                "sfx.drop", "sfx.opendoor"}},
        {u"Game/Puzzle/Cellar", typeid(CellarPuzzle), "Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.veggies", 300, 200}, {"sliver", 32, 8}, {"star2", 32, 32}},
            {"sfx.glow", "sfx.swap", "sfx.open"}},
        {u"Game/Puzzle/CottageChest", typeid(CottageChestPuzzle), "OpenLid Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.open", 1280, 768}, {"puzzle.tiles", 510, 340}},
            {"sfx.rotate", "sfx.swap", "sfx.open"}},
        {u"Game/Puzzle/Darts", typeid(DartPuzzle), "TakeDarts Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.skull", 192, 128}, {"puzzle.dart", 128, 32},
                {"puzzle.reticle", 64, 64}},
            {"sfx.throw", "sfx.hit0", "sfx.hit1", "sfx.hit2", "sfx.skull"}},
        {u"Game/Puzzle/Distillery", typeid(DistilleryPuzzle), "PlaceGauge Puzzle TakeAle",
            {{"puzzle.background", 1280, 768}, {"puzzle.gauge", 176, 176}, {"puzzle.needle", 128, 32},
                {"puzzle.mug", 128, 112}, {"puzzle.spout", 96, 96}, {"puzzle.dials", 512, 381}, {"puzzle.ale", 64, 128},
                {"puzzle.ale_anim", 256, 192}},
            {"sfx.knob", "sfx.pour"}},
        {u"Game/Puzzle/Fountain", typeid(FountainPuzzle), "PlaceStones Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.empty", 394, 440}, {"puzzle.tiles", 500, 400},
                {"puzzle.stone", 96, 96}, {"puzzle.shadow", 96, 96}},
            {"sfx.swap", "sfx.match", "sfx.puzzle.rumble"}},
        {u"Game/Puzzle/IceDoor", typeid(IceDoorPuzzle), "MeltIce0 MeltIce1 MeltIce2 Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.door", 612, 500}, {"puzzle.doormask", 1024, 768},
                {"puzzle.symbols", 384, 448}, {"puzzle.sheet0", 1280, 768}, {"puzzle.sheet1", 1280, 768},
                {"puzzle.sheet2", 1280, 768}, {"puzzle.stones", 256, 128}, {"puzzle.shards", 512, 256}},
            {"sfx.shatter", "sfx.drop", "sfx.dooropen"}},
        {u"Game/Puzzle/Keys", typeid(MatchingPuzzle), "Puzzle TakeKey",
            {{"puzzle.background", 1280, 768}, {"puzzle.nails", 768, 560}, {"puzzle.items", 512, 384}}, {"sfx.match"}},
        {u"Game/Puzzle/Painting", typeid(PaintingPuzzle), "MovePainting TakePlate",
            {{"puzzle.background", 1280, 768}, {"puzzle.painting0", 400, 640}, {"puzzle.painting1", 400, 640},
                {"puzzle.plates", 128, 128}},
            {"sfx.slide"}},
        {u"Game/Puzzle/Pinocchio", typeid(PinocchioPuzzle), "Card1 Card2 Card3 Card4 Finish",
            {{"puzzle.background", 1280, 768}, {"puzzle.mouth", 120, 60}, {"puzzle.eyes", 240, 140},
                {"puzzle.nose", 256, 32}, {"puzzle.noseglow", 256, 32}, {"puzzle.noseshadow", 128, 128},
                {"puzzle.card1", 200, 150}, {"puzzle.card2", 200, 150}, {"puzzle.card3", 200, 150},
                {"puzzle.card4", 200, 150}},
            {}},
        {u"Game/Puzzle/Phoenix", typeid(PhoenixPuzzle), "PlaceScepter PlaceEggs Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.closed", 700, 400}, {"puzzle.table", 1040, 120},
                {"puzzle.scepter", 1024, 128}, {"puzzle.book", 320, 300}, {"puzzle.pedestals", 1024, 160},
                {"puzzle.eggs", 448, 128}, {"sliver", 32, 32}, {"star2", 32, 32}, {"shardbook", 800, 520},
                {"shardbookpages", 728, 884}, {"shardbookglow", 256, 256}},
            {"sfx.eggsjump", "sfx.open", "sfx.book_enter"}},
        {u"Game/Puzzle/RabbitHole", typeid(RabbitHolePuzzle), "LoosenLid Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.lid", 1024, 1024}}, {"sfx.rotate", "sfx.swap", "sfx.open"}},
        {u"Game/Puzzle/RobotDog", typeid(RobotDogPuzzle), "RemoveTile PlaceBones Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.robotmask", 560, 440}, {"puzzle.eyeglow", 64, 64},
                {"puzzle.borderglow", 560, 280}, {"puzzle.lid", 512, 512}, {"puzzle.tail", 128, 32},
                {"puzzle.tailmask", 80, 120}, {"puzzle.tile", 165, 155}, {"puzzle.bone", 60, 16}},
            {"sfx.drop", "sfx.activate", "sfx.tinbotbark"}},
        {u"Game/Puzzle/RobotDogParts", typeid(RobotDogPartsPuzzle), "Puzzle WakeDog",
            {{"puzzle.background", 1280, 768}, {"puzzle.part0", 80, 60}, {"puzzle.part1", 80, 60},
                {"puzzle.part2", 80, 60}, {"puzzle.part3", 80, 60}, {"puzzle.part4", 80, 60}, {"puzzle.part5", 80, 60},
                {"puzzle.part6", 80, 60}, {"puzzle.part7", 80, 60}, {"puzzle.part8", 80, 60}, {"puzzle.part9", 80, 60},
                {"puzzle.fixed0", 80, 60}, {"puzzle.fixed1", 80, 60}, {"puzzle.fixed2", 80, 60},
                {"puzzle.fixed3", 80, 60}, {"puzzle.fixed4", 80, 60}, {"puzzle.fixed5", 80, 60},
                {"puzzle.fixed6", 80, 60}, {"puzzle.fixed7", 80, 60}, {"puzzle.fixed8", 80, 60},
                {"puzzle.fixed9", 80, 60}},
            {"sfx.lock", "sfx.activate", "sfx.tinbotbark"}},
        {u"Game/Puzzle/Thread", typeid(MatchingPuzzle), "Puzzle TakeThread",
            {{"puzzle.background", 1280, 768}, {"puzzle.items", 640, 560}, {"puzzle.shadows", 640, 560}},
            {"sfx.match"}},
        {u"Game/Puzzle/ToyMaker", typeid(ToyMakerPuzzle), "OpenCover Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.key", 96, 48}, {"puzzle.plate", 768, 512},
                {"puzzle.cover", 1024, 256}, {"puzzle.blocks", 768, 640}},
            {"sfx.rotate", "sfx.open"}},
        {u"Game/Puzzle/ToyShelf", typeid(ToyShelfPuzzle), "PlaceHalf15 PlaceHalf17 Puzzle TakeWand",
            {{"puzzle.background", 1280, 768}, {"puzzle.wand", 64, 240}, {"puzzle.glass", 120, 174},
                {"puzzle.parts", 1024, 480}, {"puzzle.parts_shadows", 1024, 480}, {"puzzle.toys", 1280, 768},
                {"cloud4", 64, 64}},
            {"sfx.swap", "sfx.formed", "sfx.slide"}},
        {u"Game/Puzzle/Spiderlings", typeid(SpiderlingPuzzle), "LoadGun Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.reticle", 128, 128}, {"puzzle.shoticon", 48, 48},
                {"puzzle.shoticonglow", 64, 64}, {"puzzle.spiderling", 1000, 400}, {"puzzle.line", 8, 256},
                {"spiderling_bits", 256, 192}},
            {"sfx.spiderling_aggro", "sfx.gunfire", "sfx.gunreload", "sfx.spiderlingpop"}},
        {u"Game/Puzzle/Zeppelin", typeid(ZeppelinPuzzle), "Puzzle Robot Parts",
            {{"puzzle.background", 1280, 768}, {"puzzle.cover0", 100, 100}, {"puzzle.cover1", 100, 100},
                {"puzzle.dog", 100, 100}, {"puzzle.tail", 100, 100}, {"puzzle.tailmask", 100, 100},
                {"puzzle.head", 172, 224}, {"puzzle.parts", 560, 480}, {"puzzle.partglows", 560, 480}},
            {"sfx.drop", "sfx.tinbotbark", "sfx.engine"}},
        {u"Bonus/Puzzle/Cauldron", typeid(CauldronPuzzle),
            "Element0 Element1 Element2 Element3 Element4 Puzzle TakeRunes",
            {{"puzzle.background", 1280, 768}, {"puzzle.hooks", 816, 200}, {"puzzle.empty", 1280, 768},
                {"puzzle.water", 512, 512}, {"puzzle.elements", 512, 256}, {"puzzle.blob", 64, 64},
                {"puzzle.ripple", 64, 64}, {"puzzle.bubble", 256, 256}, {"cloud7", 128, 128}},
            {"sfx.stir", "sfx.boil"}},
        {u"Bonus/Puzzle/SpiderCave", typeid(SpiderCavePuzzle), "Puzzle TakeKey",
            {{"puzzle.background", 1280, 768}, {"puzzle.key", 48, 96}, {"puzzle.thread", 256, 32},
                {"puzzle.spider", 512, 384}, {"puzzle.shadow", 128, 64}},
            {"sfx.webcut", "sfx.spidermove"}},
        {u"Bonus/Puzzle/Wand", typeid(WandPuzzle), "PlaceElements PlaceAsh PlaceFeather PlaceTwig Puzzle TakeWand",
            {{"puzzle.background", 1280, 768}, {"puzzle.ash", 100, 50}, {"puzzle.feather", 120, 40},
                {"puzzle.twig", 160, 30}, {"puzzle.charr", 280, 160}, {"puzzle.wand", 240, 30},
                {"puzzle.elements", 512, 256}, {"ring2", 128, 128}, {"lightningorb128", 128, 128}},
            {"sfx.swap", "sfx.beam", "sfx.wand"}},
        {u"Game/Puzzle/Demo", typeid(DemoPuzzle), "Puzzle",
            {{"puzzle.background", 1280, 768}, {"puzzle.lever", 240, 160}}, {}},
    };
    return contents;
}

// Searches from the top and returns the first entry whose path equals the given one. The pointer
// refers to the static table, so the caller must not free it.
const RowContent* ContentOf(const char16_t* path)
{
    // The loop variable must be a reference: the address returned below would otherwise be that of
    // a copy which dies with the iteration.
    for (const RowContent& content : Contents())
        if (WideString(path).Equals(content.path))
            return &content;
    // No entry has this path. SetUp turns the null into a readable failure before anything
    // dereferences it.
    return nullptr;
}

// The scene's children: one interaction of each name, in order.
std::string InteractionsXml(const char* names)
{
    // Extraction with >> splits at whitespace and skips runs of it, so extra spaces add no empty
    // names. "Puzzle TakeKey" yields two elements, the one named Puzzle first, and an empty string
    // yields no XML.
    std::istringstream words(names);
    std::string xml;
    // The names go into the attribute unescaped, so they must hold no quotes, ampersands or angle
    // brackets.
    for (std::string name; words >> name;)
        xml += "<interaction name=\"" + name + "\" type=\"custom\"/>";
    return xml;
}

// The test parameter is an index into PuzzleScene::puzzles. From it the fixture takes the game's
// row, then the matching content by path, and SetUp builds the resources and the scene from that
// content before the test body enters the puzzle.
class PuzzleSceneTableTest : public PuzzleHarness, public testing::WithParamInterface<std::size_t> {
protected:
    // Passed to Wait in both visits of a test, so a row is idle for twenty seconds of frames
    // altogether. A longer time also needs puzzles that neither end nor solve themselves within
    // it.
    static constexpr float runSeconds = 10;

    // Declared before content on purpose: members are initialised in the order of their
    // declaration, and content reads row.path. Swapping the two would read an unbound reference.
    const PuzzleScene::PuzzleRow& row = PuzzleScene::puzzles[GetParam()];
    // Null when the row has no entry in Contents. SetUp checks it first, and the test body relies
    // on that check.
    const RowContent* content = ContentOf(row.path);

    // Resources come before LoadPuzzle, and the null check before both, since every later line of
    // this method reads content.
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so EnterAndRun does not
        // run with a null content.
        ASSERT_NE(content, nullptr) << Narrow(WideString(row.path)) << " has no content here";
        // Walks the two lists through pointers, so neither vector is copied: first the common
        // pictures, then the row's.
        for (const std::vector<Picture>* pictures : {&everyGroupPictures, &content->pictures})
            for (const Picture& picture : *pictures)
                AddTexture(picture.name, picture.width, picture.height);
        // The same walk for the sounds, where 0.1 is passed for each of them.
        for (const std::vector<const char*>* sounds : {&everyGroupSounds, &content->sounds})
            for (const char* name : *sounds)
                AddSound(name, 0.1);
        // The row's path is narrowed and the interaction names become XML elements in their listed
        // order. That order is part of the row's data, for example OpenLid before Puzzle for
        // CottageChest.
        LoadPuzzle(u"Cabinet", Narrow(WideString(row.path)), InteractionsXml(content->interactions));
    }

    // Entered; the puzzle is of the row's class and still plays after the run.
    void EnterAndRun()
    {
        // Enters the scene that SetUp loaded. The second visit calls it again without reloading,
        // so whatever the first visit left behind is part of what is tested.
        EnterPuzzle();
        // This ends the helper alone, not the test: the caller still goes on to SceneExit after a
        // failure here.
        ASSERT_NE(host.puzzle, nullptr);
        // typeid applied to a reference to a polymorphic object gives the class of the object
        // itself, so the next check sees the concrete puzzle and not IPuzzle.
        const IPuzzle& made = *host.puzzle;
        EXPECT_EQ(std::type_index(typeid(made)), content->puzzleClass);
        // Tells apart rows that share a class. Entering Thread in place of Keys would pass the
        // class check but not this one.
        EXPECT_EQ(host.puzzleIndex, static_cast<std::int32_t>(GetParam()));
        // Runs the frames without input. The checks after it fail if the puzzle ends, solves
        // itself or moves the scene on during that time.
        Wait(runSeconds);
        EXPECT_TRUE(host.puzzle->IsActive());
        EXPECT_FALSE(host.puzzle->IsSolved()) << "solved without a move";
        // Compares by order and not for one value: any state numbered below stateSolved is
        // accepted, so the enumeration's order matters to this test.
        EXPECT_LT(host.state, PuzzleScene::stateSolved);
    }
};

// The second visit repeats the checks of the first on the same host object. It would fail if
// leaving kept a state, an index or a solved mark that the next entry does not reset.
TEST_P(PuzzleSceneTableTest, RunsIdleLeavesAndEntersAgain)
{
    EnterAndRun();
    host.SceneExit();
    // A non-fatal check, so the second visit is still tried when the puzzle was not cleared.
    EXPECT_EQ(host.puzzle, nullptr) << "leaving keeps the puzzle";
    EnterAndRun();
    host.SceneExit();
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
// The index gives the uniqueness, the path's last part the readability: index 3 with a last part
// of Birds gives 3_Birds.
std::string RowName(const testing::TestParamInfo<std::size_t>& info)
{
    const WideString path(PuzzleScene::puzzles[info.param].path);
    return std::to_string(info.param) + "_" + Narrow(LastPathPart(path));
}

// Range leaves out its end, so the indices run from 0 to size() - 1 and GetParam() is a valid
// index into the table. A row added to the game's table gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, PuzzleSceneTableTest, testing::Range<std::size_t>(0, PuzzleScene::puzzles.size()), RowName);

} // namespace
