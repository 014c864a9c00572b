// The test support that every effect test stands on.
#include "Game/core/inputblock.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/soundlog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Moves the view while drawing and writes a vertex when told to.
class UnrulyEffect : public IEffect {
public:
    // Each flag turns on one thing that Render must not do; with both off the effect only counts
    // its updates.
    bool moveView = false;
    bool writeInRender = false;
    int updates = 0;
    void Render() override
    {
        if (moveView) {
            Matrix4 shift;
            // Any change from the identity would do; 5 in the translation makes the matrix differ
            // from the one set before Render.
            shift.m41 = 5;
            ShaderManager::Instance()->SetTransform(0, shift, false);
        }
        if (writeInRender) {
            const SpriteVertex vertex{};
            ShaderManager::Instance()->SetVertex(sharedVertexKey, 0, &vertex);
        }
    }
    bool IsActive() override { return true; }
    void Update(float) override { ++updates; }
    void Stop() override {}
};

class EffectDriverTest : public EffectFixture {
protected:
    EffectDriver driver{shader};
    UnrulyEffect effect;
};

TEST_F(EffectDriverTest, RunsTheInputFirstThenUpdatesAndCountsFrames)
{
    std::string order;
    // Notes how many updates had run when the input was called. Were the update first, the string
    // would begin with i1 instead of i0.
    driver.input = [&] { order += "i" + std::to_string(effect.updates); };
    driver.Run(effect, 3);
    EXPECT_EQ(order, "i0i1i2");
    EXPECT_EQ(driver.frames, 3);
    // One flush for each frame.
    EXPECT_EQ(shader.flushCount, 3);
}

TEST_F(EffectDriverTest, ReportsARenderThatMovesATransformOrWritesVertices)
{
    effect.moveView = true;
    // The macro passes only if the statement raises exactly one nonfatal failure holding this
    // text, so a second complaint from the same run would fail the test.
    EXPECT_NONFATAL_FAILURE(driver.Run(effect, 1), "transform 0 changed by Render");
    // Undoes the shift and then its flag, so that the next run has just the vertex write to
    // report.
    shader.RestoreTransform(0);
    effect.moveView = false;
    effect.writeInRender = true;
    EXPECT_NONFATAL_FAILURE(driver.Run(effect, 1), "outside the open buffers");
    // The write was deliberate, so its count is taken back before the test ends.
    shader.unlockedWrites = 0;
}

TEST_F(EffectDriverTest, GameStateLowDetailInputBlockAndNavigationReadBack)
{
    LoadDefinition("<Square type=\"nav\" path=\"Game/Nav/Square\">"
                   "<interaction name=\"Gate\" type=\"click\"><award event=\"GateOpen\"/></interaction></Square>"
                   "<Tower type=\"nav\" path=\"Game/Nav/Tower\"/>");
    state.SetEvent(WideString(u"GateOpen"), true);
    EXPECT_TRUE(GetGameState()->IsEventSet(WideString(u"GateOpen")));
    state.CountVisit(WideString(u"Tower"));
    // The definition above names the scene, and its single visit comes from the CountVisit call.
    EXPECT_EQ(state.FindScene(WideString(u"Tower"))->visits, 1);

    SetLowDetail(true);
    EXPECT_TRUE(IsLowDetail());
    SetLowDetail(false);
    EXPECT_FALSE(IsLowDetail());

    BlockInput();
    EXPECT_TRUE(IsInputBlocked());
    // Two countdowns are enough to lift one block; the state after the first is not checked.
    CountDownInputBlock();
    CountDownInputBlock();
    EXPECT_FALSE(IsInputBlocked());

    // Read back as the pending location: the request is stored under the name given, not under the
    // scene's path.
    RequestNavigation(WideString(u"Tower"));
    EXPECT_TRUE(state.GetPendingLocation().Equals(u"Tower"));
}

TEST_F(EffectDriverTest, TexturesAndMasksAreFoundByName)
{
    TextureGrid* grid = AddGrid("glow", 16, 8);
    AddTexture("plain", 4, 4);
    AddMask("mask.glow", 2, 1, {255, 0});
    EXPECT_EQ(Loader().Find("glow"), grid);
    EXPECT_EQ(grid->GetSlice(0).texture->GetWidth(), 16);
    // The cast gives null both for a name not found and for an object of another type, so this
    // checks presence and kind together.
    EXPECT_NE(dynamic_cast<ITexture*>(Loader().Find("plain")), nullptr);
    EXPECT_NE(dynamic_cast<MaskResource*>(Loader().Find("mask.glow")), nullptr);
}

TEST_F(EffectDriverTest, SoundLogListsThePlayedEffectsOnTheTestClock)
{
    SoundLog sounds;
    sounds.AddSound(Loader(), "sfx.spark", 0.5);
    PlaySfx("sfx.spark", 0);
    PlaySfxEx("sfx.spark", 0.25f, 0.8f, 0);
    // This name was never added to the log, so it leaves no play and the list below holds two.
    PlaySfx("sfx.missing", 0);
    const auto plays = sounds.Playing();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].name, "sfx.spark");
    EXPECT_FLOAT_EQ(plays[0].volume, 1);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    sounds.Step(0.3f);
    // Both plays began 0.3 s ago on the test clock. A window of 0.2 s misses them and one of 0.4 s
    // takes in both, so the second argument limits how long ago a play may have started.
    EXPECT_EQ(CountPlayingSample("sfx.spark", 0.2f), 0);
    EXPECT_EQ(CountPlayingSample("sfx.spark", 0.4f), 2);
    // Brings the clock to 0.3 + 4 x 0.25 = 1.3 s, well past the 0.5 given for the sound.
    for (int i = 0; i < 4; ++i)
        sounds.Step(0.25f);
    EXPECT_TRUE(sounds.Playing().empty()) << "ended";
}

} // namespace
