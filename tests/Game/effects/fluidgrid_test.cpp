#include "Game/effects/fluidgrid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Density 0 keeps the gradient out of the force, so a cell's force is its impulse.
FluidGrid EmptyGrid(std::int32_t n = 4)
{
    FluidGrid grid;
    grid.Init(0, 1, n, n, n);
    return grid;
}

void SetVelocity(FluidCell& cell, const Vector3& velocity)
{
    cell.velocity = velocity;
    cell.nextVelocity = velocity;
}

// A push far longer than the test: its remaining time tells the time stepped.
float SteppedTime(FluidGrid& grid)
{
    return 100 - grid.pushes[grid.pushes.head].remaining;
}

TEST(FluidGrid, StepsHeldWithinTheirBoundsAndKeepsTheRest)
{
    struct Case {
        const char* what;
        float frame;
        std::int32_t frames;
        float step; // the length every step had
        std::int32_t steps;
    };
    const Case cases[] = {
        {"one frame of 1/60 s", 1.0f / 60, 1, 1.0f / 60, 1},
        // 0.1 - 2/30 falls just short of 1/30 in single precision.
        {"a long frame runs steps of 1/30 s", 0.1f, 1, 1.0f / 30, 2},
        {"tiny frames gather nothing below 1/120 s", 0.001f, 8, 1.0f / 120, 0},
        {"then one step of 1/120 s", 0.001f, 9, 1.0f / 120, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FluidGrid grid = EmptyGrid();
        grid.AddSource({1, 1, 1}, {0, 0, 0}, 100);
        float total = 0;
        for (std::int32_t i = 0; i < c.frames; ++i) {
            grid.Step(c.frame);
            total += c.frame;
        }
        EXPECT_NEAR(SteppedTime(grid), c.step * static_cast<float>(c.steps), 1e-4f);
        EXPECT_NEAR(grid.stepTime, total - c.step * static_cast<float>(c.steps), 1e-4f);
        EXPECT_LT(grid.stepTime, c.step);
    }
}

TEST(FluidGrid, UniformDensityWithoutPushesOrWindStaysAtRest)
{
    FluidGrid grid;
    grid.Init(0.05f, 1, 6, 5, 4);
    grid.SetDrag(1.6f);
    grid.SetDiffusion(0.5f);
    grid.SetVorticity(2);
    for (std::int32_t i = 0; i < 60; ++i)
        grid.Step(1.0f / 60);
    for (std::int32_t i = 0; i < grid.cells.count; ++i) {
        const FluidCell& cell = grid.cells[i];
        ASSERT_FLOAT_EQ(cell.density, 0.05f) << "cell " << i;
        ASSERT_EQ(LengthSquared(cell.velocity), 0) << "cell " << i;
    }
}

TEST(FluidGrid, APushActsInTheStepsThatStartBeforeItEnds)
{
    FluidGrid grid = EmptyGrid();
    grid.AddSource({1, 2, 1}, {5, 0, 0}, 0.05f);
    const float expected[] = {5, 5, 5, 0}; // steps start at 0, 0.02, 0.04 and 0.06 s
    for (float force : expected) {
        grid.Step(0.02f);
        EXPECT_FLOAT_EQ(grid.Cell(1, 2, 1).force.x, force);
    }
    EXPECT_TRUE(grid.pushes.IsEmpty());
}

// Pushes fed one after another, as an owner stirs the air: each of 0.03 s acts in the two
// steps of 1/60 s that start before it ends, and the next one, turned and grown, takes its
// place; a push of 0.09 s beside them acts in six steps, through the ends of the first ones.
TEST(FluidGrid, EachLaterPushActsInItsOwnStepsWithItsOwnSizeAndDirection)
{
    FluidGrid grid = EmptyGrid();
    const Vector3 train[] = {{5, 0, 0}, {0, 6, 0}, {0, 0, 7}, {-8, 0, 0}};
    const Vector3 steady{0, 0, 1};
    for (std::int32_t step = 0; step < 8; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        if (step % 2 == 0)
            grid.AddSource({1, 2, 1}, train[step / 2], 0.03f);
        if (step == 0)
            grid.AddSource({2, 1, 2}, steady, 0.09f);
        grid.Step(1.0f / 60);
        const Vector3& pushed = grid.Cell(1, 2, 1).force;
        EXPECT_EQ(pushed.x, train[step / 2].x);
        EXPECT_EQ(pushed.y, train[step / 2].y);
        EXPECT_EQ(pushed.z, train[step / 2].z);
        EXPECT_EQ(grid.Cell(2, 1, 2).force.z, step < 6 ? 1 : 0);
    }
    EXPECT_TRUE(grid.pushes.IsEmpty());
}

TEST(FluidGrid, APushSpreadsOverTheCellsAroundIt)
{
    FluidGrid grid = EmptyGrid();
    grid.AddSource({1.25f, 2, 1}, {4, 0, 0}, 1);
    grid.Step(1.0f / 30);
    EXPECT_FLOAT_EQ(grid.Cell(1, 2, 1).force.x, 3);
    EXPECT_FLOAT_EQ(grid.Cell(2, 2, 1).force.x, 1);
}

TEST(FluidGrid, SamplesBlendAndExtrapolateInsideAndGiveZeroOutside)
{
    FluidGrid grid = EmptyGrid();
    for (std::int32_t i = 0; i < grid.cells.count; ++i) {
        FluidCell& cell = grid.cells[i];
        SetVelocity(cell, {static_cast<float>(cell.x * 10 + 1), static_cast<float>(cell.y), 1});
    }
    struct Case {
        Vector3 position;
        float x; // the sampled x velocity
    };
    const Case cases[] = {
        {{2, 1, 3}, 21},       // a cell's own coordinates
        {{3, 3, 3}, 31},       // the last cell
        {{1.5f, 1, 1}, 16},    // half way
        {{-0.5f, 1, 1}, -4},   // 1.5 x cell 0 - 0.5 x cell 1
        {{3.5f, 1, 1}, 36},    // beyond the last cell, still inside the grid
        {{-1, 1, 1}, 0},       // outside
        {{4, 1, 1}, 0},
        {{1, -1, 1}, 0},
        {{1, 4, 1}, 0},
        {{1, 1, -1.5f}, 0},
        {{1, 1, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position.x << ", " << c.position.y << ", " << c.position.z);
        Vector3 sampled;
        grid.SampleVelocity(sampled, c.position);
        EXPECT_FLOAT_EQ(sampled.x, c.x);
        if (c.x == 0) {
            EXPECT_EQ(LengthSquared(sampled), 0);
        }
    }
    Vector3 sampled;
    grid.SampleVelocity(sampled, {1, 2.5f, 1});
    EXPECT_FLOAT_EQ(sampled.y, 2.5f);
}

TEST(FluidGrid, ACellDrivenIntoAWallHandsNothingAcrossIt)
{
    FluidGrid grid = EmptyGrid();
    FluidCell& wall = grid.Cell(3, 1, 1);
    SetVelocity(wall, {12, 0, 0});
    grid.Step(1.0f / 30);
    for (std::int32_t i = 0; i < grid.cells.count; ++i) {
        if (&grid.cells[i] != &wall) {
            ASSERT_EQ(LengthSquared(grid.cells[i].velocity), 0) << "cell " << i;
        }
    }
    EXPECT_FLOAT_EQ(wall.force.x, -12 * 30.0f); // the cut, collected as impulse
    grid.Step(1.0f / 30); // which the next step spends
    EXPECT_FLOAT_EQ(wall.velocity.x, 0);
    EXPECT_FLOAT_EQ(wall.force.x, 0);
}

TEST(FluidGrid, VelocityAlongTheWallStillMoves)
{
    FluidGrid grid = EmptyGrid();
    SetVelocity(grid.Cell(3, 1, 1), {12, 15, 0}); // half a cell down in one step
    grid.Step(1.0f / 30);
    EXPECT_FLOAT_EQ(grid.Cell(3, 1, 1).velocity.y, 7.5f);
    EXPECT_FLOAT_EQ(grid.Cell(3, 2, 1).velocity.y, 7.5f);
    EXPECT_EQ(grid.Cell(3, 2, 1).velocity.x, 0);
}

TEST(FluidGrid, InitRebuildsWithOtherSizesAndResetsTheSettings)
{
    FluidGrid grid = EmptyGrid();
    grid.SetDrag(2);
    grid.SetWind(1, 2, 3);
    grid.AddSource({1, 1, 1}, {1, 0, 0}, 5);
    grid.Step(0.005f);
    grid.Init(0.5f, 2, 2, 3, 5);
    EXPECT_EQ(grid.cells.count, 30);
    EXPECT_EQ(grid.drag, 0);
    EXPECT_EQ(LengthSquared(grid.wind), 0);
    EXPECT_TRUE(grid.pushes.IsEmpty());
    EXPECT_EQ(grid.stepTime, 0);
    const FluidCell& last = grid.Cell(1, 2, 4);
    EXPECT_EQ(last.x, 1);
    EXPECT_EQ(last.y, 2);
    EXPECT_EQ(last.z, 4);
    EXPECT_FLOAT_EQ(last.nextDensity, 0.5f);
}

} // namespace
