// The check that every picture the code or the content names is in the content, over
// today's tree and over a small tree with one name added by each rule.
#include "scripts/scriptrun.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The whole tree must pass with nothing in errors. The faults themselves are tested below on
// WriteSmallTree, where one name at a time is missing from the content.
TEST(PictureNames, TodaysTreePasses)
{
    const ToolRun run = RunScript("picturenames", {SOURCE_ROOT});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// The small tree's list: pictures at the top, in the group every scene's group lies
// under, in the village's and in the cave's group; one more picture goes into the group
// named ("" for none), a new group under Nav when there is none of that name.
std::string ResourceList(const std::string& extra, const std::string& group)
{
    // The one line that a call can add to the list. Its type is texture whatever the group, and it
    // is used at most once: in a known group or in a new one.
    const std::string added = "<Resource type=\"texture\" name=\"" + extra + "\" path=\"art/extra.png\"/>\n";
    // Gives the added line where the name is that of the wanted group, and an empty string
    // elsewhere. The list below can therefore ask at the end of each group without any branching.
    const auto in = [&](const std::string& name) { return group == name ? added : std::string(); };
    // True only for a group that isn't empty and matches none of the known names. "Tower" passes
    // all four comparisons and gets a group of its own under Nav; "Cave" turns the flag off at the
    // last one. With "" it is false from the start, so nothing is added and the name in extra is
    // ignored.
    bool newGroup = !group.empty();
    for (const char* known : {"top", "Game", "Village", "Cave"})
        newGroup = newGroup && group != known;
    // The nesting gives the group paths found in the messages, such as Resources/Game/Nav/Village.
    // Several entries are placed where they are for a case: "cave.rock" and "inv_rope" must be in
    // Cave only, as cases name them from where that group doesn't count, and "game.frame" must be
    // in Game, above both scenes' groups.
    return "<Resources>\n"
           "<Resource type=\"texture\" name=\"flare\" path=\"ui/flare.png\"/>\n"
           "<Resource type=\"texture\" name=\"Key\" path=\"items/key.png\"/>\n"
           "<Resource type=\"sound\" name=\"sfx.rope\" path=\"sound/rope.wav\"/>\n" +
           in("top") +
           "<Game>\n"
           "<Resource type=\"image\" name=\"game.frame\" path=\"ui/frame.png\"/>\n" +
           in("Game") +
           "<Nav>\n"
           "<Village>\n"
           "<Resource type=\"raw\" name=\"village.scene_xml\" path=\"scenes/village.xml\"/>\n"
           "<Resource type=\"texture\" name=\"village.glow\" path=\"village/glow.png\"/>\n"
           "<Resource type=\"texture\" name=\"village.bg.apple\" path=\"village/apple.png\"/>\n"
           "<Resource type=\"texture\" name=\"village.cart\" path=\"village/cart.png\"/>\n" +
           in("Village") +
           "</Village>\n"
           "<Cave>\n"
           "<Resource type=\"texture\" name=\"cave.rock\" path=\"cave/rock.png\"/>\n"
           "<Resource type=\"texture\" name=\"inv_rope\" path=\"items/rope.png\"/>\n" +
           in("Cave") + "</Cave>\n" +
           (newGroup ? "<" + group + ">\n" + added + "</" + group + ">\n" : std::string()) +
           "</Nav>\n"
           "</Game>\n"
           "</Resources>\n";
}

// A tree whose code and content name only pictures the content has: the lookup and two
// helpers, a use of a constant no header defines yet, an item, a scene's layer, action
// image and zoom, a scene file's objects.
void WriteSmallTree(const TempFolder& tree)
{
    // The lookup and its helpers are written out because the cases call them without defining
    // them: a name given to SetWholeImageOrHide or SetShaderImage gets to FindTexture through
    // these bodies. "flare" is in the top group, so the file has no missing picture of its own.
    tree.Write("Source/Game/effects/effecthelpers.cpp",
               "ITexture* FindTexture(const char* name) { return ResourceLoader::Instance()->FindPicture(name); }\n"
               "void SetWholeImageOrHide(Sprite& sprite, const char* name)\n"
               "{\n"
               "    ITexture* picture = FindTexture(name);\n"
               "    SetWholeImage(sprite, picture);\n"
               "}\n"
               "void SetShaderImage(ParticleShader0& shader, const char* name)\n"
               "{\n"
               "    SetWholeImage(shader, FindTexture(name));\n"
               "}\n"
               "void Sparkle(ParticleShader0& shader) { SetShaderImage(shader, \"flare\"); }\n");
    // ropeArt is defined nowhere in the small tree, and that alone is no fault. When the header
    // case adds the constant, this use is what makes its literal a picture's name, and the fault
    // is reported in the header.
    tree.Write("Source/Game/gameui/rope.cpp",
               "void ShowRope(Sprite& sprite) { SetWholeImageOrHide(sprite, ropeArt); }\n");
    // The plain list, with nothing added. ExpectFaultsUntilListed writes over it in the second
    // tree of a case.
    tree.Write("content/media/resources.xml", ResourceList("", ""));
    // One sound example of each way the XML names a picture. The item Key is looked up by its tag
    // in the top group. The village takes "village.glow" and "village.cart" from its own group,
    // and "flare" from the top, which shows that a scene may use pictures of the groups above its
    // own.
    tree.Write("content/media/xml/game_demo.xml",
               "<game>\n"
               "  <items type=\"inventory\">\n"
               "    <Key singular=\"String_Item_Key\" plural=\"String_Item_Keys\"/>\n"
               "  </items>\n"
               "  <scenes>\n"
               "    <village type=\"nav\" path=\"Game/Nav/Village\">\n"
               "      <layers>\n"
               "        <Flicker texture=\"village.glow\" x=\"10\" y=\"20\" type=\"lamp\"/>\n"
               "      </layers>\n"
               "      <yard type=\"action\" class=\"Action_InScene\">\n"
               "        <data>\n"
               "          <image name=\"flare\" x=\"1\" y=\"2\"/>\n"
               "        </data>\n"
               "      </yard>\n"
               "      <well type=\"zoom\" class=\"Action_Zoom\">\n"
               "        <zone x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n"
               "        <data>\n"
               "          <zoom name=\"village.cart\" x=\"0\" y=\"0\"/>\n"
               "        </data>\n"
               "      </well>\n"
               "      <cave type=\"nav\" path=\"Game/Nav/Cave\">\n"
               "        <village type=\"link\"/>\n"
               "      </cave>\n"
               "    </village>\n"
               "  </scenes>\n"
               "</game>\n");
    // The two tags form the picture's name differently: the hob "apple" stands for
    // "village.bg.apple", the mob "cart" for "village.cart". Both are in the Village group.
    tree.Write("content/media/scenes/village.xml",
               "<scene>\n  <hob name=\"apple\"/>\n  <mob name=\"cart\"/>\n</scene>\n");
    // The first word of a line is the picture's name, and the rest says what happens without it.
    // Pictures listed here may be missing from the content, which the two fallback cases rely on.
    tree.Write("tests/content/fallbackpictures.txt",
               "# name   what the game does without it\nnav.fallback   a plain frame\n");
}

// A file written into the small tree that names a picture the content lacks, or none.
struct PictureCase {
    // Shown in the trace when a check of the case fails.
    const char* what;
    // Path within the small tree. It may be that of a file the tree already has, which is then
    // replaced, as with the village's scene file.
    std::string file;
    std::string text;
    std::string fault; // the line naming the picture; none for a look-alike
    // Null when there is nothing to list. The fault must then be empty too, since both trees of
    // the case are the same and the second has to pass.
    const char* picture;
    // Read only when picture is set. A name ResourceList doesn't know, such as "Tower", creates
    // that group.
    const char* group; // where the picture is listed to pass
};

// Each case's tree must say the fault's line, naming the picture, until the picture is in
// the group of the list (a second tree); without a fault, it passes. One run checks all.
void ExpectFaultsUntilListed(const std::vector<PictureCase>& cases)
{
    // Case n has the trees 2n and 2n + 1: for case 3 those are tree 6, without the picture, and
    // tree 7, with it. Dividing the tree's index by two gives the case back, and the remainder
    // tells which of the two it is.
    const TreesRun run = RunScriptOverTrees("picturenames", 2 * cases.size(), [&](const TempFolder& tree, std::size_t k) {
        const PictureCase& c = cases[k / 2];
        // Comes before the case's own file, which may have to replace one of these.
        WriteSmallTree(tree);
        tree.Write(c.file, c.text);
        // The test for null also protects the call below: ResourceList takes strings, and a null
        // pointer can't be made into one.
        if (k % 2 && c.picture) // the second tree of a case lists its picture
            tree.Write("content/media/resources.xml", ResourceList(c.picture, c.group));
    });
    // The exit code covers all the trees together, so a batch needs at least one case with a
    // fault. A batch made only of look-alikes would fail here.
    EXPECT_EQ(run.exitCode, 1) << run.unclaimed;
    EXPECT_EQ(run.unclaimed, "");
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        const std::string& unlisted = run.errors[2 * k];
        // Passing once the picture is listed proves that the first tree failed for that picture
        // alone, and that the group is the right one.
        EXPECT_EQ(run.errors[2 * k + 1], "") << "with the picture listed";
        if (cases[k].fault.empty()) {
            EXPECT_EQ(unlisted, "");
            continue;
        }
        // The newline ties the match to the end of the line: the fault has to give the message to
        // its last character, though it may leave out the beginning.
        EXPECT_NE(unlisted.find(cases[k].fault + "\n"), std::string::npos) << unlisted;
        // The count of 1 catches a script that reports the same literal twice, or another name
        // along with it.
        EXPECT_NE(unlisted.find("picturenames: 1 picture(s) named that the content lacks"), std::string::npos)
            << unlisted;
    }
}

// Turns each snippet into a PictureCase and hands them over as one batch. The name is "nav.rope"
// throughout, so the snippets differ only in how the literal gets to a lookup, or in why it
// doesn't.
TEST(PictureNames, NamesWrittenInTheCodeAreInTheContent)
{
    // Each names "nav.rope" the content lacks on the line given, or on none (0) for a
    // look-alike; the code's pictures may be in any group, so the cave's takes it.
    struct Case {
        const char* what;
        const char* text;
        int line;
        // Cases that leave this out share one path, which does no harm as each has its own trees.
        const char* file = "Source/Game/setpieces/rope.cpp";
    };
    // The literal must be followed through the code. In the helper's helper case it is the third
    // argument of HangAt, despite the commas inside the first two, and goes on through HangRope
    // and SetWholeImageOrHide to FindTexture. In the table of rows "float x, y" counts as two
    // fields, so image is the fourth value; "sfx.rope", the third, only gets to PlaySfx. The kind
    // of literal matters too: a wide one counts for FindPictureByWideName but not for FindTexture.
    const Case cases[] = {
        {"a literal looked up", "ITexture* Rope()\n{\n    return FindTexture(\"nav.rope\");\n}\n", 3},
        {"a wide literal looked up", "void Rope() { loader->FindPictureByWideName(u\"nav.rope\"); }\n", 1},
        {"a literal given to a helper's helper defined after it, past nested arguments",
         "void Place() { HangAt(std::pair<int, int>{1, 2}, {Size(3, 4), 5}, \"nav.rope\"); }\n"
         "void HangAt(const Spot& at, const Box& box, const char* image)\n"
         "{\n    HangRope(sprite, image);\n}\n"
         "void HangRope(Sprite& sprite, const char* image) { SetWholeImageOrHide(sprite, image); }\n",
         1},
        {"a literal given to a member function that looks it up",
         "void Rope::Setup(const char* image, float length)\n{\n    texture = FindTexture(image);\n}\n"
         "void Swing::Start()\n{\n    rope.Setup(\"nav.rope\", 20);\n}\n",
         7},
        {"each branch of a choice",
         "void Rope::Start() { SetShaderImage(shader, IsFlagSet(u\"Cut\") ? \"flare\" : \"nav.rope\"); }\n", 1},
        {"a named constant",
         "namespace {\nconstexpr const char* ropeArt = \"nav.rope\";\n}\n"
         "void Rope::Start() { SetWholeImageOrHide(sprite, ropeArt); }\n",
         2},
        {"a header's constant", "#pragma once\ninline constexpr const char* ropeArt = \"nav.rope\";\n", 2,
         "Source/Game/gameui/ropeart.h"},
        {"an array of literals given by index",
         "void Rope::Start()\n{\n    const char* const names[2] = {\"flare\",\n        \"nav.rope\"};\n"
         "    for (int i = 0; i < 2; ++i)\n        pictures[i] = FindTexture(names[i]);\n}\n",
         4},
        {"a struct's rows, the bare ones after the first",
         "struct RopePlace {\n    const char* image;\n    float x;\n};\n"
         "void Hang(const RopePlace& place) { SetWholeImageOrHide(sprite, place.image); }\n"
         "void Place()\n{\n    for (const RopePlace& place : {RopePlace{\"flare\", 1}, {\"nav.rope\", 2}})\n"
         "        Hang(place);\n}\n",
         8},
        {"a table of rows given on through a pointer",
         "struct RopePlace {\n    float x, y;\n    const char* sound;\n    const char* image;\n};\n"
         "constexpr RopePlace ropes[2] = {\n    {1, 2, \"sfx.rope\", \"flare\"},\n"
         "    {3, 4, \"sfx.rope\", \"nav.rope\"},\n};\n"
         "void Hang(const RopePlace* place)\n{\n    PlaySfx(place->sound);\n"
         "    SetWholeImageOrHide(sprite, place->image);\n}\n",
         8},
        {"a bare row where a struct is taken",
         "struct RopePlace {\n    const char* image;\n    Vector2 at;\n};\n"
         "void Hang(Scene& s, const RopePlace& place) { SetWholeImageOrHide(s.sprite, place.image); }\n"
         "void Place(Scene& s) { Hang(s, {\"nav.rope\", {1, 2}}); }\n",
         6},
        {"an anonymous struct's rows put in another row",
         "struct RopePlace {\n    const char* image;\n    float x;\n};\n"
         "void Hang(const RopePlace& place) { SetWholeImageOrHide(sprite, place.image); }\n"
         "void Place()\n{\n    const struct {\n        const char* picture;\n        float depth;\n    } ropes[] = {\n"
         "        {\"nav.rope\", 5},\n    };\n"
         "    for (const auto& rope : ropes)\n        Hang(RopePlace{rope.picture, 1});\n}\n",
         12},
        {"bindings of a list of pairs",
         "void Rope::Start()\n{\n"
         "    for (auto [sprite, picture] : {std::pair{&rope, \"nav.rope\"}, {&knot, \"flare\"}})\n"
         "        SetWholeImageOrHide(*sprite, picture);\n}\n",
         3},
        {"a picture with a fallback", "void Rope() { FindTexture(\"nav.fallback\"); }\n", 0},
        {"literals given to what looks up no picture",
         "void Say(const char* line) { PlaySfx(line); }\n"
         "void Rope::Start()\n{\n    PlaySfx(\"nav.rope\");\n    Say(\"nav.rope\");\n"
         "    FindFont(\"nav.rope\");\n    FindTexture(u\"nav.rope\");\n}\n",
         0},
        {"a call of another number of arguments",
         "void Rope::Show(const char* image, float depth) { SetWholeImageOrHide(sprite, image); }\n"
         "void Label::Show(const char* text) { box.SetText(text); }\n"
         "void Start() { label.Show(\"nav.rope\"); }\n",
         0},
        {"a row's field that is not passed on to a lookup",
         "struct RopePlace {\n    const char* image;\n    const char* sound;\n};\n"
         "void Hang(const RopePlace& place) { SetWholeImageOrHide(sprite, place.image); PlaySfx(place.sound); }\n"
         "void Place() { Hang(RopePlace{\"flare\", \"nav.rope\"}); }\n",
         0},
        {"formats, fragments and comments",
         "// FindTexture(\"nav.rope\");\n"
         "void Rope::Start(int n)\n{\n    /* SetShaderImage(shader, \"nav.rope\"); */\n"
         "    FindTexture(\"nav.rope%d\");\n    SetWholeImageOrHide(sprite, (\"nav.\" + std::to_string(n)).c_str());\n"
         "    SetWholeImageOrHide(sprite, \"nav.\");\n}\n",
         0},
    };
    std::vector<PictureCase> batch;
    for (const Case& c : cases) {
        const std::string fault =
            c.line ? std::string(c.file) + ":" + std::to_string(c.line) +
                         ": picture \"nav.rope\" is not in content/media/resources.xml"
                   : "";
        // Look-alikes get the picture and group as well, so their second tree lists a picture that
        // their first one didn't need.
        batch.push_back({c.what, c.file, c.text, fault, "nav.rope", "Cave"});
    }
    // One call for the whole batch, so the script is started once and not for each snippet.
    ExpectFaultsUntilListed(batch);
}

// Here the group matters, unlike for names in the code: a scene's picture must be in the group its
// path gives or in one above it, and an item's in the top list. "cave.rock" is in the content, yet
// it is a fault in a scene of the Village group until that group lists it too.
TEST(PictureNames, NamesInTheContentAreInTheGroupsTheyAreLoadedWith)
{
    // A second file next to game_demo.xml, which stays in place, so the extra scenes and items are
    // checked together with the small tree's own.
    const std::string extra = "content/media/xml/game_extra.xml";
    // The messages name the innermost scene around the picture: the action "spot" or the zoom
    // "look", but "extra" itself for its layers. The group is the scene's path with Resources/ in
    // front. In the Tower case that group doesn't exist at all, which has a message of its own,
    // and listing the picture creates it. The last two cases have no fault: "game.frame" is in
    // Game, above Cave, and "nav.fallback" may be missing.
    ExpectFaultsUntilListed({
        {"an action's image", extra,
         "<game>\n<scenes>\n<extra type=\"nav\" path=\"Game/Nav/Village\">\n<spot type=\"action\">\n<data>\n"
         "<image name=\"village.rope\" x=\"1\"/>\n</data>\n</spot>\n</extra>\n</scenes>\n</game>\n",
         "content/media/xml/game_extra.xml:6: scene spot: picture \"village.rope\" is not loaded with its group "
         "Resources/Game/Nav/Village",
         "village.rope", "Village"},
        {"a zoom's picture", extra,
         "<game>\n<scenes>\n<extra type=\"nav\" path=\"Game/Nav/Village\">\n<look type=\"zoom\">\n<data>\n"
         "<zoom name=\"village.rope\"/>\n</data>\n</look>\n</extra>\n</scenes>\n</game>\n",
         "content/media/xml/game_extra.xml:6: scene look: picture \"village.rope\" is not loaded with its group "
         "Resources/Game/Nav/Village",
         "village.rope", "Village"},
        {"a layer's texture", extra,
         "<game>\n<scenes>\n<extra type=\"nav\" path=\"Game/Nav/Village\">\n<layers>\n"
         "<Distortion texture=\"village.rope\" type=\"water\"/>\n</layers>\n</extra>\n</scenes>\n</game>\n",
         "content/media/xml/game_extra.xml:5: scene extra: picture \"village.rope\" is not loaded with its group "
         "Resources/Game/Nav/Village",
         "village.rope", "Village"},
        {"a picture only in another place's group", extra,
         "<game>\n<scenes>\n<extra type=\"nav\" path=\"Game/Nav/Village\">\n<layers>\n"
         "<MaskTexture texture=\"cave.rock\"/>\n</layers>\n</extra>\n</scenes>\n</game>\n",
         "content/media/xml/game_extra.xml:5: scene extra: picture \"cave.rock\" is not loaded with its group "
         "Resources/Game/Nav/Village",
         "cave.rock", "Village"},
        {"a scene whose group the list lacks", extra,
         "<game>\n<scenes>\n<tower type=\"nav\" path=\"Game/Nav/Tower\">\n<layers>\n"
         "<Flicker texture=\"tower.torch\"/>\n</layers>\n</tower>\n</scenes>\n</game>\n",
         "content/media/xml/game_extra.xml:5: scene tower: picture \"tower.torch\" cannot load: its group "
         "Resources/Game/Nav/Tower is not in content/media/resources.xml",
         "tower.torch", "Tower"},
        {"a searched object of the scene file", "content/media/scenes/village.xml",
         "<scene>\n  <hob name=\"apple\"/>\n  <hob name=\"rope\"/>\n</scene>\n",
         "content/media/scenes/village.xml:3: scene village: picture \"village.bg.rope\" is not loaded with its "
         "group Resources/Game/Nav/Village",
         "village.bg.rope", "Village"},
        {"an object of the scene file", "content/media/scenes/village.xml",
         "<scene>\n  <mob name=\"rope\"/>\n</scene>\n",
         "content/media/scenes/village.xml:2: scene village: picture \"village.rope\" is not loaded with its group "
         "Resources/Game/Nav/Village",
         "village.rope", "Village"},
        {"an item", extra,
         "<game>\n<items type=\"inventory\">\n<Rope singular=\"a\" plural=\"b\"/>\n</items>\n</game>\n",
         "content/media/xml/game_extra.xml:3: item Rope: picture \"Rope\" is not in the top-level list", "Rope",
         "top"},
        {"an item whose picture only a place's group has", extra,
         "<game>\n<items type=\"inventory\">\n<inv_rope/>\n</items>\n</game>\n",
         "content/media/xml/game_extra.xml:3: item inv_rope: picture \"inv_rope\" is not in the top-level list",
         "inv_rope", "top"},
        {"a picture of the group above the scene's", extra,
         "<game>\n<scenes>\n<extra type=\"nav\" path=\"Game/Nav/Cave\">\n<spot type=\"action\">\n<data>\n"
         "<image name=\"game.frame\"/>\n</data>\n</spot>\n</extra>\n</scenes>\n</game>\n",
         "", nullptr, nullptr},
        {"a picture with a fallback", extra,
         "<game>\n<scenes>\n<extra type=\"nav\" path=\"Game/Nav/Cave\">\n<layers>\n"
         "<Flicker texture=\"nav.fallback\"/>\n</layers>\n</extra>\n</scenes>\n</game>\n",
         "", nullptr, nullptr},
    });
}

// Without the list no name can be checked, and the script must say so instead of reporting every
// picture as missing.
TEST(PictureNames, ATreeWithoutAContentListIsNamed)
{
    TempFolder tree;
    WriteSmallTree(tree);
    // The small tree has just written the list, so everything else the script reads is still
    // there, and the complaint can only be about this file.
    std::filesystem::remove(tree / "content/media/resources.xml");
    const ToolRun run = RunScript("picturenames", {tree.Path().string()});
    // A code of its own, apart from the 1 given for missing pictures, so a caller can tell a check
    // that couldn't run from one that found faults.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("picturenames: "), std::string::npos) << run.errors;
    // The message must give the path of the list, so that the reader knows which file is needed.
    EXPECT_NE(run.errors.find("content/media/resources.xml"), std::string::npos) << run.errors;
}

} // namespace
