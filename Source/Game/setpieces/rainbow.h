#pragma once
// A spiral band of colour that grows up along a path in a 3-D view and then dissolves
// from its start towards its end, showered with coloured sparkles for its first 0.4 s.
// The band is a triangle strip of its own in the shared vertex buffers, reserved anew
// once the shader manager has flushed.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/path.h"
#include "Strevan/Common/camera.h"

#include <cstdint>

class ShaderManager;
class TextureGrid;

class Rainbow : public IEffect {
public:
    static constexpr std::int32_t stateStopped = -1;
    static constexpr std::int32_t stateSetUp = 0;
    static constexpr std::int32_t stateFading = 1;
    static constexpr std::int32_t stateFinishing = 2;
    static constexpr std::int32_t stateGrowing = 3;
    static constexpr std::int32_t sparkleGroups = 3;
    static constexpr float sparkleSeconds = 0.4f;
    static constexpr float halfWidth = 384; // world units either side of the centre line

    ParticleEmitter emitter;
    ParticleShader0 shaders[sparkleGroups];
    Camera camera; // its owner's, copied in after Setup
    Path path;
    std::int32_t state = stateStopped;
    float timer = 0;
    float growth = 0;
    float growTime = 0;
    float fade = 1;
    float fadeTime = 1;
    float clock = 0;
    float intensity = 1;
    ShaderManager* shaderManager = nullptr;
    TextureGrid* texture = nullptr;
    std::int32_t batchGeneration = -1;
    std::int32_t firstVertex = -1;
    std::int32_t stripSegments = 0;
    std::int32_t lastPoint = 0;

    Rainbow();
    Rainbow(const Rainbow&) = delete;
    Rainbow& operator=(const Rainbow&) = delete;

    void Setup(const Path& centreLine);
    void Start(float newGrowTime, float newFadeTime);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpSparkles(std::int32_t group);
    void StepState();
    void BuildBand();
};
