#pragma once
// Runs layers as the frame loop does, in fixed steps: the input step, every Update with
// the shared vertex buffers locked, every Render (which must leave the view, projection
// and zoom transforms as it found them), then the flush. The draws of the last frame
// are kept for the test to read, and handed to the recorded draws when they are set.
#include "Engine/ieffect.h"
#include "Strevan/Common/matrix4.h"
#include "support/drawcourse.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

// Fails the test when rendering the layer changes transform 0, 1 or 2.
inline void RenderKeepingTransforms(ShaderManager& shader, RenderLayer& layer)
{
    Matrix4 before[ShaderManager::transformCount];
    for (std::int32_t i = 0; i < ShaderManager::transformCount; ++i)
        before[i] = shader.GetTransform(i);
    layer.Render();
    for (std::int32_t i = 0; i < ShaderManager::transformCount; ++i)
        EXPECT_EQ(std::memcmp(&before[i], &shader.GetTransform(i), sizeof(Matrix4)), 0)
            << "transform " << i << " changed by Render";
}

class EffectDriver {
public:
    static constexpr float frameSeconds = 1.0f / 60;

    RecordingShaderManager& shader;
    std::function<void()> input;                       // run first in every frame
    std::vector<RecordingShaderManager::Draw> draws;   // of the last frame
    std::int32_t frames = 0;
    DrawCourse* course = nullptr; // handed every frame's draws when set

    explicit EffectDriver(RecordingShaderManager& manager) : shader(manager) {}

    // One frame of the effects; the layers are drawn after them, in the order given.
    void Frame(std::initializer_list<IEffect*> effects, std::initializer_list<RenderLayer*> layers = {},
               float seconds = frameSeconds)
    {
        if (input)
            input();
        shader.LockVertexBuffers();
        for (IEffect* effect : effects)
            effect->Update(seconds);
        shader.UnlockVertexBuffers();
        for (IEffect* effect : effects)
            RenderKeepingTransforms(shader, *effect);
        for (RenderLayer* layer : layers)
            RenderKeepingTransforms(shader, *layer);
        EXPECT_EQ(shader.unlockedWrites, 0) << "a vertex written outside the open buffers";
        draws = shader.draws;
        if (course)
            course->Frame(draws, seconds);
        shader.Flush();
        ++frames;
    }

    void Run(IEffect& effect, std::int32_t count, float seconds = frameSeconds)
    {
        for (std::int32_t i = 0; i < count; ++i)
            Frame({&effect}, {}, seconds);
    }

    // Frames until the effect is no longer active, at most `limit` of them; whether it ended.
    bool RunUntilIdle(IEffect& effect, std::int32_t limit, float seconds = frameSeconds)
    {
        for (std::int32_t i = 0; i < limit && effect.IsActive(); ++i)
            Frame({&effect}, {}, seconds);
        return !effect.IsActive();
    }

    // Writes made by the owner's own per-frame work (layouts, uploads) with the buffers
    // open, as an update would make them.
    void Write(const std::function<void()>& work)
    {
        shader.LockVertexBuffers();
        work();
        shader.UnlockVertexBuffers();
    }
};
