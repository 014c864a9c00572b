#pragma once
// What a cutscene frame needs around it in a test: the effects' fixture (recording shader
// manager, 1280 x 768 screen, seeded generator, a loader of its own) with every picture
// the frames ask for, and a canvas of that size with the frame loop's view and projection,
// so the screen projection really moves while a frame draws. Frames are driven as the
// story cutscene drives them: the story clock first, then an update of one 60th of a second.
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/scenes/cutscenes/icutsceneframe.h"
#include "Strevan/Common/rngtwister.h"
#include "support/displaycanvas.h"
#include "support/drawcourse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FrameFixture : public EffectFixture {
protected:
    static constexpr float step = 1.0f / 60;

    DisplayCanvas canvas;
    float clock = 0;

    FrameFixture()
    {
        SetFrameTransforms(shader);
        for (const char* name : {"cs.intro.panel1", "cs.intro.panel2", "cs.intro.panel3", "cs.intro.castle",
                                 "cs.intro.sorel", "cs.intro.enchantress0", "cs.intro.enchantress1",
                                 "cs.canopy.panel1", "cs.canopy.panel6", "cs.canopy.enchantress1",
                                 "cs.canopy.enchantress2", "cs.canopy.enchantress3", "cs.canopy.enchantress4",
                                 "cs.canopy.enchantress5", "cs.canopy.enchantress7", "cs.canopy.enchantress8",
                                 "cs.canopy.prince1", "cs.canopy.prince4", "cs.canopy.prince5", "cs.canopy.sorel3",
                                 "cs.canopy.soulshard"})
            AddGrid(name, 512, 512);
        for (const char* name : {"cs.intro.ripples", "clouds", "leaves", "lightning3", "flare7", "fire6", "fire7",
                                 "g", "lava", "lightningorb", "glow", "hint_ribbon", "snow", "star5", "lightbeam",
                                 "lightbeam2"})
            AddGrid(name, 64, 64);
        AddGrid("splatter", 1024, 512);
    }

    // Story clock and update, one step at a time, until the clock passes the time.
    void RunUntil(ICutsceneFrame& frame, float until)
    {
        while (clock < until - step / 2)
            Step(frame);
    }

    void Step(ICutsceneFrame& frame, float seconds = step)
    {
        clock += seconds;
        shader.LockVertexBuffers();
        frame.SetTime(clock);
        frame.Update(seconds);
        shader.UnlockVertexBuffers();
    }

    // A frame's course as its story plays it: built after the global generator is reseeded,
    // loaded with the story's window, on the story clock from two seconds before its start (no frame
    // prepares earlier) to past its end, every update drawn and handed to the course.
    template <class Frame> void PlayCourse(DrawCourse& course, float panelStart, float panelEnd)
    {
        globalRng.Seed(seed);
        Frame frame;
        frame.Load(panelStart, panelEnd);
        const float from = std::max(0.0f, panelStart - 2);
        clock = from - step; // the first update is at from
        course.Note("story clock " + std::to_string(static_cast<int>(from)) + " s; panel from " +
                    std::to_string(static_cast<int>(panelStart)) + " to " + std::to_string(static_cast<int>(panelEnd)));
        const int frames = static_cast<int>(std::ceil((panelEnd + 0.2f - from) / step));
        for (int i = 0; i < frames; ++i) {
            Step(frame);
            RenderKeepingTransforms(shader, frame);
            course.Frame(shader.draws, step);
            shader.Flush();
        }
        ASSERT_EQ(frame.state, -1) << "still running past its end";
        course.Check();
    }

    // Draws the frame once and hands back what it drew; the frame must leave every
    // transform as it found it.
    std::vector<RecordingShaderManager::Draw> Draw(ICutsceneFrame& frame)
    {
        shader.Flush();
        RenderKeepingTransforms(shader, frame);
        return shader.draws;
    }
};

// Every frame class by name, for tables over all of them.
struct FrameMaker {
    const char* name;
    std::function<std::unique_ptr<ICutsceneFrame>()> make;
};
const std::vector<FrameMaker>& AllFrames();
