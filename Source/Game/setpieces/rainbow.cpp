/*
 * Draws a glowing band that grows along a path and then dissolves, with three groups of coloured
 * sparkles born along the same path. Setup copies the path and Start begins the growth; after that
 * each Update steps the state, moves the sparkles and writes the band's vertices again. Render
 * draws what BuildBand last left in the shared vertex buffer, so growth, fade and the strip's
 * length reach the screen only through it.
 */
#include "Game/setpieces/rainbow.h"

#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/layersinview.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>
#include <cstdint>

namespace {

// Carries no alpha; BuildBand adds one for each point.
constexpr std::uint32_t bandColour = 0x0CF897;
constexpr float sparkleSpread = 200;

struct SparkleColours {
    std::uint32_t from, to;
};
const SparkleColours sparkleColours[Rainbow::sparkleGroups] = {
    {0xFFFF0000, 0xFFFFA800}, // red to orange
    {0xFFFFF000, 0xFF00FF18}, // yellow to green
    {0xFF00EAFF, 0xFFA800FF}, // cyan to violet
};

} // namespace

Rainbow::Rainbow() { camera.focalLength = 640; }

void Rainbow::Stop()
{
    state = stateStopped;
    timer = 0;
}

void Rainbow::Setup(const Path& centreLine)
{
    Stop();
    // The copy is made before SetUpSparkles hands the address of this member to the sparkle
    // shaders.
    path.CopyFrom(centreLine);
    shaderManager = ShaderManager::Instance();
    texture = dynamic_cast<TextureGrid*>(ResourceLoader::Instance()->FindPicture("nav.rainbow"));
    emitter.Reset();
    for (std::int32_t group = 0; group < sparkleGroups; ++group)
        SetUpSparkles(group);
    timer = 0;
    fadeTime = 1;
    fade = 1;
    intensity = 1;
    state = stateSetUp;
    // Neither value fits a real vertex range, so the first BuildBand with a usable path requests
    // one.
    batchGeneration = -1;
    firstVertex = -1;
    stripSegments = 0;
    clock = 0;
    lastPoint = 0;
    growth = 0;
}

void Rainbow::SetUpSparkles(std::int32_t group)
{
    ParticleShader0& sparkle = shaders[group];
    emitter.SetShader(group, &sparkle);
    StartPictureShader(sparkle, "star9", additiveTinted, 0.7f, 2);
    sparkle.SetPath(&path, sparkleSpread, sparkleSpread);
    sparkle.SetAcceleration(0, 0, 200, 800);
    sparkle.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    sparkle.SetRotationSpeed(twoPi, 5 * pi, twoPi, 5 * pi, -twoPi, twoPi);
    AddKeys(sparkle, &ParticleShader0::AddAlphaKey, {{0, 0.3f}, {0.02f, 1}, {0.5f, 1}, {1, 0}});
    AddKeys(sparkle, &ParticleShader0::AddPhaseKey, {{0, 0}, {1, 5}});
    AddKeys(sparkle, &ParticleShader0::AddSizeKey, {{0, 2}, {0.5f, 4}, {1, 2}});
    // Each group gets its own period of 0.3 to 0.5 s, so the three don't pulse in step.
    sparkle.SetSizeCurvePeriod(0.3f + 0.2f * globalRng.NextFloat());
    sparkle.SetColors(sparkleColours[group].from, sparkleColours[group].to);
}

void Rainbow::Start(float newGrowTime, float newFadeTime)
{
    if (state < 0)
        return;
    timer = 0;
    state = stateGrowing;
    growTime = newGrowTime;
    fadeTime = newFadeTime;
    // The rate is per group, so the three together give 540 to 660 sparkles a second.
    const Vector2 rate{180, 220};
    const Vector2 delay{0, 0};
    for (std::int32_t group = 0; group < sparkleGroups; ++group)
        emitter.AddSource(group, &rate, &delay);
}

void Rainbow::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    // The clock runs on through the state changes, which restart only the timer.
    if (clock > sparkleSeconds)
        emitter.ClearSources();
    StepState();
    // StepState may just have stopped the piece, so the state is checked again.
    if (!IsActive())
        return;
    emitter.Update(seconds);
    BuildBand();
}

// The growing state is tested last, and each change puts the timer back to 0, so a new state first
// acts in the next update.
void Rainbow::StepState()
{
    if (state == stateFading && timer > 0) {
        // The comparison comes before the division, so a fade time of 0 gives 1 at once. The
        // growth below works the same way.
        const float done = fadeTime < timer ? 1 : timer / fadeTime;
        // Squaring makes the fade quick at first: halfway through, a quarter is left.
        fade = (1 - done) * (1 - done);
        if (timer >= fadeTime) {
            fade = 0;
            state = stateFinishing;
            timer = 0;
        }
    }
    if (state == stateFinishing && timer > 0 && emitter.GetParticleCount() == 0) {
        Stop();
        return;
    }
    if (state == stateGrowing && timer > 0) {
        growth = growTime < timer ? 1 : timer / growTime;
        if (timer >= growTime) {
            timer = 0;
            state = stateFading;
        }
    }
}

void Rainbow::BuildBand()
{
    const std::int32_t last = path.points.count - 1;
    lastPoint = last;
    stripSegments = 0;
    if (last < 1 || !shaderManager)
        return;
    // A vertex range holds only for the batch generation it was requested in, so a new generation
    // needs a new one. A failed request leaves firstVertex negative and is tried again in the next
    // update.
    if (firstVertex < 0 || shaderManager->GetBatchGeneration() != batchGeneration) {
        firstVertex = shaderManager->RequestVertices(sharedVertexKey, 2 * last + 4, 2 * last + 4);
        batchGeneration = shaderManager->GetBatchGeneration();
    }
    if (firstVertex < 0)
        return;

    const float strength = intensity * fade;
    Vector3 first;
    Vector3 end;
    path.GetPointPosition(&first, 0);
    path.GetPointPosition(&end, last);
    // One offset serves all points. It runs along the line from the first point to the last, so
    // the band is widest where the path crosses that line squarely and thins where it runs
    // parallel to it.
    const Vector3 across = Normalized(end - first) * halfWidth;
    const auto lengthInPoints = static_cast<float>(last);
    // With 40 segments and growth at 0.5 the tip is point 20: 21 pairs of vertices are written,
    // making 20 strip segments.
    const auto tip = static_cast<std::int32_t>(growth * lengthInPoints);
    for (std::int32_t i = 0; i <= tip; ++i) {
        const float f = static_cast<float>(i) / lengthInPoints;
        // The growing tip is transparent, so the band has no hard edge. With last at 40, point 4
        // has a taper of 0.25 on the 16-point rise and point 36 has 0.5 on the 8-point fall.
        const float taper =
            i == tip ? 0 : Clamped01(f <= 0.5f ? static_cast<float>(i) / 16 : static_cast<float>(last - i) / 8);
        // Dissolves the band from its start towards its end: at full fade each point gives 1, at
        // 0.5 the value equals f, and at 0.25 the first half is gone.
        const float dissolve = Clamped01(2 * fade - (1 - f));
        const auto alpha = static_cast<std::uint32_t>(255 * dissolve * taper * strength);
        Vector3 centre;
        path.EvaluateV3(f, &centre);
        const Vector3 outer = centre + across;
        const Vector3 inner = centre - across;
        const std::uint32_t colour = Color::WithAlphaByte(bandColour, alpha);
        const SpriteVertex upper{outer.x, outer.y, outer.z, colour, f, 1};
        const SpriteVertex lower{inner.x, inner.y, inner.z, colour, f, 0};
        shaderManager->SetVertex(sharedVertexKey, firstVertex + 2 * i, &upper);
        shaderManager->SetVertex(sharedVertexKey, firstVertex + 2 * i + 1, &lower);
        if (i > 0)
            ++stripSegments;
    }
}

void Rainbow::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, setPieceFarPlane);
    if (lastPoint >= 1 && firstVertex >= 0 && stripSegments > 0 && shaderManager) {
        shaderManager->SetFFState(additiveBlend);
        shaderManager->SelectVertexBuffer(sharedVertexKey, firstVertex);
        shaderManager->SetTexture(texture && texture->GetSliceCount() > 0 ? texture->GetSlice(0).texture : nullptr);
        // A strip of n segments has 2n + 2 vertices and so 2n triangles.
        shaderManager->DrawPrimitive(ShaderManager::triangleStrip, firstVertex, 2 * stripSegments);
    }
    // The sparkles share the band's camera view, so they have to be drawn before it is ended.
    emitter.Render();
    EndCameraView();
}
