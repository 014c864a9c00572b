// The demo checker's modes that change a data folder, run as the program.
#include "Engine/gamesave.h"
#include "Strevan/Common/memorystream.h"
#include "support/tempfolder.h"
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

const std::uint8_t testDigest[20] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};

std::string GameFolder(const TempFolder& folder)
{
    std::string path = folder.Path().string() + "/";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(DemoCheck, DamageFlipsFourBytesOfTheFirstProfileAndTheStoreFindsThem)
{
    TempFolder folder;
    const std::string profile(3000, 'p');
    {
        GameSave store;
        store.Init(GameFolder(folder).c_str(), 1, testDigest, testDigest);
        ASSERT_TRUE(store.SaveProfileBuffer("profile1", profile.data(), static_cast<std::int32_t>(profile.size())));
        ASSERT_TRUE(store.SaveProfileBuffer("profile2", profile.data(), static_cast<std::int32_t>(profile.size())));
    }
    const std::string before = TempFolder::Read(folder / "profile1.sav");

    const ToolRun run = RunTool(DEMOCHECK, {"damage", folder.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string damaged = TempFolder::Read(folder / "profile1.sav");
    ASSERT_EQ(damaged.size(), before.size());
    std::size_t changed = 0;
    for (std::size_t at = 0; at < damaged.size(); ++at)
        changed += damaged[at] != before[at];
    EXPECT_EQ(changed, 4u);

    GameSave store;
    store.Init(GameFolder(folder).c_str(), 1, testDigest, testDigest);
    for (const char* name : {"profile1", "profile2"}) {
        MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
        bool corrupt = false;
        const bool damagedOne = std::string(name) == "profile1";
        EXPECT_EQ(store.LoadProfile(name, out, &corrupt), !damagedOne) << name;
        EXPECT_EQ(corrupt, damagedOne) << name;
    }
    EXPECT_EQ(TempFolder::Read(folder / "profile1.sav.damaged"), damaged);
}

TEST(DemoCheck, DamageNeedsAProfileToDamage)
{
    TempFolder empty;
    TempFolder tiny;
    tiny.Write("profile1.sav", "abc");
    struct Case {
        ToolRun run;
        int exitCode;
    };
    const Case cases[] = {
        {RunTool(DEMOCHECK, {"damage"}), 2},
        {RunTool(DEMOCHECK, {"damage", empty.Path().string()}), 1},
        {RunTool(DEMOCHECK, {"damage", tiny.Path().string()}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run.exitCode, c.exitCode) << c.run.errors;
        EXPECT_NE(c.run.errors.find(c.exitCode == 2 ? "usage" : "profile1.sav"), std::string::npos) << c.run.errors;
    }
    EXPECT_EQ(TempFolder::Read(tiny / "profile1.sav"), "abc");
}

} // namespace
