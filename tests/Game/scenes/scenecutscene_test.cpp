/*
 * Enters cutscene scenes by name and checks what plays, when the scene counts as complete and
 * where it asks to go next. The scene's path picks a story or the zeppelin flight, and the scene
 * runs whichever was picked through a common interface. When it ends, is skipped or cannot play,
 * the scene turns to finished, and a request for the next scene follows from the award, from one
 * already pending or from the title as fallback. The request and the pending travel belong to
 * shared state, so tests that enter several scenes reset them in between. The last test records
 * the drawing of two stories.
 */
#include "Game/scenes/scenecutscene.h"

#include "Game/core/startupconfig.h"
#include "Game/core/voices.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/fontfixture.h"
#include "scenefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class SceneCutsceneTest : public SceneFixture {
protected:
    MenuSystem menus; // the stories' subtitles go to it
    SceneCutscene cutscene;

    SceneCutsceneTest()
    {
        host.loader.AddResource(LoadFont(FontContents(PrintableGlyphs()), "font_objectivehead").release());
        DefineStringVar(u"Button_Skip", u"Skip"); // 40 pixels, ending at x 1152
        AddSound("sfx.mouseover");
        AddSound("sfx.mouseclick");
        // Story3 is left out here on purpose, although a scene below names it: that is the case of
        // a missing story. Story1's long panel keeps it running until it is skipped.
        GetSettingsXml().Parse(u"<Settings><Cutscenes>"
                               u"<Story1><panel index=\"0\" end=\"30\"/></Story1>"
                               u"<Story2><panel index=\"0\"/><panel index=\"1\"/></Story2>"
                               u"</Cutscenes></Settings>");
        // The opening and the flight award a travel to Cave, while the canopy has no award and
        // falls back to the title.
        LoadScenes("<opening type=\"cutscene\" path=\"Cutscenes/Story1\"><award navigate=\"Cave\"/></opening>"
                   "<canopy type=\"cutscene\" path=\"Cutscenes/Story2\"/>"
                   "<flight type=\"cutscene\" path=\"cutscenes/zeppelin\"><award navigate=\"Cave\"/></flight>"
                   "<bonus type=\"cutscene\" path=\"Cutscenes/Story3\"/>"
                   "<other type=\"cutscene\" path=\"Cutscenes/Other\"/>"
                   "<Cave type=\"nav\" path=\"Game/Nav/Cave\"/>");
    }

    // For scenes declared in LoadScenes alone, since the record found is dereferenced at once.
    bool Complete(const char16_t* name) const { return state.FindScene(WideString(name))->complete; }
};

TEST_F(SceneCutsceneTest, ThePathNamesWhatPlays)
{
    // The flight stands last, so the story cases meet a zeppelin that has not been started.
    const struct Case {
        const char16_t* scene;
        const char* name;
        bool story; // else the flight
        const ICutsceneFrame* firstFrame;
    } cases[] = {{u"canopy", "Cutscenes/Story2", true, &cutscene.story.canopyFrame1},
                 {u"opening", "Cutscenes/Story1", true, &cutscene.story.gameIntroFrame1},
                 {u"flight", "cutscenes/zeppelin", false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(cutscene, c.scene);
        EXPECT_EQ(cutscene.state, SceneCutscene::stateRunning);
        // The cast gives both branches a common pointer type, which two different classes would
        // not have by themselves.
        EXPECT_EQ(cutscene.running, c.story ? static_cast<ICutscene*>(&cutscene.story) : &cutscene.zeppelin);
        EXPECT_TRUE(cutscene.running->IsActive());
        if (c.story) {
            EXPECT_EQ(cutscene.story.frames[0], c.firstFrame);
            EXPECT_FALSE(cutscene.zeppelin.IsActive());
        }
        RunFrame(cutscene);
        EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
    }
}

// An unknown path, a missing story and a missing scene record all leave at once: for the
// title, unless a request is pending already.
TEST_F(SceneCutsceneTest, WhatCannotPlayLeavesAtOnce)
{
    const SceneRef pending(sceneNavigation, u"Game/Nav/Cave");
    const struct {
        const char16_t* scene;
        const char* why;
    } cases[] = {{u"other", "unknown path"}, {u"bonus", "no story"}, {u"nowhere", "no scene record"}};
    for (const auto& c : cases) {
        for (const bool requested : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.why << (requested ? ", requested" : ""));
            // An empty SceneRef clears the request left by the round before.
            PostSceneRequest(requested ? pending : SceneRef());
            Enter(cutscene, c.scene);
            RunFrame(cutscene);
            EXPECT_EQ(cutscene.state, SceneCutscene::stateFinished);
            EXPECT_EQ(GetRequestedSceneRef().scene, requested ? sceneNavigation : sceneTitle);
        }
    }
}

TEST_F(SceneCutsceneTest, TheEndCompletesTheSceneOnceAndFollowsItsAward)
{
    Enter(cutscene, u"flight");
    // 27 steps of half a second make 13.5 seconds, just before the end. The next step reaches 14
    // seconds and completes the scene.
    for (int i = 0; i < 27; ++i)
        RunFrame(cutscene, 0.5f);
    EXPECT_FALSE(Complete(u"flight")) << "at 13.5 s";
    RunFrame(cutscene, 0.5f);
    EXPECT_TRUE(Complete(u"flight"));
    EXPECT_EQ(cutscene.state, SceneCutscene::stateFinished);
    EXPECT_EQ(Text(state.GetPendingLocation()), u"Cave");
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation) << "the award's request stays";

    // Nothing more is completed or requested while the flight goes on.
    PostSceneRequest(SceneRef());
    // The flight is still active behind the scene change, so its later frames must not finish the
    // scene a second time.
    RunFrames(cutscene, 3, 0.5f);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
    EXPECT_TRUE(cutscene.zeppelin.IsActive());

    // Without an award the title follows.
    state.CommitNavigation();
    Enter(cutscene, u"canopy");
    // 18 half seconds make 9, one more than the two panels last.
    RunFrames(cutscene, 18, 0.5f); // the two panels end at 8 s
    EXPECT_TRUE(Complete(u"canopy"));
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
}

TEST_F(SceneCutsceneTest, InputReachesTheStoryOnlyWhileItRuns)
{
    Enter(cutscene, u"canopy");
    for (const std::int32_t sceneState : {SceneCutscene::stateRunning, SceneCutscene::stateFinished}) {
        cutscene.state = sceneState;
        // 5 serves as a marker: it turns to -1 if the story handles input, as the pointer is on
        // nothing, and stays 5 if the input is held back.
        cutscene.story.hover = 5; // the input step sets it anew
        cutscene.HandleInput();
        EXPECT_EQ(cutscene.story.hover, sceneState == SceneCutscene::stateRunning ? -1 : 5);
    }
}

// A skip finishes the scene when the fade to black is complete, as the natural end does.
TEST_F(SceneCutsceneTest, ASkippedStoryFinishesWhenThePictureIsBlack)
{
    Enter(cutscene, u"opening");
    RunFrames(cutscene, 60);
    // The skip text covers x 1112 to 1152, four letters of 10 pixels, so 1140 lies on it. The
    // press alone starts the fade, without waiting for the release.
    Frame(cutscene, 1140, 80, true);
    ASSERT_EQ(cutscene.story.state, Cutscene::stateFadingOut);
    // The limit of 300 frames, five seconds, ends the loop even if the story does not stop.
    for (int i = 0; i < 5 * 60 && cutscene.story.IsActive(); ++i) {
        Frame(cutscene, 1140, 80);
        // Tested in each frame and in both directions: finishing before the picture is black fails
        // as much as finishing late.
        ASSERT_EQ(cutscene.state == SceneCutscene::stateFinished,
                  cutscene.story.IsEnding() || !cutscene.story.IsActive())
            << "frame " << i;
    }
    EXPECT_TRUE(Complete(u"opening"));
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNavigation);
    EXPECT_FALSE(cutscene.story.IsActive()) << "the fade back from black ran under the change";
}

// The canopy story's two panels to their end and the title asked for, the frames still
// drawn under the change; then the opening story skipped, its fade to black, its award's
// travel asked for.
TEST_F(SceneCutsceneTest, DrawsItsCourse)
{
    for (const char* name : {"cs.intro.panel1", "cs.intro.castle", "cs.intro.sorel", "cs.canopy.panel1",
                             "cs.canopy.enchantress1", "cs.canopy.enchantress2", "cs.canopy.prince1"})
        AddTexture(name, 512, 512);
    for (const char* name : {"cs.intro.ripples", "clouds", "leaves", "lightning3", "flare7", "fire6", "fire7", "glow"})
        AddTexture(name, 64, 64);
    DrawCourse draws = Course("Game/scenes/records/scenecutscene.draws", "SceneCutscene", 0.5f);
    course = &draws;
    // Holds the last state noted, so that a note is written when the state changes and not in each
    // frame.
    std::int32_t sceneState = SceneCutscene::stateEntering;
    // The loop clears press after its first frame, so a click is down for one frame. Rounding
    // turns the seconds into whole frames, such as 450 for 7.5.
    const auto play = [&](float seconds, int x, int y, bool press = false) {
        for (int i = static_cast<int>(std::lround(seconds * 60)); i > 0; --i, press = false) {
            Frame(cutscene, x, y, press);
            if (cutscene.state != sceneState) {
                sceneState = cutscene.state;
                draws.Note("scene state " + std::to_string(sceneState) + ", request for scene " +
                            std::to_string(GetRequestedSceneRef().scene));
            }
        }
    };
    draws.Note("canopy entered");
    Enter(cutscene, u"canopy");
    play(1, 640, 600);
    draws.Note("the pointer on the skip text");
    play(1, 1140, 80);
    draws.Note("the pointer away");
    // With the two seconds before, 9.5 seconds pass, enough for the eight of the two panels and
    // some frames after them.
    play(7.5f, 640, 600);

    // Request and pending travel are both settled here, so that the opening's own request shows in
    // the notes.
    PostSceneRequest(SceneRef());
    state.CommitNavigation();
    draws.Note("opening entered");
    Enter(cutscene, u"opening");
    play(1, 640, 600);
    draws.Note("skip clicked");
    play(3.5f, 1140, 80, true);
    // Detached before the local recorder goes out of scope.
    course = nullptr;
    draws.Check();
}

} // namespace
