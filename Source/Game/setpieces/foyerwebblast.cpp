/*
 * Plays one delayed burst of sparks and dust clouds. Start readies both and sets the timer to
 * minus the delay; Update releases them together once it passes zero and stops the piece when the
 * emitter holds no more clouds. Only the clouds are counted at the end, so the sparks do not keep
 * the piece going.
 */
#include "Game/setpieces/foyerwebblast.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

void FoyerWebBlast::Start(const Vector3* position, float size, float delay)
{
    Stop();
    const Vector3 direction{1, 0, 0};
    const Vector3 axis{0, 0, -1};
    sparks.Start(position, &direction, &axis, twoPi, pi / 20);
    sparks.SetAlpha(1);
    sparks.SetScale(1);
    const Vector3 gravity{0, 400, 0};
    sparks.SetGravity(&gravity);
    SetUpClouds(*position, size);
    emitter.Reset();
    emitter.SetDepthSort(true);
    emitter.SetShader(cloudGroup, &cloudShader);
    state = stateWaiting;
    timer = -delay;
}

void FoyerWebBlast::SetUpClouds(const Vector3& position, float size)
{
    ParticleShader0& s = cloudShader;
    ImageInfo cells;
    cells.Set(FindTexture("clouds"), 0, 0, 256, 256, 6, 4, 2);
    s.SetImageInfo(&cells);
    StartShaderAfresh(s, tintedBlend, 1.4f, 2.6f);
    s.SetPivot(0.5f, 0.5f);
    const float r = 70 * size;
    s.SetRectangle(2 * r, 2 * r, true);
    // The corner lies r before the position on both axes, so the square is centred on it: size 1
    // gives 140 by 140 around the point.
    s.SetCenter(position.x - r, position.y - r, position.z);
    const Vector2 depthRange{0, 20};
    s.SetDepthRange(&depthRange);
    SetScreenSpin(s, 0, twoPi, -pi / 100, pi / 100);
    s.SetSize(size, size);
    s.SetColors(0xFF869695, 0xFF343839);
    AddEasedSizeKeys(s, 10, 0.2f, 0.4f, 6);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.1f}, {0.1f, 0.5f}, {0.3f, 0.5f}, {1, 0}});
}

void FoyerWebBlast::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateWaiting && timer > 0) {
        const float count[2] = {10, 16}, spread[2] = {0.03f, 0.09f}, life[2] = {1.6f, 2.2f}, speed[2] = {180, 800};
        sparks.Emit(count, spread, life, speed);
        // The spread is 0.07 * 29 / 30, about 0.068 s: the time from the first to the last of 30
        // births spaced 0.07 / 30 s apart.
        Burst(cloudGroup, cloudCount, 0.07f * static_cast<float>(cloudCount - 1) / cloudCount);
        timer = 0;
        state = stateBurst;
    } else if (state == stateBurst && timer > 0 && emitter.GetParticleCount() == 0) {
        Stop();
    }
    emitter.Update(seconds);
    sparks.Update(seconds);
}

void FoyerWebBlast::Render()
{
    if (!IsActive())
        return;
    sparks.Render();
    emitter.Render();
}
