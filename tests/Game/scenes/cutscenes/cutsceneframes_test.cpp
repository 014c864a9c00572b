/*
 * Takes each frame in AllFrames through its life on the fixture's story clock: loaded, showing,
 * ended, loaded again halfway, and run with no pictures. A frame's state reads 0 after Load, 1
 * while it shows and -1 once its end has passed. The frames of one test share the clock, so it
 * goes back to 0 for each run.
 */
#include "framefixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using CutsceneFrames = FrameFixture;

// The story clock runs from 0; every frame shows from 1 s to 6 s.
TEST_F(CutsceneFrames, EveryFrameDrawsWhileLoadedAndPutsTheTransformsBack)
{
    for (const FrameMaker& maker : AllFrames()) {
        SCOPED_TRACE(maker.name);
        std::unique_ptr<ICutsceneFrame> frame = maker.make();
        EXPECT_TRUE(Draw(*frame).empty()) << "drawn before its Load";
        frame->Load(1, 6);
        clock = 0;
        RunUntil(*frame, 3);
        EXPECT_EQ(frame->state, 1);
        EXPECT_FALSE(Draw(*frame).empty());
        // The depth pass puts the projection back, then the view.
        const auto& restored = shader.restoredTransforms;
        // The search wants 1 directly followed by 0, anywhere in the record: the order counts,
        // other restores around the pair do not.
        const std::vector<std::int32_t> pair{1, 0};
        EXPECT_NE(std::search(restored.begin(), restored.end(), pair.begin(), pair.end()), restored.end());

        frame->SetVisible(false);
        EXPECT_TRUE(Draw(*frame).empty()) << "drawn while invisible";
        frame->SetVisible(true);
        RunUntil(*frame, 6.1f);
        EXPECT_EQ(frame->state, -1);
        EXPECT_TRUE(Draw(*frame).empty()) << "drawn after its end";
    }
}

TEST_F(CutsceneFrames, EveryFrameCanBeLoadedAgain)
{
    for (const FrameMaker& maker : AllFrames()) {
        SCOPED_TRACE(maker.name);
        std::unique_ptr<ICutsceneFrame> frame = maker.make();
        frame->Load(0, 4);
        clock = 0;
        RunUntil(*frame, 2);
        const std::int32_t sprites = frame->sprites.count;
        const std::int32_t layers =
            frame->backLayers.layers.Count() + frame->depthLayers.layers.Count() + frame->frontLayers.layers.Count();
        // This second Load comes at 2 s of 4, with the frame not yet ended. Equal counts show that
        // it replaces the sprites and layers instead of adding to them.
        frame->Load(0, 4);
        EXPECT_EQ(frame->state, 0);
        EXPECT_EQ(frame->sprites.count, sprites);
        EXPECT_EQ(frame->backLayers.layers.Count() + frame->depthLayers.layers.Count() + frame->frontLayers.layers.Count(),
                  layers);
        clock = 0;
        RunUntil(*frame, 1);
        EXPECT_EQ(frame->state, 1);
        EXPECT_FALSE(Draw(*frame).empty());
    }
}

TEST_F(CutsceneFrames, EveryFrameRunsWithoutItsPictures)
{
    host.loader.UnloadAll();
    for (const FrameMaker& maker : AllFrames()) {
        SCOPED_TRACE(maker.name);
        std::unique_ptr<ICutsceneFrame> frame = maker.make();
        frame->Load(0, 2);
        clock = 0;
        // Half a second past the end, so that the start and the end have both been run through.
        RunUntil(*frame, 2.5f);
        EXPECT_EQ(frame->state, -1);
    }
}

} // namespace
