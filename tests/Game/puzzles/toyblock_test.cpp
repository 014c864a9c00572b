/*
 * Turns one block six times, calling Rotate twice each time, and checks its step, its state and
 * the matrix it ends with.
 */
#include "Game/puzzles/toyblock.h"

#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

namespace {

using ToyBlockTest = EffectFixture;

TEST_F(ToyBlockTest, SixTurnsBringItBackAndATurnRunsOnlyFromRest)
{
    ToyBlock block;
    block.Setup({60, -10, 2600}, 110, 1);
    for (int turn = 1; turn <= 6; ++turn) {
        block.Rotate();
        block.Rotate(); // still turning: nothing
        EXPECT_EQ(block.step, turn % 6);
        shader.LockVertexBuffers();
        block.Update(0.15f);
        EXPECT_EQ(block.state, 1) << "half way";
        block.Update(0.15f);
        shader.UnlockVertexBuffers();
        shader.Flush();
        EXPECT_EQ(block.state, 0);
    }
    const Matrix4 start;
    const float* shown = &block.shownMatrix.m11;
    const float* identity = &start.m11;
    // These twelve floats are the first three rows, back to no rotation; the fourth row holds the
    // position given to Setup and is checked apart.
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(shown[i], identity[i], 1e-5f) << "element " << i;
    EXPECT_FLOAT_EQ(block.shownMatrix.m41, 60);
    EXPECT_FLOAT_EQ(block.shownMatrix.m43, 2600);
}

} // namespace
