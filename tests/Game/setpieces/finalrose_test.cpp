#include "Game/setpieces/finalrose.h"

#include "Game/core/inputblock.h"
#include "Game/core/sceneref.h"
#include "Game/gameui/uipanel.h"
#include "Game/scenes/scenefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class FinalRoseTest : public SceneFixture {
protected:
    UIPanel panel;
    FinalRose rose;

    FinalRoseTest()
    {
        AddSound("sfx.gameend", 20);
        LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\"/>"
                   "<Altar type=\"action\"><interaction name=\"Rose\" type=\"click\">"
                   "<award event=\"ThroneVarrokRose\"/></interaction></Altar>");
        panel.SetupInventory();
        panel.SetShown(true);
        rose.Setup(&panel);
    }

    // One update as the scene runs it, after the director has counted the last block down.
    void Step()
    {
        while (IsInputBlocked())
            CountDownInputBlock();
        rose.Update(frameSeconds);
        sound.Step(frameSeconds);
    }

    bool Playing(const std::string& name) const
    {
        for (const SoundLog::Play& play : sound.Playing())
            if (play.name == name)
                return true;
        return false;
    }
};

TEST_F(FinalRoseTest, WaitsUnseenAndFreeUntilTheRoseFlag)
{
    for (int i = 0; i < 60 * 20; ++i)
        Step();
    EXPECT_EQ(rose.state, FinalRose::stateWaiting);
    EXPECT_TRUE(rose.IsActive());
    EXPECT_FALSE(IsInputBlocked());
    EXPECT_FALSE(Playing("sfx.gameend"));
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
}

TEST_F(FinalRoseTest, TheFlagEndsTheGameThirteenSecondsLaterWithTheInputBlockedThroughout)
{
    Step();
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    Step();
    EXPECT_EQ(rose.state, FinalRose::stateFadeIn);
    EXPECT_FALSE(panel.IsActive());
    EXPECT_TRUE(Playing("sfx.gameend"));

    int requestFrame = -1;
    const int frames = 60 * 15;
    for (int i = 1; i <= frames; ++i) {
        Step();
        ASSERT_TRUE(IsInputBlocked()) << "frame " << i;
        if (GetRequestedSceneRef().scene != sceneNone) {
            ASSERT_EQ(requestFrame, -1) << "asked for the conclusion twice";
            requestFrame = i;
            EXPECT_EQ(GetRequestedSceneRef().scene, sceneConclusion);
            EXPECT_EQ(Text(GetRequestedSceneRef().path), u"Resources/Conclude");
            PostSceneRequest(SceneRef()); // the director takes it
        }
    }
    // 1 s fade-in, 7 s hold, 5 s cross-fade, each threshold crossed within a frame.
    EXPECT_NEAR(requestFrame, 13 * 60, 2);
    EXPECT_EQ(rose.state, FinalRose::stateFinished);
}

TEST_F(FinalRoseTest, AFlagSetBeforeEntryStartsTheEndingOnTheFirstUpdate)
{
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    rose.Setup(&panel);
    Step();
    EXPECT_EQ(rose.state, FinalRose::stateFadeIn);
    EXPECT_TRUE(IsInputBlocked());
}

TEST_F(FinalRoseTest, StopLeavesNothingRunning)
{
    state.SetEvent(WideString(u"ThroneVarrokRose"), true);
    Step();
    rose.Stop();
    Step();
    EXPECT_FALSE(rose.IsActive());
    while (IsInputBlocked())
        CountDownInputBlock();
    Step();
    EXPECT_FALSE(IsInputBlocked());
}

} // namespace
