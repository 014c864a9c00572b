#include "Game/scenes/scenecutscene.h"

#include "scenefixture.h"

#include <gtest/gtest.h>

namespace {

using SceneCutsceneTest = SceneFixture;

TEST_F(SceneCutsceneTest, CompletesItsSceneInTheFirstUpdateAndFollowsItsAward)
{
    LoadScenes("<storyscene1 type=\"cutscene\" path=\"Cutscenes/Story1\"><award navigate=\"Cave\"/></storyscene1>"
               "<Cave type=\"nav\" path=\"Game/Nav/Cave\"/>");
    SceneCutscene cutscene;
    Enter(cutscene, u"storyscene1");
    ASSERT_NE(cutscene.scene, nullptr);
    EXPECT_FALSE(cutscene.scene->complete);

    cutscene.Update(frame);
    EXPECT_TRUE(cutscene.scene->complete);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Cave");
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);

    // Seen before: nothing more to award, so back to the title.
    PostSceneRequest(SceneRef());
    state.CommitNavigation();
    Enter(cutscene, u"storyscene1");
    cutscene.Update(frame);
    cutscene.Update(frame);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
}

} // namespace
