#include "Game/scenes/scenehob.h"

#include "Game/core/hobsearch.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Graphics/fontfixture.h"
#include "scenefixture.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int objectCount = 12;

// The search "Search" in the folder "demo": a background and twelve objects to find,
// each a 10 x 10 opaque picture at (50 i, 100). Completing it sets "SearchDone".
class SceneHobTest : public SceneFixture {
protected:
    SceneHob hob;

    void SetUp() override
    {
        std::string objects = "<mob name=\"back\"/>";
        for (int i = 0; i < objectCount; ++i) {
            const std::string name = "thing" + std::to_string(i);
            objects += "<hob name=\"" + name + "\" singular=\"Name_" + name + "\" x=\"" + std::to_string(50 * i)
                + "\" y=\"100\"/>";
            const std::u16string variable = u"Name_" + std::u16string(name.begin(), name.end());
            DefineStringVar(variable.c_str(), variable.c_str());
            host.loader.AddResource(new FakeTexture(("demo.bg." + name).c_str(), 10, 10));
            host.loader.AddResource(
                MakeMask(("demo.bg.mask." + name).c_str(), 10, 10, std::vector<std::uint8_t>(100, 255)));
        }
        AddSceneFile("demo.scene_xml", "<scene>" + objects + "</scene>");
        LoadScenes("<Search type=\"hob\" path=\"Game/Hob/Demo\"><award event=\"SearchDone\"/></Search>");
        Enter(hob, u"Search");
    }

    void AddSceneFile(const char* name, const std::string& text)
    {
        auto* file = new RawResource(name, static_cast<int>(text.size()));
        std::memcpy(file->Data(), text.data(), text.size());
        host.loader.AddResource(file);
    }

    // A click on the middle of object i, then a frame.
    void ClickObject(int i)
    {
        Point(50 * i + 5, 105, true);
        hob.HandleInput();
        hob.Update(frame);
    }

    // The builder's record of object i (the background is record 0).
    SceneObject& Object(int i) { return hob.builder.objects[i + 1]; }

    bool Complete() { return state.FindScene(WideString(u"Search"))->complete; }

    // A click at the point, then a frame.
    void ClickAt(int x, int y)
    {
        Point(x, y, true);
        hob.HandleInput();
        hob.Update(frame);
    }

    bool Listed(IEffect* effect)
    {
        for (std::int32_t i = 0; i < hob.effects.effects.count; ++i)
            if (hob.effects.effects[i] == effect)
                return true;
        return false;
    }

    std::int32_t RunningMarks()
    {
        std::int32_t running = 0;
        for (std::int32_t i = 0; i < hob.missMarks.elements.count; ++i)
            running += hob.missMarks.elements[i]->IsActive() ? 1 : 0;
        return running;
    }
};

TEST_F(SceneHobTest, ClicksFindTheObjectsAndTheTwelfthCompletesTheScene)
{
    ASSERT_NE(hob.search, nullptr);
    ASSERT_EQ(hob.search->entries.count, objectCount);
    for (int i = 0; i < objectCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Complete());
        ClickObject(i);
        EXPECT_TRUE(hob.search->IsFound(Object(i)));
        EXPECT_TRUE(Object(i).flags & sceneViewHidden);
        ClickObject(i); // a found object is out of the picture: found once only
        EXPECT_EQ(hob.search->CountFoundEntries(), i + 1);
    }
    EXPECT_TRUE(Complete());
    EXPECT_TRUE(state.IsEventSet(WideString(u"SearchDone")));
}

TEST_F(SceneHobTest, ClickBesideTheObjectsFindsNothing)
{
    Point(25, 105, true);
    hob.HandleInput();
    hob.Update(frame);
    EXPECT_EQ(hob.search->CountFoundEntries(), 0);
}

TEST_F(SceneHobTest, AClickOnTheListIsNoMiss)
{
    std::vector<GlyphFileRecord> glyphs;
    for (char16_t code = u' '; code <= u'~'; ++code)
        glyphs.push_back(GlyphRecord(code));
    host.loader.AddResource(LoadFont(FontContents(glyphs), "font_clue").release());
    Enter(hob, u"Search");
    hob.panel.SetShown(true); // the bar open at once
    hob.Update(frame);        // places the lines
    const TextBox8& line = hob.panel.searchPanel.clueLines[0];
    Point(static_cast<int>(line.GetX()) + 5, static_cast<int>(line.GetY()) + 5, true);
    hob.HandleInput();
    EXPECT_TRUE(hob.panel.IsBusy());
    EXPECT_EQ(hob.missCount, 0);
    EXPECT_EQ(RunningMarks(), 0);
}

TEST_F(SceneHobTest, TheMirrorPointsAReadyHintAtAnUnfoundObject)
{
    host.loader.AddResource(new FakeTexture("ui_inventory", 1024, 1024)); // the mirror's glass
    Enter(hob, u"Search");
    PlayerProfile& profile = *GetCurrentProfile();
    profile.SetHintTimer(0);
    const std::int32_t used = profile.GetStats()->gameHintsUsed;
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        Point(197, 691, true);
        hob.HandleInput();
        Point(197, 691);
        hob.HandleInput();
        EXPECT_EQ(profile.GetStats()->gameHintsUsed, used + 1) << "the second while recharging";
        EXPECT_TRUE(hob.panel.searchPanel.hint.IsActive());
        EXPECT_FALSE(profile.IsHintReady());
        EXPECT_EQ(hob.missCount, 0);
    }
}

TEST_F(SceneHobTest, AFindPopsTheObjectInFrontOfThePicture)
{
    ClickObject(2);
    ObjectPop* pop = hob.pops.elements[0];
    ASSERT_TRUE(pop->IsActive());
    EXPECT_TRUE(Listed(pop));
    EXPECT_EQ(pop->GetDepth(), SceneHob::popDepth);
    EXPECT_EQ(pop->objectPosition.x, 100);
    EXPECT_EQ(RunningMarks(), 0);
}

TEST_F(SceneHobTest, TheFifthMissAwayFromTheLastBringsThePenalty)
{
    const struct {
        int x, y;
        bool counts;
    } clicks[] = {{25, 300, true}, {28, 304, false}, {60, 300, true}, {60, 290, true}, {400, 600, true},
                  {406, 606, false}};
    for (const auto& click : clicks)
        ClickAt(click.x, click.y);
    EXPECT_EQ(hob.missCount, 4);
    EXPECT_EQ(RunningMarks(), 6);
    EXPECT_FALSE(hob.penalty.IsActive());

    ClickAt(700, 600);
    ASSERT_TRUE(hob.penalty.IsActive());
    EXPECT_TRUE(Listed(&hob.penalty));
    EXPECT_EQ(hob.penalty.GetDepth(), SceneHob::penaltyDepth);
    EXPECT_EQ(hob.missCount, 0);
    EXPECT_EQ(RunningMarks(), 7);

    // Entering again stops the penalty and empties the picture's effects.
    Enter(hob, u"Search");
    EXPECT_FALSE(hob.penalty.IsActive());
    EXPECT_EQ(hob.effects.effects.count, 0);
    EXPECT_EQ(RunningMarks(), 0);
}

TEST_F(SceneHobTest, SearchEnteredAgainKeepsItsFoundObjectsOutOfThePicture)
{
    ClickObject(3);
    ClickObject(7);
    Enter(hob, u"Search");
    EXPECT_EQ(hob.search->CountFoundEntries(), 2);
    for (int i = 0; i < objectCount; ++i)
        EXPECT_EQ((Object(i).flags & sceneViewHidden) != 0, i == 3 || i == 7) << i;
    EXPECT_EQ(state.FindScene(WideString(u"Search"))->visits, 2);
}

TEST_F(SceneHobTest, EscapeAsksBeforeReturningToTheTitle)
{
    MenuSystem menus;
    Press(VK_ESCAPE);
    hob.HandleInput();
    ASSERT_EQ(menus.stack.size(), 1u);
    EXPECT_EQ(menus.stack[0], &menus.confirmTitleMenu);
}

} // namespace
