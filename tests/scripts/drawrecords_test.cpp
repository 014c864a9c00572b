// The check that every drawing class has a recorded course, over today's tree and over
// small trees with one fault each.
#include "support/tempfolder.h"
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string drawRecords = SOURCE_ROOT "/scripts/drawrecords";

TEST(DrawRecords, EveryDrawingClassOfTodaysTreeHasARecord)
{
    const ToolRun run = RunTool(drawRecords, {SOURCE_ROOT});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// A set piece drawn through an effect, a base that only its child is made of, the child,
// a base with a pure virtual function, a helper that draws nothing, and a record of each
// drawing class.
void WriteSmallDrawingTree(const TempFolder& tree)
{
    tree.Write("Source/Engine/ieffect.h", "#pragma once\nclass IEffect {\npublic:\n    virtual void Render() = 0;\n};\n");
    tree.Write("Source/Game/setpieces/swing.h", "#pragma once\nclass Swing final : public IEffect {\n};\n");
    tree.Write("Source/Game/setpieces/burst.h", "#pragma once\nclass Burst : public IEffect {\n};\n"
                                                "class KegBurst : public Burst {\n};\n"
                                                "class Flicker : public IEffect {\n    virtual void Flick() = 0;\n};\n");
    tree.Write("Source/Game/setpieces/timer.h", "#pragma once\nclass Timer {\n};\nclass Clock : public Timer {\n};\n");
    tree.Write("tests/Game/setpieces/records/swing.draws", "covers Swing\n@ 0.00 nothing\n");
    tree.Write("tests/Game/setpieces/records/kegburst.draws", "covers KegBurst\n@ 0.00 nothing\n");
}

TEST(DrawRecords, NamesEachClassWithoutARecordAndEachRecordOfNoDrawingClass)
{
    struct Case {
        const char* what;
        const char* file; // written over the small tree's file, or added
        const char* text;
        const char* fault; // expected in the output
    };
    const Case cases[] = {
        {"a clean tree", nullptr, nullptr, nullptr},
        {"a new piece without a record", "Source/Game/setpieces/rope.h",
         "#pragma once\nclass Rope : public Swing {\n};\n",
         "Rope draws but no record covers it"},
        {"a struct of a piece without a record", "Source/Game/setpieces/chunk.h",
         "#pragma once\nstruct Chunk : Swing {\n};\n", "Chunk draws but no record covers it"},
        {"an engine layer without a record", "Source/Engine/fade.h",
         "#pragma once\nclass Fade : public IEffect {\n};\n", "Fade draws but no record covers it"},
        {"a record lost", "tests/Game/setpieces/records/kegburst.draws", "", "KegBurst draws but no record covers it"},
        {"a record of a class that draws nothing", "tests/Game/setpieces/records/clock.draws",
         "covers Clock\n@ 0.00 nothing\n", "covers Clock, which is no drawing class"},
        {"a record without its covers line", "tests/Game/setpieces/records/extra.draws", "@ 0.00 nothing\n",
         "extra.draws: the first line must be \"covers\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tree;
        WriteSmallDrawingTree(tree);
        if (c.file)
            tree.Write(c.file, c.text);
        const ToolRun run = RunTool(drawRecords, {tree.Path().string()});
        if (!c.fault) {
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(run.errors, "");
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_NE(run.errors.find(c.fault), std::string::npos) << run.errors;
        for (const std::string base : {"Burst", "Flicker"})
            EXPECT_TRUE(run.errors.rfind(base + " draws", 0) != 0 &&
                        run.errors.find("\n" + base + " draws") == std::string::npos)
                << base << " is a base, recorded through what derives from it";
    }
}

} // namespace
