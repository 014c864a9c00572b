/*
 * Checks how TmrProcess places its view, builds its scenes and starts up. The first two tests need
 * no start-up: one is pure arithmetic on a display size, the other compares the director's
 * numbered entries with the process's own scene list. The rest run on a fixture that opens a save
 * store in a temporary folder and a sound system before OnInit is called. OnInit and the
 * display-mode handler are then judged by what they leave in the shared options, the requested
 * scene and the sound channels.
 */
#include "Game/app/tmrprocess.h"

#include "Engine/gamesave.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/director/gamedirector.h"
#include "Game/scenes/extrasscene.h"
#include "Game/scenes/puzzlescene.h"
#include "Game/scenes/sceneconclude.h"
#include "Game/scenes/scenecutscene.h"
#include "Game/scenes/scenehob.h"
#include "Game/scenes/scenehobedit.h"
#include "Game/scenes/sceneintro.h"
#include "Game/scenes/scenenav.h"
#include "Game/scenes/scenetitle.h"
#include "Game/scenes/sceneupsell.h"
#include "Port/d3d8/d3d8hooks.h"
#include "Strevan/Win32/fmodsound.h"
#include "support/fakecanvas.h"
#include "support/recordingshadermanager.h"
#include "support/sound/ownsoundsystem.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

TEST(TmrProcess, ViewOffsetCentresTheScreenAndCutsItsTopOnShortDisplays)
{
    // The expected offsets follow from a 1280x768 picture. Across, it is half the difference:
    // (1280 - 1024) / 2 = 128 and (1280 - 1920) / 2 = -320. Down, a taller display also gets half,
    // (768 - 800) / 2 = -16, but a shorter one gets the whole difference, 768 - 720 = 48, so that
    // only the top is lost.
    const struct {
        int width, height;
        float x, y;
    } cases[] = {{1024, 768, 128, 0}, {1280, 720, 0, 48}, {1280, 800, 0, -16}, {1280, 768, 0, 0}, {1920, 1080, -320, -156}};
    TmrProcess process;
    for (const auto& c : cases) {
        // Starts away from zero so that an expected 0 has to be written by the call.
        Vector2 offset{1, 1};
        process.GetViewOffset(offset, c.width, c.height);
        EXPECT_EQ(offset.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(offset.y, c.y) << c.width << "x" << c.height;
    }
}

TEST(TmrProcess, RootSceneIsOneDirectorWithTheTenScenesByNumber)
{
    FakeCanvas canvas;
    RecordingShaderManager shaders; // the director's fade draws through it
    TmrProcess process;
    IScene* root = process.CreateRootScene();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, process.director);
    // A second call must hand back the same director, not build another set of scenes.
    EXPECT_EQ(process.CreateRootScene(), root);

    // Rows stand in the order the scenes are added, not by number: 10 comes third. The loop below
    // matches by index, so the order is part of what is checked.
    const struct {
        std::int32_t number;
        const std::type_info& type;
    } expected[] = {
        {1, typeid(SceneIntro)},  {2, typeid(SceneTitle)},   {10, typeid(ExtrasScene)},  {3, typeid(SceneNav)},
        {4, typeid(SceneHob)},    {5, typeid(PuzzleScene)},  {6, typeid(SceneUpsell)},   {7, typeid(SceneHobEdit)},
        {8, typeid(SceneCutscene)}, {9, typeid(SceneConclude)},
    };
    const auto& entries = process.director->scenes;
    // Both counts are asserted first because the loop indexes ten entries of each list.
    ASSERT_EQ(entries.count, 10);
    ASSERT_EQ(process.scenes.count, 10);
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(entries[i].number, expected[i].number) << i;
        EXPECT_EQ(entries[i].scene, process.scenes[i]) << i;
        // Dereferencing makes typeid give the object's actual class, so a scene of a derived class
        // would not match.
        EXPECT_EQ(typeid(*process.scenes[i]), expected[i].type) << i;
    }
}

// The start-up settings on a save store of their own, with the silent sound output.
class TmrProcessStart : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the process goes first and the folder outlives
    // the store opened in it.
    TempFolder folder;
    GameSave store;
    soundtest::OwnSoundSystem sound;
    TmrProcess process;

    void SetUp() override
    {
        std::string path = folder.Path().string() + "/";
        // The slash just added is turned too, so the path ends in a backslash.
        std::replace(path.begin(), path.end(), '/', '\\');
        const std::uint8_t digest[20] = {};
        store.Init(path.c_str(), 1, digest, digest);
        ASSERT_NO_THROW(sound.Init(nullptr, 48, 44100));
    }

    void TearDown() override { sound.Shutdown(); }

    void SetDesktop(unsigned width, unsigned height)
    {
        // Starting from the default description changes nothing but the desktop size.
        port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
        adapter.desktop.Width = width;
        adapter.desktop.Height = height;
        port::d3d8::SetAdapterDescription(adapter);
    }
};

TEST_F(TmrProcessStart, PostsTheIntroAndSetsTheChannelGroupsWithTheOptionVolumes)
{
    {
        // The block ends this object's life before OnInit, so the volumes checked below have to
        // come back from what Save wrote. All four differ, so swapped groups would show.
        Players stored;
        stored.Initialize(false, false);
        stored.SetMusicVolume(0.2f);
        stored.SetSoundVolume(0.4f);
        stored.SetAmbientVolume(0.6f);
        stored.SetVoiceVolume(0.8f);
        stored.Save();
    }
    process.OnInit();

    EXPECT_EQ(GetRequestedSceneRef().scene, 1);
    EXPECT_TRUE(GetRequestedSceneRef().path.Equals(u"Resources/Startup"));

    std::vector<int> groups;
    for (int channel = 0; channel < 48; ++channel)
        groups.push_back(sound.GetChannelGroup(channel));
    // Group 2 fills whatever the ranges leave: channels 0 and 1 are in group 0, 2 to 8 in group 1,
    // 9 and 10 in group 3, and 11 to 47 stay in group 2.
    std::vector<int> expected(48, 2);
    std::fill(expected.begin(), expected.begin() + 2, 0);
    std::fill(expected.begin() + 2, expected.begin() + 9, 1);
    std::fill(expected.begin() + 9, expected.begin() + 11, 3);
    EXPECT_EQ(groups, expected);

    // Group numbers do not follow the order of the setters above: 0 is music, 1 ambient, 2 sound
    // and 3 voice.
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(0), 0.2f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1), 0.6f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(2), 0.4f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(3), 0.8f);
}

TEST_F(TmrProcessStart, WideScreenDefaultFollowsTheDesktop)
{
    const struct {
        unsigned width, height;
        bool wide;
    } cases[] = {{1920, 1080, true}, {1280, 1024, false}, {1024, 768, false}};
    for (const auto& c : cases) {
        SetDesktop(c.width, c.height);
        // Dropping the options makes OnInit choose the default afresh; otherwise a row could pass
        // or fail on the value left by the one before.
        delete Players::Instance();
        process.OnInit();
        EXPECT_EQ(Players::Instance()->IsWideScreen(), c.wide) << c.width << "x" << c.height;
    }
}

TEST_F(TmrProcessStart, DisplayModeChangesAreKeptInTheOptions)
{
    process.OnInit();
    process.OnDisplayModeChanged(true, 1280, 720);
    EXPECT_TRUE(Players::Instance()->IsFullScreen());
    EXPECT_TRUE(Players::Instance()->IsWideScreen());
    // Both settings flip from the first call, so neither check can pass on a leftover value.
    process.OnDisplayModeChanged(false, 1024, 768);
    EXPECT_FALSE(Players::Instance()->IsFullScreen());
    EXPECT_FALSE(Players::Instance()->IsWideScreen());
}

} // namespace
