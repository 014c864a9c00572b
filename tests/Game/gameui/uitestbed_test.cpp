/*
 * Checks the test bed that the other interface tests rely on: pointer mapping, simulated keys, and
 * settings, strings and saves supplied by the test.
 */
#include "support/uitestbed.h"

#include "Game/core/players.h"
#include "Game/core/screenmapping.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using UITestBedTest = UITestBed;

TEST_F(UITestBedTest, ThePointerMapsOntoTheCanvasOneToOne)
{
    const float points[][2] = {{0, 0}, {640, 384}, {1279, 767}, {12, 700}};
    for (const auto& point : points) {
        float mapped[2] = {point[0], point[1]};
        // The mapping overwrites its argument, so the expected values are read from the untouched
        // point.
        ScreenToWorld(mapped);
        EXPECT_NEAR(mapped[0], point[0], 1e-3) << point[0];
        EXPECT_NEAR(mapped[1], point[1], 1e-3) << point[1];
    }
}

TEST_F(UITestBedTest, KeysArriveAsThePortsKeyMapGivesThemForOneFrame)
{
    Type(u'.');
    EXPECT_TRUE(keyboard.WasPressed(VK_OEM_PERIOD));
    // The character code of '.' equals VK_DELETE, so passing the character on as a key code would
    // delete text.
    EXPECT_FALSE(keyboard.WasPressed(VK_DELETE));
    EXPECT_EQ(typing.GetButton(0), u'.');
    Frame({});
    EXPECT_EQ(keyboard.GetButton(VK_OEM_PERIOD), 0);
    EXPECT_EQ(typing.GetButton(0), -1);

    TypeControl('A');
    EXPECT_TRUE(keyboard.GetButton(VK_CONTROL) != 0);
    // Control with a letter arrives as a control character: 'A' is 65, and 65 - 64 = 1.
    EXPECT_EQ(typing.GetButton(0), 1);
    Frame({});
    TapKey(VK_LEFT);
    EXPECT_TRUE(keyboard.WasPressed(VK_LEFT));
    // The empty frame lets the key come up, without which the second tap would look like a held
    // key.
    Frame({});
    TapKey(VK_LEFT);
    EXPECT_TRUE(keyboard.WasPressed(VK_LEFT)) << "a second tap is a fresh press";
}

TEST_F(UITestBedTest, SettingsStringsAndSavesComeFromTheTest)
{
    LoadSettings("<Settings><GlobalVars><NameFilter>abc</NameFilter></GlobalVars><Menus/></Settings>");
    EXPECT_NE(GetSettingsXml().FindPath(u"Settings/Menus"), nullptr);
    LoadStrings(u"[Menu_Title] Options\r\n");
    for (const auto& [name, value] : {std::pair{u"NameFilter", u"abc"}, std::pair{u"Menu_Title", u"Options"}}) {
        WideString expanded;
        ExpandStringVar(name, expanded);
        EXPECT_TRUE(expanded.Equals(WideString(value)));
    }
    EXPECT_TRUE(SavePlayers());
    EXPECT_TRUE(std::filesystem::exists(dataFolder / "system.sav"));
}

} // namespace
