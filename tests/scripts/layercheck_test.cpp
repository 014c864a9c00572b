// The layer check over today's tree, over a copy of it with an include planted up a
// layer, and over small trees with one fault each.
#include "scripts/scriptrun.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Runs the check on the real layer list in the source tree. The next test plants a fault in a copy
// of that same tree, which shows that passing here isn't just the script overlooking its includes.
TEST(LayerCheck, TodaysTreePasses)
{
    const ToolRun run = RunScript("layercheck", {SOURCE_ROOT});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// Works on a temporary copy, so the real sources are never touched. Unlike the small trees further
// down, this one has the program's real layers, and the message must give their names.
TEST(LayerCheck, CatchesAnIncludePlantedUpALayerOfTheTree)
{
    TempFolder copy;
    // Only Source is copied, with the layer list in it. Without the recursive option the files in
    // its sub-folders would be left out, loadjob.cpp among them.
    std::filesystem::copy(SOURCE_ROOT "/Source", copy / "Source", std::filesystem::copy_options::recursive);
    const std::filesystem::path planted = copy / "Source/Strevan/Resources/loadjob.cpp";
    const std::string text = TempFolder::Read(planted);
    const std::size_t secondLine = text.find('\n') + 1;
    copy.Write("Source/Strevan/Resources/loadjob.cpp",
               text.substr(0, secondLine) + "#include \"Game/app/tmrprocess.h\"\n" + text.substr(secondLine));

    const ToolRun run = RunScript("layercheck", {copy.Path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Source/Strevan/Resources/loadjob.cpp:2: includes \"Game/app/tmrprocess.h\" from layer "
                              "game_app, above its own layer strevan_resources"),
              std::string::npos)
        << run.errors;
}

// Layers low, mid (links low), side (links low) and top (links mid), each with a file
// that includes only what it may.
void WriteSmallLayers(const TempFolder& tree, const std::string& lowDeps = "")
{
    tree.Write("Source/CMakeLists.txt", "# The layers.\n"
                                        "strevan_layer(low DIRS Source/Low " + lowDeps + ")\n"
                                        "strevan_layer(mid DIRS Source/Mid DEPS low)\n"
                                        "strevan_layer(side DIRS Source/Side DEPS low)\n"
                                        "strevan_layer(top DIRS Source/Top\n"
                                        "  EXCLUDE Source/Top/main DEPS mid)\n"
                                        "add_executable(program Top/main/main.cpp)\n"
                                        "target_link_libraries(program PRIVATE top)\n");
    tree.Write("Source/Low/low.h", "#pragma once\n");
    tree.Write("Source/Mid/mid.h", "#pragma once\n#include \"Low/low.h\"\n");
    // A standard header in angle brackets is no fault, unlike SDL.h in a case below.
    tree.Write("Source/Side/side.cpp", "#include \"Low/low.h\"\n#include <vector>\n");
    // top names only mid as its dependency, yet may include from low, which it reaches through
    // mid.
    tree.Write("Source/Top/top.cpp", "#include \"Mid/mid.h\"\n#include \"Low/low.h\"\n");
    // Nothing writes a Top/top.h, and the clean case passes all the same: the path in the include
    // is enough to tell the layer.
    tree.Write("Source/Top/main/main.cpp", "#include \"Top/top.h\"\n");
}

// Each case has its own tree and its own run of the script, so the exit code can be checked case
// by case.
TEST(LayerCheck, NamesEachFaultWithItsFileAndLine)
{
    struct Case {
        const char* what;
        // Null when the case adds no file: for the clean tree, and where the fault lies in
        // lowDeps.
        const char* file;  // written over the small tree's file, or added
        const char* text;
        const char* lowDeps;
        const char* fault; // expected in the output
    };
    const Case cases[] = {
        {"a clean tree", nullptr, nullptr, "", nullptr},
        {"an include up a layer", "Source/Low/low.cpp", "#include <string>\n#include \"Mid/mid.h\"\n", "",
         "Source/Low/low.cpp:2: includes \"Mid/mid.h\" from layer mid, above its own layer low"},
        {"an include up from a sub-folder", "Source/Mid/piece/piece.cpp", "\n\n#include \"Top/top.h\"\n", "",
         "Source/Mid/piece/piece.cpp:3: includes \"Top/top.h\" from layer top"},
        {"an include from a layer below that is not linked", "Source/Side/side.h", "#include \"Mid/mid.h\"\n", "",
         "Source/Side/side.h:1: includes \"Mid/mid.h\" from layer mid, which side does not link"},
        {"a program's include its link line misses", "Source/Top/main/main.cpp", "#include \"Side/side.h\"\n", "",
         "Source/Top/main/main.cpp:1: includes \"Side/side.h\" from layer side, which program does not link"},
        {"a layer linking one above it", nullptr, nullptr, "DEPS mid",
         "Source/CMakeLists.txt:2: layer low links mid, which is not below it"},
        {"a platform header outside the port", "Source/Mid/window.cpp", "#include <SDL.h>\n", "",
         "Source/Mid/window.cpp:1: #include <SDL.h>: only Source/Port includes the platform libraries"},
        {"a file in no layer", "Source/Loose/loose.cpp", "\n", "", "Source/Loose/loose.cpp:1: lies in no layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tree;
        WriteSmallLayers(tree, c.lowDeps);
        if (c.file)
            tree.Write(c.file, c.text);
        const ToolRun run = RunScript("layercheck", {tree.Path().string()});
        if (!c.fault) {
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_NE(run.errors.find(c.fault), std::string::npos) << run.errors;
        // The count must be 1, so a case whose file sets off a second complaint fails.
        EXPECT_NE(run.errors.find("layercheck: 1 fault(s)"), std::string::npos) << run.errors;
    }
}

} // namespace
