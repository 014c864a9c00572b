/*
 * Checks that the scene manager passes input to its root scene and that input without a root does
 * no harm.
 */
#include "Strevan/Win32/scenemanager.h"

#include "Strevan/Win32/iscene.h"

#include <gtest/gtest.h>

namespace {

struct CountingScene : IScene {
    void SceneEnter() override {}
    void SceneExit() override {}
    void HandleInput() override { ++inputs; }
    void Update(const Timer&) override {}
    void Render() override {}
    int inputs = 0;
};

TEST(SceneManager, InputGoesToTheRootWhenThereIsOne)
{
    SceneManager* manager = SceneManager::Instance();
    EXPECT_FALSE(manager->changing);
    EXPECT_EQ(manager->root, nullptr);
    manager->HandleInput();

    CountingScene scene;
    manager->root = &scene;
    manager->HandleInput();
    EXPECT_EQ(scene.inputs, 1);
    // The manager is shared and outlives the local scene, so the pointer must be cleared before
    // the scene goes out of scope.
    manager->root = nullptr;
}

} // namespace
