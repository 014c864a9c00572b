// The demo checker's modes that change a data folder, run as the program.
#include "Engine/gamesave.h"
#include "Strevan/Common/memorystream.h"
#include "support/bitmapfile.h"
#include "support/tempfolder.h"
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Passed for both digests by every store in these tests, so a store opened later differs from the
// one that saved only in what it finds on disk.
const std::uint8_t testDigest[20] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};

// The folder as these tests give it to GameSave::Init, with backslashes and one at the end:
// "/tmp/x" becomes "\tmp\x\". The last slash is added before the replacement so that it is turned
// as well. The tool is given the plain path instead.
std::string GameFolder(const TempFolder& folder)
{
    std::string path = folder.Path().string() + "/";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Saves two profiles, lets the tool damage the folder, then opens a new store on it. The second
// profile is the control: it must still load, which shows that the damage stayed in the first.
TEST(DemoCheck, DamageFlipsFourBytesOfTheFirstProfileAndTheStoreFindsThem)
{
    TempFolder folder;
    const std::string profile(3000, 'p');
    {
        // The inner block ends this store before the tool changes the folder, so the store opened
        // afterwards has to work from the files.
        GameSave store;
        store.Init(GameFolder(folder).c_str(), 1, testDigest, testDigest);
        ASSERT_TRUE(store.SaveProfileBuffer("profile1", profile.data(), static_cast<std::int32_t>(profile.size())));
        ASSERT_TRUE(store.SaveProfileBuffer("profile2", profile.data(), static_cast<std::int32_t>(profile.size())));
    }
    // Has to be read before the tool runs, as it is what the damaged file is compared with.
    const std::string before = TempFolder::Read(folder / "profile1.sav");

    const ToolRun run = RunTool(DEMOCHECK, {"damage", folder.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string damaged = TempFolder::Read(folder / "profile1.sav");
    // Stops the test on a different length, because the loop below uses the same index in both
    // strings.
    ASSERT_EQ(damaged.size(), before.size());
    std::size_t changed = 0;
    // Each comparison adds 0 or 1, so the sum is the number of positions that differ, wherever
    // they lie.
    for (std::size_t at = 0; at < damaged.size(); ++at)
        changed += damaged[at] != before[at];
    EXPECT_EQ(changed, 4u);

    GameSave store;
    store.Init(GameFolder(folder).c_str(), 1, testDigest, testDigest);
    for (const char* name : {"profile1", "profile2"}) {
        // A new stream and a cleared flag for each profile, so the result for profile1 can't leak
        // into the check of profile2.
        MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
        bool corrupt = false;
        const bool damagedOne = std::string(name) == "profile1";
        // Both answers must agree: profile1 fails to load and is reported corrupt, profile2 loads
        // and is not.
        EXPECT_EQ(store.LoadProfile(name, out, &corrupt), !damagedOne) << name;
        EXPECT_EQ(corrupt, damagedOne) << name;
    }
    // The store is expected to keep the bad file's exact bytes under a second name, so this
    // compares with the bytes read after the damage, not before it.
    EXPECT_EQ(TempFolder::Read(folder / "profile1.sav.damaged"), damaged);
}

// Covers the other kind of damage: system.sav is emptied while the profile keeps its bytes, and a
// new store must still load that profile.
TEST(DemoCheck, DamageEmptiesTheDirectoryAndTheStoreTakesTheProfilesBack)
{
    TempFolder folder;
    const std::string profile(3000, 'p');
    {
        GameSave store;
        store.Init(GameFolder(folder).c_str(), 1, testDigest, testDigest);
        ASSERT_TRUE(store.SaveProfileBuffer("profile1", profile.data(), static_cast<std::int32_t>(profile.size())));
    }
    const std::string before = TempFolder::Read(folder / "profile1.sav");

    const ToolRun run = RunTool(DEMOCHECK, {"damage", folder.Path().string(), "--empty-directory"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(TempFolder::Read(folder / "system.sav"), "");
    EXPECT_EQ(TempFolder::Read(folder / "profile1.sav"), before);

    GameSave store;
    store.Init(GameFolder(folder).c_str(), 1, testDigest, testDigest);
    MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
    EXPECT_TRUE(store.LoadProfile("profile1", out, nullptr));
    // Built with the stream's size, so a profile that came back short or long fails as surely as
    // one with wrong bytes.
    EXPECT_EQ(std::string(out.Bytes(), static_cast<std::size_t>(out.GetSize())), profile);
    // Getting the profile back isn't enough; the store must also report that its directory was
    // damaged.
    EXPECT_TRUE(store.TakeDirectoryDamage());
}

// Exit code 2 stands for arguments the tool doesn't accept, here a missing folder or an unknown
// option, and 1 for a folder without a profile it can damage. The three-byte profile counts as too
// little in both modes.
TEST(DemoCheck, DamageNeedsAProfileToDamage)
{
    TempFolder empty;
    TempFolder tiny;
    tiny.Write("profile1.sav", "abc");
    struct Case {
        ToolRun run;
        int exitCode;
    };
    // The tool runs while this array is being filled, so all five runs are over before the first
    // check.
    const Case cases[] = {
        {RunTool(DEMOCHECK, {"damage"}), 2},
        {RunTool(DEMOCHECK, {"damage", empty.Path().string()}), 1},
        {RunTool(DEMOCHECK, {"damage", tiny.Path().string()}), 1},
        {RunTool(DEMOCHECK, {"damage", tiny.Path().string(), "--empty-directory"}), 1},
        {RunTool(DEMOCHECK, {"damage", tiny.Path().string(), "--flip-directory"}), 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run.exitCode, c.exitCode) << c.run.errors;
        // The text must fit the code: usage help for 2, a message that mentions a .sav file for 1.
        EXPECT_NE(c.run.errors.find(c.exitCode == 2 ? "usage" : ".sav"), std::string::npos) << c.run.errors;
    }
    // Checked after the last run, so none of the three refused calls on this folder may have
    // touched the file.
    EXPECT_EQ(TempFolder::Read(tiny / "profile1.sav"), "abc");
}

// Grass of the demo's first scene, 8 x 6, with a white pixel at (5, 4) and one at (1, 1)
// that is off by less than the tolerance.
Bitmap Grass()
{
    // Pixels are stored row by row, so (x, y) lies at y * 8 + x: the white one at 4 * 8 + 5 = 37,
    // the other at 1 * 8 + 1 = 9.
    Bitmap grass{8, 6, std::vector<std::uint32_t>(48, 0x6DB353)};
    grass.pixels[4 * 8 + 5] = 0xFFFFFF;
    // Each channel is 3 away from the grass: 70 against 6D, B0 against B3, 50 against 53.
    grass.pixels[1 * 8 + 1] = 0x70B050;
    return grass;
}

TEST(DemoCheck, ShotChecksReadRectanglesOfOneOrTwoPictures)
{
    TempFolder folder;
    const std::string grass = (folder / "grass.bmp").string();
    const std::string moved = (folder / "moved.bmp").string();
    const std::string wide = (folder / "wide.bmp").string();
    const std::string broken = (folder / "broken.bmp").string();
    folder.Write("grass.bmp", Grass().Encode());
    Bitmap changed = Grass();
    // Black at (6, 2), inside the rectangle 5, 1, 2, 2 that must show a change and outside 0, 0,
    // 4, 4 that must not.
    changed.pixels[2 * 8 + 6] = 0x000000;
    folder.Write("moved.bmp", changed.Encode());
    folder.Write("wide.bmp", Bitmap{9, 6, std::vector<std::uint32_t>(54, 0x6DB353)}.Encode());
    // Cut off after 80 bytes, so the file ends before its picture does.
    folder.Write("broken.bmp", Grass().Encode().substr(0, 80));

    struct Case {
        const char* what;
        // For shot, differs and holds: the picture, its expected width and height, a point or a
        // rectangle as x, y, width, height, then a colour. For changed: two pictures and a
        // rectangle, with no expected size.
        std::vector<std::string> arguments;
        int exitCode;
        const char* message; // in what it prints, when it fails
    };
    // Exit code 0 means the check held, 1 that a picture failed it or couldn't be used, 2 that the
    // arguments make no sense. The rectangle 4, 3, 2, 2 covers columns 4 to 5 and rows 3 to 4, so
    // it takes in the white pixel. The rectangle 0, 0, 4, 4 holds the slightly different pixel at
    // (1, 1) and must still count as all grass. One that starts at column 6 and is 4 wide would
    // end at 10, past the width of 8, and is refused as usage.
    const Case cases[] = {
        {"shot: the white pixel", {"shot", grass, "8", "6", "5", "4", "ffffff"}, 0, ""},
        {"shot: a wrong colour", {"shot", grass, "8", "6", "5", "4", "000000"}, 1, "pixel (5, 4) is FFFFFF"},
        {"differs: the white pixel shows", {"differs", grass, "8", "6", "4", "3", "2", "2", "6db353"}, 0, ""},
        {"differs: flat grass", {"differs", grass, "8", "6", "0", "0", "4", "4", "6db353"}, 1,
         "rectangle (0, 0, 4, 4) is all 6DB353"},
        {"differs: another colour", {"differs", grass, "8", "6", "0", "0", "4", "4", "000000"}, 0, ""},
        {"differs: another size", {"differs", grass, "9", "6", "0", "0", "4", "4", "6db353"}, 1, "picture is 8x6"},
        {"differs: past the edge", {"differs", grass, "8", "6", "6", "4", "4", "4", "6db353"}, 2, "usage"},
        {"differs: no area", {"differs", grass, "8", "6", "0", "0", "0", "4", "6db353"}, 2, "usage"},
        {"holds: the white pixel", {"holds", grass, "8", "6", "4", "3", "2", "2", "ffffff"}, 0, ""},
        {"holds: none in flat grass", {"holds", grass, "8", "6", "0", "0", "4", "3", "ffffff"}, 1,
         "has no pixel of FFFFFF"},
        {"holds: no area", {"holds", grass, "8", "6", "0", "0", "0", "4", "ffffff"}, 2, "usage"},
        {"differs: a broken file", {"differs", broken, "8", "6", "0", "0", "4", "4", "6db353"}, 1, "not a whole"},
        {"differs: too few arguments", {"differs", grass, "8", "6", "0", "0", "4", "4"}, 2, "usage"},
        {"changed: the moved pixel", {"changed", grass, moved, "5", "1", "2", "2"}, 0, ""},
        {"changed: elsewhere", {"changed", grass, moved, "0", "0", "4", "4"}, 1,
         "rectangle (0, 0, 4, 4) is the same in both shots"},
        {"changed: one shot wider", {"changed", grass, wide, "0", "0", "4", "4"}, 1, "picture is 9x6"},
        {"changed: past the edge", {"changed", grass, moved, "0", "0", "9", "1"}, 2, "usage"},
        {"changed: a missing file", {"changed", grass, (folder / "none.bmp").string(), "0", "0", "1", "1"}, 1,
         "not a whole"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, since the checks are the same for the whole table.
        SCOPED_TRACE(c.what);
        const ToolRun run = RunTool(DEMOCHECK, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

} // namespace
