// The check that no two files of one target define the same file-local name, over
// today's build and over small targets with one clash or one look-alike each.
#include "scripts/scriptrun.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace {

// This runs over the real build folder, so a clash between the program's own sources fails here
// with the script's report as the message. A passing run must also print no errors.
TEST(PrivateNames, TodaysBuildPasses)
{
    const ToolRun run = RunScript("privatenames", {BUILD_ROOT});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// A build folder whose target "game" has a.cpp and b.cpp with the given texts, and whose
// target "other" has c.cpp.
void WriteSourceLists(const TempFolder& build, const std::string& a, const std::string& b,
                      const std::string& c = "")
{
    // The first line of each list is the folder that a.cpp and the other relative names are found
    // in. The unity file lies outside that folder, so it is listed by its full path.
    const std::string source = (build / "src").string();
    build.Write("targetsources/game.sources",
                source + "\na.cpp\nb.cpp\n" + (build / "made/unity_0_cxx.cxx").string() + "\nshared.h\n");
    build.Write("targetsources/other.sources", source + "\nc.cpp\n");
    build.Write("src/a.cpp", a);
    build.Write("src/b.cpp", b);
    build.Write("src/c.cpp", c);
    // The header is listed in "game" and has a Helper of its own. TargetsAreCheckedApart puts
    // another Helper in a.cpp and still expects exit code 0, so a header's private name must not
    // count towards a clash.
    build.Write("src/shared.h", "namespace {\nint Helper() { return 0; }\n}\n");
    build.Write("made/unity_0_cxx.cxx", "#include \"a.cpp\"\n#include \"b.cpp\"\n");
}

// All the small trees go through a single run of the script, and the loop then judges each tree by
// its own lines. A new row needs only its two texts and the name expected, or nullptr for a
// look-alike that must give no report.
TEST(PrivateNames, NamesBothFilesOfAClash)
{
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        const char* clash; // the name reported, or none
    };
    // A clash goes by name alone: in the first row int Helper() and float Helper(float) differ in
    // type and parameters and still count. The rows with nullptr mark the limits. A const at
    // namespace scope is private to its file, but extern const and inline constexpr are not, and
    // members, locals, aliases and words inside comments or strings don't count. The row with u'"'
    // guards the reading of literals: if that quote were taken as the start of a string, the
    // Helper after it would be missed.
    const Case cases[] = {
        {"helpers in unnamed namespaces", "namespace {\nint Helper() { return 1; }\n}\n",
         "#include <cmath>\n\nnamespace {\n\nfloat Helper(float x)\n{\n    return x;\n}\n} // namespace\n", "Helper"},
        {"a static function and a helper", "static void Start(int) {}\n",
         "namespace {\nvoid Start(const char* image) {}\n}\n", "Start"},
        {"constants at namespace scope", "constexpr float focal = 500;\n",
         "namespace game {\nconst int focal[2] = {1, 2};\n}\n", "focal"},
        {"classes in unnamed namespaces", "namespace {\nstruct Fixture {\n    int a;\n};\n}\n",
         "namespace {\nclass Fixture final : public Base {};\n}\n", "Fixture"},
        {"a helper after a test macro's body", "namespace {\nTEST(Suite, Name)\n{\n    int x{1};\n}\nint Bytes() { return 0; }\n}\n",
         "namespace {\nstd::string Bytes(int n) { return {}; }\n}\n", "Bytes"},
        {"a helper after a member's and an operator's definitions",
         "void Piece::Run()\n{\n    Start();\n}\nbool operator==(const A& a, const A& b) { return true; }\n"
         "namespace {\nint Helper() { return 1; }\n}\n",
         "namespace {\nint Helper(int n) { return n; }\n}\n", "Helper"},
        {"a helper after a prefixed character literal",
         "constexpr char16_t quote = u'\"';\nnamespace {\nint Helper() { return 1; }\n}\n",
         "namespace {\nint Helper(int n) { return n; }\n}\n", "Helper"},
        {"constants named as the platform's are", "constexpr DWORD ERROR_NOT_OWNER = 288;\n",
         "namespace {\nconstexpr long ERROR_NOT_OWNER = 288;\n}\n", "ERROR_NOT_OWNER"},
        {"a static function and a helper after attributes",
         "[[nodiscard]] static float Squared(float x) { return x * x; }\n",
         "namespace {\n[[nodiscard, maybe_unused]] float Squared(int x) { return x; }\n}\n", "Squared"},
        {"constants after attributes", "[[maybe_unused]] constexpr int k = 1;\n",
         "[[maybe_unused]] static const char* k = \"k\";\n", "k"},
        {"a template after an attribute",
         "template <typename T>\n[[nodiscard]] static T Twice(T x)\n{\n    return x + x;\n}\n",
         "[[nodiscard]] static int Twice(int x) { return 2 * x; }\n", "Twice"},
        {"members of classes", "struct A {\n    static constexpr float focal = 1;\n    void Start();\n};\n",
         "struct B {\n    static constexpr float focal = 2;\n    void Start();\n};\nvoid B::Start() {}\n", nullptr},
        {"functions other files may call", "namespace game {\nvoid Start() {}\n}\nint Count(int n) { return n; }\n",
         "void Start() {}\nextern const int Count = 1;\ninline constexpr int Count2 = 2;\n", nullptr},
        {"functions and constants after attributes that other files may use",
         "[[nodiscard]] int Count(int n) { return n; }\n[[maybe_unused]] extern const int focal = 1;\n",
         "[[nodiscard]] int Count(int n);\n[[maybe_unused]] inline constexpr int focal = 1;\n", nullptr},
        {"names in comments and text", "// namespace { void Helper(); }\nconst char* text = \"static int Helper()\";\n",
         "/* constexpr int Helper = 1; */\nnamespace {\nint Other() { return 0; }\n}\n", nullptr},
        {"aliases of one type", "namespace {\nusing Bytes = std::vector<char>;\n}\n",
         "namespace {\nusing Bytes = std::vector<char>;\nusing std::string;\n}\n", nullptr},
        {"locals and lambdas in function bodies", "void A()\n{\n    constexpr int step = 1;\n    auto f = [] {};\n}\n",
         "void B()\n{\n    const int step = 2;\n}\n", nullptr},
    };
    const TreesRun run = RunScriptOverTrees("privatenames", std::size(cases), [&](const TempFolder& build, std::size_t k) {
        WriteSourceLists(build, cases[k].a, cases[k].b);
    });
    // One exit code covers all the trees, so it is 1 as soon as any row clashes and can't show
    // which one did. The per-tree checks below do that.
    EXPECT_EQ(run.exitCode, 1) << run.unclaimed;
    // Lines that begin with no tree's path end up here, so a script that breaks off with a message
    // of its own fails the test even if the other lines look right.
    EXPECT_EQ(run.unclaimed, "");
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const std::string& errors = run.errors[k];
        // A look-alike tree must have no lines at all, not even a summary.
        if (!c.clash) {
            EXPECT_EQ(errors, "");
            continue;
        }
        // RunScriptOverTrees has already cut the tree's path from the front of each line, so for
        // the first row this is "game: Helper is private to more than one file: ".
        const std::string where = "game: " + std::string(c.clash) + " is private to more than one file: ";
        EXPECT_NE(errors.find(where), std::string::npos) << errors;
        // The folders are deleted by now; their paths serve only as text to search for.
        EXPECT_NE(errors.find(run.trees[k] + "/src/a.cpp:"), std::string::npos) << errors;
        EXPECT_NE(errors.find(run.trees[k] + "/src/b.cpp:"), std::string::npos) << errors;
        // The count of 1 shows that nothing else in the two files was reported along with the
        // expected name.
        EXPECT_NE(errors.find("privatenames: 1 name(s)"), std::string::npos) << errors;
    }
}

// The same Helper stands in a.cpp of "game" and in c.cpp of "other", while b.cpp is empty. Two
// files of different targets may share a private name, so the run must pass.
TEST(PrivateNames, TargetsAreCheckedApart)
{
    TempFolder build;
    const std::string helper = "namespace {\nint Helper() { return 1; }\n}\n";
    WriteSourceLists(build, helper, "", helper);
    const ToolRun run = RunScript("privatenames", {build.Path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST(PrivateNames, GivesTheLineOfEachDefinition)
{
    TempFolder build;
    WriteSourceLists(build, "\n\nnamespace {\nint Helper() { return 1; }\n}\n", "static int Helper(int) { return 2; }\n");
    const ToolRun run = RunScript("privatenames", {build.Path().string()});
    EXPECT_NE(run.errors.find("src/a.cpp:4, "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("src/b.cpp:1\n"), std::string::npos) << run.errors;
}

TEST(PrivateNames, AnUnconfiguredBuildIsNamed)
{
    TempFolder build;
    const ToolRun run = RunScript("privatenames", {build.Path().string()});
    // An empty folder has no targetsources lists. Code 2 keeps "could not check" apart from the 1
    // that reports a clash.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("targetsources: no lists of sources; configure the build first"), std::string::npos)
        << run.errors;
}

} // namespace
