/*
 * Runs a one-shot particle burst seen through its own camera. Start builds the whole effect and
 * sets state to 0; before that Update and Render return at once. Update ages the shards and puts
 * state back to -1 when none are left.
 */
#include "Game/puzzles/iceshatter.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

namespace {

constexpr float shardDepth = 8000;

} // namespace

IceShatter::IceShatter() { camera.Reset(0, 0, 640); }

void IceShatter::Start()
{
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 800);
    Vector3 a{500, 170, shardDepth};
    Vector3 b{870, 710, shardDepth};
    // Turns two screen corners into world points at the shard depth, so the sizes taken from them
    // are in world units, not pixels.
    camera.UnprojectToWorld(a);
    camera.UnprojectToWorld(b);
    const float w = b.x - a.x;
    const float h = b.y - a.y;

    ImageInfo frames;
    frames.Set(FindTexture("puzzle.shards"), 0, 0, 128, 128, 8, 4, 2);
    shader.SetImageInfo(&frames);
    shader.SetBlend(1, additiveBlend);
    shader.SetLife(1, 3);
    shader.SetCenter(a.x, a.y, shardDepth);
    shader.SetEllipse(w, h, true);
    shader.SetDirectionFromPoint(a.x + w / 2 + 1800, a.y + h / 2 + 5000, 10500, true);
    shader.SetSpeed(4000, 10000);
    shader.SetAcceleration(0, 0, 8000, 12000);
    shader.SetPhase(0, 1);
    SetScreenSpin(shader, 0, twoPi, 0, 0);
    shader.SetSize(4, 6);
    // Without this a second Start would add its keys to those of the first.
    shader.ClearCurves();
    AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.05f, 0.7f}, {0.8f, 0.7f}, {1, 0}});
    AddKeys(shader, &ParticleShader0::AddGlowKey, {{0, 0}, {0.45f, 0}, {0.5f, 1}, {0.55f, 0}, {1, 0}});

    emitter.Reset();
    emitter.SetShader(0, &shader);
    emitter.SetDepthSort(true);
    for (std::int32_t i = 0; i < shardCount; ++i)
        emitter.AddParticle(0, static_cast<float>(i) * 0.1f / shardCount);
    state = 0;
}

void IceShatter::Update(float seconds)
{
    if (!IsActive())
        return;
    // Tested before the emitter moves on, so the effect ends one update after the last shard goes.
    if (emitter.GetParticleCount() == 0) {
        state = -1;
        return;
    }
    emitter.Update(seconds);
}

void IceShatter::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, farPlane);
    emitter.Render();
    EndCameraView();
}
