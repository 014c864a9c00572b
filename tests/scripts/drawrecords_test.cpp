// The check that every drawing class has a recorded course a test plays, over today's tree
// and over small trees with one fault each.
#include "scripts/scriptrun.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The script gets the root of the source tree as its only argument, and its verdict comes back in
// two ways. A zero exit code alone isn't enough: whatever lands in errors fails the test too.
// Since errors is streamed into the first check, a failure shows which class or record the script
// named. The tests below run the same script over WriteSmallDrawingTree, where the expected text
// is known.
TEST(DrawRecords, EveryDrawingClassOfTodaysTreeHasARecord)
{
    const ToolRun run = RunScript("drawrecords", {SOURCE_ROOT});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// A set piece drawn through an effect, a base that only its child is made of, the child,
// a base with a pure virtual function, a helper that draws nothing, a stage that calls a
// piece's Render() in an inline body, a scene interface, a platform class that renders,
// what starts the pieces, and a record of each drawing class that a test plays.
void WriteSmallDrawingTree(const TempFolder& tree)
{
    // IEffect is the root of nearly all the drawing classes below: Swing and Burst count as
    // drawing because they derive from it, without declaring a Render() of their own. The
    // interface itself must not be reported, as the clean case expects no output at all.
    tree.Write("Source/Engine/ieffect.h", "#pragma once\nclass IEffect {\npublic:\n    virtual void Render() = 0;\n};\n");
    tree.Write("Source/Strevan/Win32/iscene.h", "#pragma once\nclass IScene {\npublic:\n    virtual void Render() = 0;\n};\n");
    // This interface gives a second way to be a drawing class, through IGameScene and IScene
    // instead of IEffect. The SceneNav case derives from it and must be reported, while the
    // interface, which has pure virtual functions, must not.
    tree.Write("Source/Game/core/igamescene.h",
               "#pragma once\nclass IGameScene : public IScene {\npublic:\n    virtual bool IsZoom() const = 0;\n};\n");
    tree.Write("Source/Game/setpieces/swing.h", "#pragma once\nclass Swing final : public IEffect {\n};\n");
    tree.Write("Source/Game/setpieces/burst.h", "#pragma once\nclass Burst : public IEffect {\n};\n"
                                                "class KegBurst : public Burst {\n};\n"
                                                "class Flicker : public IEffect {\n    virtual void Flick() = 0;\n};\n");
    // Clock and its base draw nothing, though Stage holds both as members. Being started by the
    // game therefore doesn't make a class a drawing class, and a record that covers Clock is a
    // fault.
    tree.Write("Source/Game/setpieces/timer.h", "#pragma once\nclass Timer {\n};\nclass Clock : public Timer {\n};\n");
    // Stage only calls Render() on its member and declares none, so it isn't a drawing class
    // itself. The member also counts as what starts Swing: without a line like this, swing.draws
    // would cover a class that nothing in the game starts.
    tree.Write("Source/Game/setpieces/stage.h",
               "#pragma once\nclass Stage {\npublic:\n    void Show() { swing.Render(); }\n\nprivate:\n"
               "    Swing swing;\n    Timer timer;\n    Clock clock;\n};\n");
    // This is the one place where the small tree makes a KegBurst. It starts the child only: Burst
    // stays a mere base until a case adds its own new, make_unique, member or XML name.
    tree.Write("Source/Game/setpieces/stage.cpp", "void Open() { auto keg = std::make_unique<KegBurst>(); }\n");
    // Window declares Render() just as MenuSystem does in a later case, but it lies under
    // Source/Port. The clean tree passes with it, whereas MenuSystem under Source/Game is
    // reported.
    tree.Write("Source/Port/w32/window.h", "#pragma once\nclass Window {\npublic:\n    void Render();\n};\n");
    // A record's first line has to be its covers line, with the class name after it. The name may
    // be qualified by a file, as in "setpieces/swing.h:Swing", when two drawing classes share it.
    tree.Write("tests/Game/setpieces/records/swing.draws", "covers Swing\n@ 0.00 nothing\n");
    tree.Write("tests/Game/setpieces/records/kegburst.draws", "covers KegBurst\n@ 0.00 nothing\n");
    // The test names this record by its path below tests/, while kegdriver.h below names the other
    // one by its bare file name and from a support header. Both count as playing the record, but a
    // mention in a comment doesn't.
    tree.Write("tests/Game/setpieces/swing_test.cpp",
               "TEST(Swing, Course) { DrawCourse course(shader, \"Game/setpieces/records/swing.draws\", \"Swing\"); }\n");
    tree.Write("tests/Game/setpieces/support/kegdriver.h", "inline void PlayKeg() { PlayCourse(\"kegburst.draws\"); }\n");
}

// A lantern that draws, its members defined, named in a comment and declared ahead, and
// its record played by a test; nothing makes one.
const std::vector<std::pair<const char*, const char*>> lanternNobodyMakes = {
    {"Source/Game/effects/lantern.h",
     "#pragma once\nclass Lantern : public IEffect {\npublic:\n    Lantern();\n    ~Lantern() override;\n"
     "    void Render() override;\n    static Lantern* Make();\n};\n"},
    {"Source/Game/effects/lantern.cpp",
     "// A Lantern glows.\nLantern::Lantern() {}\nLantern::~Lantern() = default;\nvoid Lantern::Render() {}\n"
     "Lantern* Lantern::Make() { return nullptr; }\n"},
    {"Source/Game/effects/glow.h", "#pragma once\nclass Lantern;\n"},
    {"tests/Game/effects/records/lantern.draws", "covers Lantern\n@ 0.00 nothing\n"},
    {"tests/Game/effects/lantern_test.cpp", "DrawCourse course(shader, \"Game/effects/records/lantern.draws\", \"Lantern\");\n"},
};

// The burst's constructors, each giving its action's type.
const char* const burstTypes = "Burst::Burst() { SetTypeName(u\"Action_Burst\"); }\n"
                               "KegBurst::KegBurst() : Burst() { SetTypeName(u\"Action_KegBurst\"); }\n";
// Shared by the four cases that start Burst itself: by new, by make_unique, as a member, and by
// its type name in the content's XML. The location is the class's declaration, not the place that
// makes it, so the message is the same for all of them.
const char* const burstWithoutRecord =
    "Burst draws but no record covers it: give it a draw record (Source/Game/setpieces/burst.h:2)";
// The title's own swing, which draws and is made there.
const char* const swingOfTitle = "namespace {\nstruct Swing : IEffect {\n};\n}\nvoid Title() { Swing swing; }\n";

// Each case becomes a small tree of its own, and a single run of the script checks them all. The
// results are then read back by index: errors[k] belongs to cases[k]. For that reason the list
// must be complete, with the added lantern cases, before the run starts.
TEST(DrawRecords, NamesEachFaultOfTheClassesAndTheirRecords)
{
    struct Case {
        const char* what;
        // Pairs of a path within the tree and the file's whole text. A null text removes the file,
        // as the lost record case does with kegburst.draws.
        std::vector<std::pair<const char*, const char*>> files; // written over the small tree's, added or (none) removed
        // Found as a part of the output, so a case may give only the start of a message. A null
        // pointer is stricter: the tree's output must then be empty.
        const char* fault; // expected in the output; none for a clean tree
        // The number the script's summary line must give. Cases that leave it out get 1, so an
        // unexpected second fault fails them even when the expected message is there.
        int faults = 1;
    };
    // Not const, because entries are changed and appended after the list is built. The last entry
    // has to stay last: the code just below it reaches it through cases.back().
    std::vector<Case> cases = {
        {"a clean tree", {}, nullptr},
        {"a struct of a source file without a record",
         {{"Source/Game/scenes/title.cpp", "namespace {\nstruct TitleGlow : IEffect {\n};\n}\nvoid Title() { TitleGlow glow; }\n"}},
         "TitleGlow draws but no record covers it: give it a draw record (Source/Game/scenes/title.cpp:2)"},
        {"a final class of a qualified interface without a record",
         {{"Source/Game/effects/rope.h", "#pragma once\nclass Rope final : public ::Engine::IEffect {\n};\n"}},
         "Rope draws but no record covers it"},
        {"a template of several bases without a record",
         {{"Source/Game/effects/trail.h",
           "#pragma once\ntemplate <typename T>\nclass Trail : public Pool<T, 4>, public IEffect {\n};\n"}},
         "Trail draws but no record covers it"},
        {"a class nested in one that draws nothing",
         {{"Source/Game/gameui/hud.h", "#pragma once\nclass Hud {\n    class Glint : public IEffect {\n    };\n};\n"}},
         "Glint draws but no record covers it"},
        {"a class that only declares Render()",
         {{"Source/Game/gameui/menusystem.h", "#pragma once\nclass MenuSystem {\npublic:\n    void Render() const;\n};\n"}},
         "MenuSystem draws but no record covers it"},
        {"a scene through the game's scene interface",
         {{"Source/Game/scenes/scenenav.h", "#pragma once\nclass SceneNav : public IGameScene {\n};\n"}},
         "SceneNav draws but no record covers it"},
        {"a record lost", {{"tests/Game/setpieces/records/kegburst.draws", nullptr}}, "KegBurst draws but no record covers it"},
        {"a record of a class that draws nothing",
         {{"tests/Game/setpieces/records/clock.draws", "covers Clock\n@ 0.00 nothing\n"},
          {"tests/Game/setpieces/clock_test.cpp", "PlayCourse(\"clock.draws\");\n"}},
         "tests/Game/setpieces/records/clock.draws covers Clock, which is no drawing class"},
        {"a record without its covers line", {{"tests/Game/setpieces/records/extra.draws", "@ 0.00 nothing\n"},
          {"tests/Game/setpieces/extra_test.cpp", "PlayCourse(\"extra.draws\");\n"}},
         "tests/Game/setpieces/records/extra.draws: the first line must be \"covers\""},
        {"a record no test plays",
         {{"tests/Game/setpieces/records/swing2.draws", "covers Swing\n@ 0.00 nothing\n"}},
         "tests/Game/setpieces/records/swing2.draws: no test plays this record: no source under tests/ names it"},
        {"a record only a note names",
         {{"tests/Game/setpieces/swing_test.cpp", "// Plays Game/setpieces/records/swing.draws, once.\n"}},
         "tests/Game/setpieces/records/swing.draws: no test plays this record"},
        {"a record of a class nothing starts", lanternNobodyMakes,
         "tests/Game/effects/records/lantern.draws covers Lantern, which nothing in the game starts"},
        {"a base the game makes with new", {{"Source/Game/setpieces/yard.cpp", "Burst* Spill() { return new Burst; }\n"}},
         burstWithoutRecord},
        {"a base the game makes with make_unique",
         {{"Source/Game/setpieces/yard.cpp", "void Spill() { auto burst = std::make_unique<::Burst>(); }\n"}},
         burstWithoutRecord},
        {"a base the game holds as a member",
         {{"Source/Game/setpieces/yard.h", "#pragma once\nclass Yard {\n    Burst burst{};\n};\n"}}, burstWithoutRecord},
        {"a base the game holds by pointer, reference and its child only",
         {{"Source/Game/setpieces/yard.h",
           "#pragma once\nclass Yard {\n    Burst* burst = nullptr;\n    const Burst& last;\n"
           "    std::unique_ptr<Burst> owned;\n    KegBurst keg;\n};\n"},
          {"Source/Game/setpieces/burst.cpp", burstTypes}},
         nullptr},
        {"a base the content's XML names by its type",
         {{"Source/Game/setpieces/burst.cpp", burstTypes},
          {"content/media/xml/game.xml", "<game>\n  <yard type=\"action\" class=\"Action_Burst\"/>\n</game>\n"}},
         burstWithoutRecord},
        {"a child the content's XML names by its type",
         {{"Source/Game/setpieces/burst.cpp", burstTypes},
          {"content/media/xml/game.xml", "<game>\n  <yard type=\"action\" class=\"Action_KegBurst\"/>\n</game>\n"}},
         nullptr},
        {"a source file's own class of a drawing class's name, and its child",
         {{"Source/Game/scenes/title.cpp",
           "namespace {\nstruct Swing {\n    float x;\n};\nstruct Wide : Swing {\n};\n}\nvoid Title() { Wide wide; }\n"}},
         nullptr},
        {"a source file's own drawing class of a header class's name",
         {{"Source/Game/scenes/title.cpp", swingOfTitle},
          {"tests/Game/setpieces/records/swing.draws", "covers setpieces/swing.h:Swing\n@ 0.00 nothing\n"}},
         "title.cpp:Swing draws but no record covers it: give it a draw record (Source/Game/scenes/title.cpp:2)"},
        {"a record naming a name two drawing classes share",
         {{"Source/Game/scenes/title.cpp", swingOfTitle},
          {"tests/Game/scenes/records/title.draws", "covers title.cpp:Swing\n@ 0.00 nothing\n"},
          {"tests/Game/scenes/title_test.cpp", "PlayCourse(\"title.draws\");\n"}},
         "tests/Game/setpieces/records/swing.draws covers Swing, a name 2 drawing classes share: name one as "
         "title.cpp:Swing or swing.h:Swing",
         2},
        {"a record of a class only a source file's own class of its name starts", lanternNobodyMakes,
         "tests/Game/effects/records/lantern.draws covers Lantern, which nothing in the game starts"},
    };
    // Completes the last case, which started as a copy of lanternNobodyMakes, so the shared list
    // is left as it was. The file has a Lantern of its own in an unnamed namespace, and that is
    // the one Light() makes. The effect in lantern.h is still started by nothing, and its record
    // is still a fault.
    cases.back().files.push_back(
        {"Source/Game/effects/porch.cpp", "namespace {\nstruct Lantern {\n};\n}\nvoid Light() { Lantern lantern; }\n"});
    // Each way of starting the lantern makes it pass.
    for (const char* start : {"void Light() { auto lantern = std::make_unique<Lantern>(); }\n",
                              "class Porch {\n    Lantern lantern;\n};\n",
                              "void Light()\n{\n    Lantern::Make();\n}\n",
                              "static const bool lit = Effects::Register<Lantern>(\"lantern\");\n"}) {
        // The snippet serves as the case's name in the trace and, below, as the text of porch.cpp.
        // The four stand for make_unique, a member, a call of the class's static function from
        // outside, and a template argument of a registration. The null fault means that any one of
        // them is enough to clear the lantern's record.
        cases.push_back({start, lanternNobodyMakes, nullptr});
        cases.back().files.push_back({"Source/Game/effects/porch.cpp", start});
    }
    // The callback fills the tree of case k. It captures by reference, so cases must stay
    // unchanged until the run is over.
    const TreesRun run = RunScriptOverTrees("drawrecords", cases.size(), [&](const TempFolder& tree, std::size_t k) {
        // The small tree has to come first, as a case's files replace or remove some of those
        // written here.
        WriteSmallDrawingTree(tree);
        // Both branches of the choice must have the same type, so the bool that remove() returns
        // is cast to void to match Write().
        for (const auto& [file, text] : cases[k].files)
            text ? tree.Write(file, text) : void(std::filesystem::remove(tree / file));
    });
    // One exit code stands for all the trees, and it is 1 because some of them have faults. It
    // says nothing about the clean cases, which are judged by their own empty output below.
    EXPECT_EQ(run.exitCode, 1) << run.unclaimed;
    EXPECT_EQ(run.unclaimed, "");
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        const std::string& errors = run.errors[k];
        if (!cases[k].fault) {
            EXPECT_EQ(errors, "");
            continue;
        }
        EXPECT_NE(errors.find(cases[k].fault), std::string::npos) << errors;
        // The text before the number makes the match exact: with one fault expected, neither "2
        // fault(s)" nor "11 fault(s)" fits.
        EXPECT_NE(errors.find("drawrecords: " + std::to_string(cases[k].faults) + " fault(s)"), std::string::npos)
            << errors;
    }
}

// The listing leaves the verdict as it is: MenuSystem has no record, so the exit code is 1 with
// --list too.
TEST(DrawRecords, ListsTheDrawingClassesAndTheirRecordsWhenAsked)
{
    TempFolder tree;
    WriteSmallDrawingTree(tree);
    // Adds a started-by-nobody class with a Render() but no record, so that the listing has a line
    // of the "no record" kind to show.
    tree.Write("Source/Game/gameui/menusystem.h", "#pragma once\nclass MenuSystem {\npublic:\n    void Render();\n};\n");
    // Without --list the same tree puts nothing in output, although it has a fault.
    EXPECT_EQ(RunScript("drawrecords", {tree.Path().string()}).output, "");
    const ToolRun run = RunScript("drawrecords", {"--list", tree.Path().string()});
    // The whole listing is compared, so order and absences count as well. The classes come by
    // name, not by path: KegBurst, MenuSystem, Swing. Burst, Flicker, Clock, Stage and Window must
    // not appear.
    EXPECT_EQ(run.output, "KegBurst Source/Game/setpieces/burst.h:4: tests/Game/setpieces/records/kegburst.draws\n"
                          "MenuSystem Source/Game/gameui/menusystem.h:2: no record\n"
                          "Swing Source/Game/setpieces/swing.h:2: tests/Game/setpieces/records/swing.draws\n");
    EXPECT_EQ(run.exitCode, 1) << run.errors;
}

} // namespace
