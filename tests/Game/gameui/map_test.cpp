/*
 * Drives a real Map over five locations and checks its markers, region outlines, pointing, closing
 * and count of open interactions. The fixture's constructor builds the settings, scenes, visits
 * and raw outline data; Open reads them into map.items, and Run then passes frames of input, time
 * and drawing. Markers are judged by their vertices, read back from the shader after a frame, so a
 * frame has to be drawn before Marker is called. Points come in two kinds: PointAt takes positions
 * on the map picture, ClickAt positions on the canvas.
 */
#include "Game/gameui/map.h"

#include "Game/gameui/mapoutline.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/rawresource.h"

#include "support/outlinerecords.h"
#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The order here is the order of map.items, and the tests use the indices: village 0, throne 1,
// cellar 2, tower 3, cave 4.
constexpr const char* mapSettings = R"(<Settings><Map>
  <village/><throne/><cellar/><tower/><cave/>
</Map></Settings>)";

// Throne, cellar and tower each hold one open click in a nested zoom scene; cave is
// unknown to the game state and its outline has too little data.
const std::string mapScenes = R"(
  <village type="nav" path="v"><Well type="zoom"><interaction name="Bucket" type="click"/></Well></village>
  <throne type="nav" path="t"><Seat type="zoom"><interaction name="Crown" type="click"/></Seat></throne>
  <cellar type="nav" path="c"><Barrel type="zoom"><interaction name="Tap" type="click"/></Barrel></cellar>
  <tower type="nav" path="w"><Stair type="zoom"><interaction name="Step" type="click"/></Stair></tower>)";

// Where each location's region lies on the map picture.
struct Region {
    // The resource that holds the outline: "hl_" and the location's name from the settings.
    const char* name;
    // The centre of an octagon of radius 60, in pixels of the map picture.
    float x, y;
};
// The regions lie far enough apart to leave gaps. (650, 150), for one, is 150 pixels from the
// cellar's centre and about 212 from the throne's, both well over 60.
constexpr Region regions[] = {{"hl_village", 200, 150}, {"hl_throne", 500, 300}, {"hl_cellar", 800, 150},
                              {"hl_tower", 800, 450}};

struct MapLayer : RenderLayer {
    Map& map;
    explicit MapLayer(Map& map) : map(map) {}
    void Render() override { map.Render(); }
};

// How one marker instance was last committed, read back from its vertices.
struct MarkerLook {
    // Counted in steps of 32 pixels along the sheet; -1 when the instance has no vertices.
    std::int32_t frame;
    float alpha;
    float rotation; // on the screen: minus the sprite's turn
    Vector2 centre;
};

class MapTest : public UITestBed {
protected:
    MenuSystem menus;
    Map map;
    MapLayer layer{map};

    // Builds one location for each state a marker can show: throne is the current one, cellar and
    // tower have something to do, village is visited and finished, cave was never visited.
    MapTest()
    {
        AddSounds({"sfx.mapopen", "sfx.mapclose", "sfx.buttonover", "sfx.buttonclick"});
        AddGrid("ui_map", 1024, 1024);
        AddTexture("journal_bg", 1024, 1024);
        AddGrid("spark", 32, 32);
        for (const Region& region : regions)
            AddRaw(region.name, OutlineRecords(Octagon(region.x, region.y, 60, false)));
        // Eight bytes are too few for an outline, so cave stays in the list without a region.
        AddRaw("hl_cave", std::vector<std::uint8_t>(8, 0x42));
        LoadSettings(mapSettings);
        LoadStrings(u"[Loc_village] Village\n[Loc_throne] Throne Room\n");
        LoadDefinition(mapScenes);
        // The definition has to be loaded before the location and the visits are set and before
        // scenes are looked up by name.
        state.location.Assign(u"throne");
        for (const char16_t* visited : {u"throne", u"cellar", u"tower", u"village"})
            state.CountVisit(WideString(visited));
        // Both the village scene and its nested zoom scene are emptied, which leaves the village
        // visited with nothing to do.
        state.FindScene(WideString(u"village"))->interactions.Clear();
        state.FindScene(WideString(u"Well"))->interactions.Clear();
    }

    void AddRaw(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        // Sized to the bytes exactly, then filled. The loader is handed the pointer, and nothing
        // here deletes it.
        auto* raw = new RawResource(name, static_cast<std::int32_t>(bytes.size()));
        std::memcpy(raw->Data(), bytes.data(), bytes.size());
        Loader().AddResource(raw);
    }

    UIWidget MapWidget()
    {
        return {[this] {
                    if (map.IsActive())
                        map.HandleInput();
                },
                [this](float seconds) { map.Update(seconds); }, &layer};
    }
    void Run(float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            Frame({MapWidget()});
    }
    void OpenFully()
    {
        map.Open();
        Run(0.3f);
        ASSERT_EQ(map.state, Map::stateOpen);
    }
    // The picture's point on the canvas.
    void PointAt(float x, float y)
    {
        // Adds the picture's origin to go from picture to canvas, then cuts to whole pixels.
        const Vector2 origin = map.Origin();
        MoveTo(static_cast<int>(origin.x + x), static_cast<int>(origin.y + y));
    }
    // Takes canvas coordinates, unlike PointAt, and so can also reach points off the picture.
    // Press and release each get a frame of their own, so one click takes two frames.
    void ClickAt(int x, int y)
    {
        MoveTo(x, y);
        Press();
        Run(frameSeconds);
        Release();
        Run(frameSeconds);
    }

    // Finds the instance's four vertices in the shared buffer and works back to frame, alpha, turn
    // and centre. It reports what the last drawn frame left there.
    MarkerLook Marker(std::int32_t i)
    {
        const std::int32_t first = map.marker.instances[i].firstVertex0;
        if (first < 0) // nothing drawn
            return {-1, 0, 0, {0, 0}};
        SpriteVertex corners[4];
        for (int c = 0; c < 4; ++c)
            corners[c] = shader.VertexAt<SpriteVertex>(sharedVertexKey, first + c);
        // The smallest u is the frame's left edge, whichever corner holds it. Times 1024 and
        // divided by 32 it gives the frame: 0.0625 is pixel 64, frame 2. Rounding takes up small
        // offsets in u.
        const float u = std::min({corners[0].u, corners[1].u, corners[2].u, corners[3].u});
        return {static_cast<std::int32_t>(std::lround(u * 1024 / 32)),
                static_cast<float>(corners[0].colour >> 24) / 255,
                std::atan2(corners[1].y - corners[0].y, corners[1].x - corners[0].x),
                {(corners[0].x + corners[3].x) / 2, (corners[0].y + corners[3].y) / 2}};
    }
};

} // namespace

TEST_F(MapTest, OpenReadsTheLocationsAndTheCurrentOne)
{
    map.Open();
    ASSERT_EQ(map.items.count, 5);
    // The throne's place in the settings, found from the game state's current location.
    EXPECT_EQ(map.currentIndex, 1);
    EXPECT_EQ(map.state, Map::stateOpening);
    EXPECT_EQ(Playing("sfx.mapopen"), 1);
    EXPECT_TRUE(map.items[0].label.Equals(u"Village"));
    EXPECT_TRUE(map.items[1].label.Equals(u"Throne Room"));
    EXPECT_EQ(map.items[0].openCount, 0);
    EXPECT_EQ(map.items[1].openCount, 1);
    EXPECT_EQ(map.items[1].visits, 1);
    // Unknown to the game state, its outline too short: not visited, no region.
    EXPECT_EQ(map.items[4].visits, 0);
    EXPECT_EQ(map.items[4].outline.points.count, 0);
    // The octagon has eight corners, but the stored outline is resampled to a fixed number of
    // points.
    EXPECT_EQ(map.items[3].outline.points.count, outlineSamples);
}

TEST_F(MapTest, NoMapListLeavesItClosed)
{
    // Replaces the fixture's settings by some without a map list. Open then does nothing, and no
    // sound plays either.
    LoadSettings("<Settings/>");
    map.Open();
    EXPECT_FALSE(map.IsActive());
    EXPECT_EQ(Playing("sfx.mapopen"), 0);
}

TEST_F(MapTest, MarkersTellTheStateOfEachLocation)
{
    OpenFully();
    // Lets the fade-in finish. With the map's alpha at 1, the alphas below can be compared as they
    // are.
    Run(0.5f);
    const float a = map.mapImage.GetAlpha(0);
    ASSERT_FLOAT_EQ(a, 1);
    // The animation's clock at the last frame drawn; the swing and the bobbing below are worked
    // out for this same moment.
    const float t = map.totalTime;
    const Vector2 origin = map.Origin();

    const MarkerLook village = Marker(0); // visited, nothing to do
    EXPECT_FLOAT_EQ(village.alpha, 0);
    EXPECT_EQ(map.items[0].ribbon.rows, 0);

    const MarkerLook throne = Marker(1); // here, though there is something to do
    // The throne has one open interaction too, but being the current location takes precedence
    // over having something to do.
    EXPECT_EQ(throne.frame, Map::markerHere);
    EXPECT_NEAR(throne.alpha, 1, 0.01f);
    // The swing is 6 degrees either way with a period of 4 seconds: at t = 1 the sine is 1 and the
    // marker stands at the full 6. The minus undoes the sign change between the sprite's turn and
    // the screen.
    EXPECT_NEAR(-throne.rotation, std::sin(t * 3.14159265f / 2) * DegToRad(6), 1e-3f);
    EXPECT_EQ(map.items[1].ribbon.rows, outlineSamples + 1);

    // Something to do: bobbing, each a phase step behind the one before.
    for (int k = 0; k < 2; ++k) {
        const MarkerLook busy = Marker(2 + k);
        EXPECT_EQ(busy.frame, Map::markerToDo) << k;
        // k counts only the markers with something to do, from 0 at the cellar, and is not the
        // location's index. The square flattens the low end of the bob: e = 1 lifts the marker 4
        // pixels, e = 0.5 only 1.
        const float e = RaisedCosine(static_cast<float>(k) * Map::bobPhaseStep + t * 4.3982296f);
        EXPECT_NEAR(busy.centre.y, origin.y + map.items[2 + k].centre.y - 4 * e * e, 0.05f) << k;
        EXPECT_EQ(map.items[2 + k].ribbon.rows, outlineSamples + 1) << k;
    }

    const MarkerLook cave = Marker(4); // not visited
    EXPECT_EQ(cave.frame, Map::markerUnvisited);
    EXPECT_NEAR(cave.alpha, 0.8f, 0.01f);
    // Without an outline the centre stays at 0, 0, so the marker sits at the picture's origin.
    EXPECT_NEAR(cave.centre.x, origin.x, 0.01f);
    EXPECT_NEAR(cave.centre.y, origin.y, 0.01f);
}

TEST_F(MapTest, EscapeCountsOnlyOnceTheFadeInIsDone)
{
    map.Open();
    // Sixteen frames with Escape tapped in each: none closes the map, and none is saved up for
    // later, as the state is still opening afterwards.
    for (int frame = 0; frame < 16; ++frame) {
        TapKey(VK_ESCAPE);
        Run(frameSeconds);
    }
    EXPECT_EQ(map.state, Map::stateOpening);
    // The frame in which the fade-in completes takes the input.
    TapKey(VK_ESCAPE);
    Run(frameSeconds);
    EXPECT_EQ(map.state, Map::stateClosing);
    EXPECT_EQ(Playing("sfx.mapclose"), 1);
    Run(0.3f);
    EXPECT_FALSE(map.IsActive());
}

// An outline's alpha byte is a * a * 0.7 * 255, cut to a whole number: at a = 0.5 that is 44.6,
// stored as 44.
TEST_F(MapTest, OutlinesFadeWithTheSquareOfTheMapsAlphaAndKeepTheirLastShape)
{
    OpenFully();
    TapKey(VK_ESCAPE);
    Run(frameSeconds * 6);
    ASSERT_EQ(map.state, Map::stateClosing);
    // A reference, so the reads below see whatever each frame writes into the ribbon.
    const Ribbon& here = map.items[1].ribbon;
    const float a = map.mapImage.GetAlpha(0);
    // Keeps a away from 0 and 1, where its square would hardly differ from a itself.
    ASSERT_GT(a, 0.1f);
    ASSERT_LT(a, 0.9f);
    EXPECT_EQ(here.vertices[0].colour >> 24, static_cast<std::uint32_t>(a * a * 0.7f * 255));
    // Run until a frame whose alpha byte is 0: that frame rebuilds nothing.
    std::uint32_t last = 0;
    float u = 0;
    int frames = 0;
    // Colour and u are noted before each frame. The loop ends after the first frame whose byte is
    // 0, which takes a below about 0.075, so the notes then hold the last shape that was built.
    do {
        // Ends the loop with a failure should the fade never get there.
        ASSERT_LT(frames++, 600) << "the map never fades out";
        last = here.vertices[0].colour;
        u = here.vertices[0].u;
        Run(frameSeconds);
        ASSERT_TRUE(map.IsActive());
    } while (static_cast<int>(map.mapImage.GetAlpha(0) * map.mapImage.GetAlpha(0) * 0.7f * 255) > 0);
    // The noted colour was still visible, so the equality below shows that the ribbon was left
    // alone and not rebuilt at alpha 0.
    EXPECT_GT(last >> 24, 0u);
    EXPECT_EQ(here.vertices[0].colour, last);
    EXPECT_EQ(here.vertices[0].u, u);
}

TEST_F(MapTest, OnlyAClickOffThePictureCloses)
{
    OpenFully();
    ClickAt(650, 120); // on the picture, in no region
    EXPECT_EQ(map.state, Map::stateOpen);

    // A press on the close button off the picture, released elsewhere.
    MoveTo(620, 670);
    Press();
    Run(frameSeconds);
    // The press alone does not close the map. The release then falls on the picture, so the click
    // is not complete and the map stays open.
    EXPECT_EQ(map.state, Map::stateOpen);
    MoveTo(650, 120);
    Release();
    Run(frameSeconds);
    EXPECT_EQ(map.state, Map::stateOpen);

    ClickAt(60, 720);
    EXPECT_EQ(map.state, Map::stateClosing);
}

TEST_F(MapTest, PointingAtARegionNamesIt)
{
    OpenFully();
    // The centre of the throne's region, which is item 1.
    PointAt(500, 300);
    Run(frameSeconds);
    EXPECT_EQ(map.hoverIndex, 1);
    EXPECT_TRUE(map.helpText.IsActive());
    EXPECT_TRUE(map.helpText.GetText().Equals(u"Throne Room"));
    PointAt(650, 150); // between the regions
    Run(frameSeconds);
    EXPECT_EQ(map.hoverIndex, -1);
    EXPECT_FALSE(map.helpText.IsActive());
}

namespace {

struct OpenCase {
    const char* name;
    // Stands directly inside a navigation scene named place. The scene name Done is special: the
    // test marks that scene complete.
    const char* nested; // inside the location's scene
    int keysHeld;
    // How many interactions count as open. One counts when it can be done now, in a zoom scene
    // below the location that is neither complete nor locked; the location's own and those of a
    // nested navigation scene do not.
    int expected;
};

// The two drop cases differ only in the keys held: the drop needs two, so one key gives 0 and two
// give 1.
const OpenCase openCases[] = {
    {"a click in a zoom scene", R"(<Z type="zoom"><interaction name="I" type="click"/></Z>)", 0, 1},
    {"a click in the location itself", R"(<interaction name="I" type="click"/>)", 0, 0},
    {"a completed scene", R"(<Done type="zoom"><interaction name="I" type="click"/></Done>)", 0, 0},
    {"a locked scene",
     R"(<Z type="zoom"><requires event="Never" lock="true"/><interaction name="I" type="click"/></Z>)", 0, 0},
    {"a nested navigation scene", R"(<N type="nav" path="n"><interaction name="I" type="click"/></N>)", 0, 0},
    {"an event interaction", R"(<Z type="zoom"><interaction name="I" type="event" event="E"/></Z>)", 0, 0},
    {"a type none interaction", R"(<Z type="zoom"><interaction name="I"/></Z>)", 0, 0},
    {"a drop with too few items", R"(<Z type="zoom"><interaction name="I" type="drop" item="key" count="2"/></Z>)",
     1, 0},
    {"a drop with enough items", R"(<Z type="zoom"><interaction name="I" type="drop" item="key" count="2"/></Z>)",
     2, 1},
};

} // namespace

TEST_F(MapTest, CountOpenInteractions)
{
    for (const OpenCase& c : openCases) {
        SCOPED_TRACE(c.name);
        // The key is defined in every case, because the lookup of it below is dereferenced without
        // a check.
        LoadDefinition(std::string("<place type=\"nav\" path=\"p\">") + c.nested + "</place>",
                       R"(<key singular="Item_Key" uses="1" maxCount="5"/>)");
        // Only one case has a scene of this name; in the others the lookup gives null and nothing
        // is changed.
        if (SceneInfo* done = state.FindScene(WideString(u"Done")))
            done->complete = true;
        state.AddItems(*state.FindItem(WideString(u"key")), c.keysHeld);
        // A static function that goes by the location's name, so no map has to be opened.
        EXPECT_EQ(Map::CountOpenInteractions(WideString(u"place")), c.expected);
    }
}

// Opening over the locations in every state (the current one, two with something to do, one
// visited with nothing left, one unknown), a location pointed at and named, the pointer
// between the regions, and a click off the picture closing the map.
TEST_F(MapTest, OpeningPointingAndClosingAsDrawn)
{
    AddHelpTextFrame(); // the name's frame and font
    AddFont("font_talking");
    DrawCourse record(shader, "Game/gameui/records/map.draws", "Map");
    // From here on the frames belong to the record, so this comes before Open. Each Note stands
    // before the frames it describes.
    course = &record;
    MoveTo(640, 740);
    record.Note("opened in the throne room");
    map.Open();
    Run(0.6f);
    record.Note("pointer on the throne room");
    PointAt(500, 300);
    Run(0.6f);
    record.Note("pointer between the regions");
    PointAt(650, 150);
    Run(0.4f);
    record.Note("click off the picture");
    ClickAt(60, 740);
    // ClickAt has already run two frames; these let the fade-out finish before the record is
    // checked.
    Run(0.5f);
    record.Check();
}
