#include "Game/gameui/developerselectmenu.h"

#include "Game/core/sceneref.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

namespace {

class DeveloperSelectMenuTest : public UITestBed {
protected:
    HobSelectMenu menu{u"HobSelect"};

    DeveloperSelectMenuTest()
    {
        AddTexture("ui_dialog", 1024, 1024);
        LoadSettings("<Settings/>");
        GetRequestedSceneRef() = SceneRef();
        menu.Load();
        menu.Open();
    }
    UIWidget MenuWidget()
    {
        return {[this] { menu.HandleInput(); }, [this](float seconds) { menu.Update(seconds); }, &menu};
    }
};

TEST_F(DeveloperSelectMenuTest, HobEntriesSitInTwoColumnsAndRequestTheirTestScene)
{
    ASSERT_EQ(menu.entries.count, HobSelectMenu::scenes);
    EXPECT_EQ(menu.entries[3].rect.x, 656);
    EXPECT_EQ(menu.entries[3].rect.y, 64 + 102);
    Frame({MenuWidget()});
    EXPECT_TRUE(menu.entries[0].focused) << "the first entry after the first input step";
    EXPECT_FALSE(menu.entries[1].focused);

    LoadDefinition("<hob_test6 type=\"hob\" path=\"Game/Hob/Test6\"/>");
    Frames({MenuWidget()}, 20);
    const int x = 656 + 150;
    const int y = 64 + 53 + 128 - 15 + 32; // entry 5
    MoveTo(x, y);
    Frame({MenuWidget()});
    Press();
    Frame({MenuWidget()});
    Release();
    Frame({MenuWidget()});
    EXPECT_TRUE(GetRequestedSceneRef().path.Equals(u"Resources/Game/Hob/Test6"));
    EXPECT_TRUE(menu.IsOpen()) << "the scene change closes the dialog";
}

} // namespace
