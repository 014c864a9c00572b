// The director draws a story's spoken lines over its panels: the menu system's subtitles
// come after everything the scene draws, the panels' effects included.
#include "Game/core/subtitles.h"
#include "Game/director/directorfixture.h"
#include "Game/scenes/cutscenes/gameintroframe2.h"
#include "Strevan/Graphics/fontfixture.h"
#include "support/drawplaces.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

namespace {

// The opening story's second panel, its leaves blowing from 1.5 s before it starts.
class LeafPanelScene : public IScene {
public:
    // Starts at 1 s on the scene's own clock, so its leaves are already blowing when the scene is
    // entered.
    GameIntroFrame2 panel;
    float clock = 0;

    void SceneEnter() override { panel.Load(1, 8); }
    void SceneExit() override {}
    void HandleInput() override {}
    void Update(const Timer& frame) override
    {
        const auto seconds = static_cast<float>(frame.GetDeltaSeconds());
        clock += seconds;
        // The time is set before the update, the order in which the frames' fixture drives a panel
        // too.
        panel.SetTime(clock);
        panel.Update(seconds);
    }
    void Render() override { panel.Render(); }
};

} // namespace

TEST_F(DirectorTest, SubtitlesLieOverTheStoryPanelsLeaves)
{
    loader.AddResource(new FakeTexture("leaves", 160, 64));
    // The loader takes over the font, hence the release.
    loader.AddResource(LoadFont(FontContents(PrintableGlyphs()), "font_subtitle2").release());
    LeafPanelScene story;
    director->RegisterScene(sceneCutscene, &story);
    StartAtIntro();
    PostSceneRequest(SceneRef(sceneCutscene, u"Resources/Title"));
    ASSERT_TRUE(StepUntilIdle(0.1));
    ShowSubtitle(u"Only the prince and the heir of Thornmere", 0);
    // A second of frames lets the leaves spread and the line appear before anything is compared.
    for (int i = 0; i < 60; ++i)
        Step(1.0 / 60);

    shaders.Flush();
    // The buffers stay open from the last update until both places are found.
    shaders.LockVertexBuffers();
    Step(1.0 / 60);
    shaders.draws.clear();
    director->Render();
    // A copy, so the places of the leaves and the line are found in the same list of draws.
    const std::vector<RecordingShaderManager::Draw> frame = shaders.draws;
    const auto leaves = DrawPlaces(shaders, frame, story.panel.leaves);
    Subtitle* line = nullptr;
    for (std::int32_t i = 0; i < menus->subtitles.count; ++i)
        if (menus->subtitles[i].IsActive())
            line = &menus->subtitles[i];
    ASSERT_TRUE(line);
    const auto lines = DrawPlaces(shaders, frame, *line);
    shaders.UnlockVertexBuffers();
    ASSERT_GE(leaves.second, 0) << "the leaves fall";
    ASSERT_GE(lines.first, 0) << "the line shows";
    // Compares the first draw of the line with the last draw of the leaves, so the two may not
    // even interleave.
    EXPECT_GT(lines.first, leaves.second);
}
