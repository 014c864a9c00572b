/*
 * Checks how the screen goes black between two scenes and clears again. Start picks the fade-out
 * and fade-in seconds from the pair of scenes, Update moves the alpha and the state, BeginFadeIn
 * ends the black wait, and Render draws through a recording shader manager. One effect serves all
 * the rows of a table, so a Start must replace whatever the one before it left. The zeppelin scene
 * lives in the global GameState, which outlasts a test, so TearDown takes it out of the map again.
 * The last two tests play a whole change at 60 frames a second into a DrawCourse.
 */
#include "Game/core/gamestate.h"
#include "Game/director/loadeffect.h"
#include "directorfixture.h"
#include "support/drawcourse.h"

#include <string>

namespace {

struct FadeCase {
    SceneRef from;
    SceneRef to;
    float fadeOut;
    float fadeIn;
};

const char16_t* const cliff = u"Resources/Game/Nav/Cliff";
const char16_t* const castle = u"Resources/Game/Nav/CastleGrounds";
const char16_t* const zeppelinScene = u"zeppelinscene";

class LoadEffectTest : public testing::Test {
protected:
    FakeCanvas canvas;
    RecordingShaderManager shaders;
    LoadEffect effect;

    void SetUp() override
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
        // The black screen's quad is read back from this buffer under the same key, so it has to
        // exist before the first Render.
        shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 64, 1);
    }

    void ExpectTimes(const std::vector<FadeCase>& cases)
    {
        for (const FadeCase& c : cases) {
            // The previous change is still running when the next row starts; the times must come
            // from the new pair alone.
            effect.Start(c.from, c.to);
            EXPECT_FLOAT_EQ(effect.fadeOutSeconds, c.fadeOut) << c.from.scene << " -> " << c.to.scene;
            EXPECT_FLOAT_EQ(effect.fadeInSeconds, c.fadeIn) << c.from.scene << " -> " << c.to.scene;
        }
    }

    // The zeppelin scene a test adds leaves the game with it.
    void TearDown() override
    {
        GameState& state = *GetGameState();
        // Find gives -1 when the test never added the scene, and then there is nothing to remove.
        const std::int32_t zeppelin = state.sceneMap.Find(WideString(zeppelinScene));
        if (zeppelin != -1)
            state.sceneMap.Remove(zeppelin);
    }

    static SceneInfo& AddZeppelinScene()
    {
        GameState& state = *GetGameState();
        // The name has to be assigned before Set, because the map takes it as the key. The
        // reference returned lets a test set complete later on the same scene.
        SceneInfo* zeppelin = state.scenes.Add();
        zeppelin->name.Assign(zeppelinScene);
        state.sceneMap.Set(zeppelin->name, zeppelin);
        return *zeppelin;
    }

    // A change played frame by frame into a record: the fade-in begins on the given frame.
    void DrawChange(const std::string& record, const char* what, const SceneRef& from, const SceneRef& to,
                    int fadeInFrame)
    {
        DrawCourse course(shaders, record, "LoadEffect");
        course.Note(what);
        effect.Start(from, to);
        constexpr float frame = 1.0f / 60;
        bool blackNoted = false;
        // The bound leaves 3 s after the fade-in begins, more than the longest fade-in of 2 s. A
        // change that never ends drops out of the loop here and fails the IsActive check below.
        for (int i = 0; i < fadeInFrame + 3 * 60 && effect.IsActive(); ++i) {
            if (i == fadeInFrame) {
                course.Note("fade-in begins");
                effect.BeginFadeIn();
            }
            effect.Update(frame);
            // The black state lasts for many frames; the flag keeps the note to the first of them.
            if (effect.state == LoadEffect::black && !blackNoted) {
                course.Note("black");
                blackNoted = true;
            }
            effect.Render();
            course.Frame(shaders.draws, frame);
            shaders.Flush();
        }
        course.Note("ended");
        EXPECT_FALSE(effect.IsActive());
        course.Check();
    }
};

} // namespace

TEST_F(LoadEffectTest, FadeTimesByScenePair)
{
    // Neither scene decides the times alone: the title is reached in 2.0 and 1.0 s from the intro
    // but in 0.75 and 0.16 s from navigation, and navigation fades out in 1.0 s towards the
    // conclusion's 1.5 s only because the target differs.
    ExpectTimes({
        {{sceneConclusion, u""}, {sceneTitle, u""}, 0.75f, 0.75f},
        {{sceneIntro, u""}, {sceneTitle, u""}, 2.0f, 1.0f},
        {{sceneNavigation, u""}, {sceneTitle, u""}, 0.75f, 0.16f},
        {{sceneCutscene, u""}, {sceneTitle, u""}, 0.75f, 0.16f},
        {{sceneTitle, u""}, {sceneUpsell, u""}, 1.5f, 1.5f},
        {{sceneNavigation, u""}, {sceneConclusion, u""}, 1.5f, 1.5f},
        {{sceneTitle, u""}, {sceneCutscene, u""}, 1.0f, 2.0f},
        {{sceneCutscene, u""}, {sceneHiddenObject, u""}, 0.3f, 0.16f},
        {{sceneNavigation, u""}, {scenePuzzle, u""}, 0.3f, 0.16f},
        {{sceneCutscene, u""}, {sceneNavigation, u""}, 1.0f, 1.0f},
        {{sceneTitle, u""}, {sceneNavigation, u""}, 0.3f, 0.75f},
        {{sceneHiddenObject, u""}, {sceneNavigation, u""}, 0.3f, 0.16f},
        {{scenePuzzle, u""}, {sceneNavigation, u""}, 0.3f, 0.16f},
        {{sceneNone, u""}, {sceneIntro, u"Resources/Startup"}, 0.16f, 0.16f},
        {{sceneNavigation, cliff}, {sceneNavigation, castle}, 0.16f, 0.16f}, // no zeppelin scene
    });
}

TEST_F(LoadEffectTest, CliffAndCastleGroundsFadeSlowlyUntilTheZeppelinSceneIsComplete)
{
    // Both directions are slow. The third row shows that the whole path must match, since Cliffs
    // merely begins like Cliff, and the fourth that both scenes must be navigation.
    SceneInfo& zeppelin = AddZeppelinScene();
    ExpectTimes({
        {{sceneNavigation, cliff}, {sceneNavigation, castle}, 1.0f, 2.0f},
        {{sceneNavigation, castle}, {sceneNavigation, cliff}, 1.0f, 2.0f},
        {{sceneNavigation, cliff}, {sceneNavigation, u"Resources/Game/Nav/Cliffs"}, 0.16f, 0.16f},
        {{sceneNavigation, cliff}, {sceneHiddenObject, castle}, 0.3f, 0.16f},
    });
    // The flag is read when a change starts, so setting it on the scene already in the map is
    // enough for the next Start.
    zeppelin.complete = true;
    ExpectTimes({{{sceneNavigation, cliff}, {sceneNavigation, castle}, 0.16f, 0.16f}});
}

TEST_F(LoadEffectTest, FadesOutToBlackWaitsThenFadesIn)
{
    effect.Start(SceneRef(sceneTitle, u""), SceneRef(sceneNavigation, cliff)); // 0.3 out, 0.75 in
    EXPECT_TRUE(effect.IsActive());
    EXPECT_EQ(effect.blackScreen.GetAlpha(0), 0.0f);
    // 0.15 s of the 0.3 s fade-out gives alpha 0.5.
    effect.Update(0.15f);
    EXPECT_FLOAT_EQ(effect.blackScreen.GetAlpha(0), 0.5f);
    EXPECT_EQ(effect.fadeOutDone, LoadEffect::fadeOutRunning);
    effect.Update(0.15f);
    EXPECT_EQ(effect.state, LoadEffect::black);
    EXPECT_EQ(effect.fadeOutDone, LoadEffect::fadeOutComplete);
    EXPECT_EQ(effect.blackScreen.GetAlpha(0), 1.0f);
    // Time alone does not end the black: even 5 s more leave the state as it is until BeginFadeIn
    // is called.
    effect.Update(5.0f);
    EXPECT_EQ(effect.state, LoadEffect::black);

    effect.BeginFadeIn();
    EXPECT_EQ(effect.state, LoadEffect::fadeInStarting);
    // The first update after BeginFadeIn only moves the state on. Its 0.1 s is not taken off the
    // fade, so the alpha is still 1 and the next 0.375 s of 0.75 s bring it to exactly 0.5.
    effect.Update(0.1f);
    EXPECT_EQ(effect.state, LoadEffect::fadingIn);
    EXPECT_EQ(effect.blackScreen.GetAlpha(0), 1.0f);
    effect.Update(0.375f);
    EXPECT_FLOAT_EQ(effect.blackScreen.GetAlpha(0), 0.5f);
    effect.Update(0.375f);
    EXPECT_FALSE(effect.IsActive());
    EXPECT_EQ(effect.blackScreen.GetAlpha(0), 0.0f);
    effect.BeginFadeIn(); // only from fading out or black
    EXPECT_FALSE(effect.IsActive());
}

TEST_F(LoadEffectTest, DrawsTheBlackScreenCentredAndRestoresTheTransforms)
{
    Matrix4 view;
    // A value that is easy to recognise, to show at the end that Render put the caller's transform
    // back.
    view.m41 = 7;
    shaders.SetTransform(0, view, false);
    effect.Start(SceneRef(), SceneRef(sceneIntro, u""));
    effect.Update(0.08f);
    effect.Render();
    ASSERT_EQ(shaders.draws.size(), 1u);
    EXPECT_EQ(shaders.draws[0].state, LoadEffect::blackPreset);
    // Vertex 3 is the quad's bottom right corner, which must meet the corner of the 1280 x 768
    // screen.
    const auto corner = shaders.VertexAt<SpriteVertex>(sharedVertexKey, shaders.draws[0].firstVertex + 3);
    EXPECT_EQ(corner.x, 1280.0f);
    EXPECT_EQ(corner.y, 768.0f);
    // 0.08 s of a 0.16 s fade-out is alpha 0.5; 0.5 * 255 = 127.5 is cut to 127, the 0x7F in the
    // top byte over black.
    EXPECT_EQ(corner.colour, 0x7F000000u);
    EXPECT_EQ(shaders.GetTransform(0).m41, 7.0f);
}

// From the title to a place: the screen darkens over 0.3 s, stays black while the place
// loads, and once the fade-in begins clears over 0.75 s.
TEST_F(LoadEffectTest, DrawsItsCourse)
{
    // The fade-out takes 18 frames, so beginning the fade-in on frame 36 leaves a stretch of plain
    // black in the record.
    DrawChange("Game/director/records/loadeffect.draws", "change from the title to a place",
               SceneRef(sceneTitle, u""), SceneRef(sceneNavigation, cliff), 36);
}

// The zeppelin crossing, from the cliff to the castle grounds before the zeppelin scene is
// complete: the screen darkens over 1 s and clears over 2 s.
TEST_F(LoadEffectTest, DrawsTheZeppelinCrossingsSlowCourse)
{
    AddZeppelinScene();
    // Here the fade-out takes 60 frames, and frame 72 leaves about 12 of black before the fade-in.
    DrawChange("Game/director/records/loadeffectzeppelin.draws",
               "change from the cliff to the castle grounds, the zeppelin scene not complete",
               SceneRef(sceneNavigation, cliff), SceneRef(sceneNavigation, castle), 72);
}
