/*
 * Waits for a story event and answers it with one burst of cloud particles. Setup prepares the
 * shader and emitter but adds no particles; Update polls the event, emits the burst once and stops
 * the piece when the last particle has died.
 */
#include "Game/setpieces/spraycloud.h"

#include "Game/core/gamestate.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

namespace {

bool CellarRootsRemoved() { return GetGameState()->IsEventSet(WideString(u"CellarRootsRemoved")); }

} // namespace

void SprayCloud::Setup()
{
    Stop();
    // Returning after Stop leaves the piece inactive, so a later visit does not replay the burst.
    if (CellarRootsRemoved())
        return;
    ParticleShader0& s = cloudShader;
    ImageInfo cells;
    cells.Set(FindTexture("clouds"), 0, 0, 256, 256, 6, 5, 2);
    s.SetImageInfo(&cells);
    s.SetPivot(0.5f, 0.5f);
    StartShaderAfresh(s, tintedBlend, 1, 2);
    s.SetEllipse(60, 60, true);
    s.SetCenter(870, 470, 0);
    s.SetDirectionFromPoint(900, 500, 0, true);
    s.SetSpeed(80, 120);
    s.SetDragX(0, 1.5f);
    s.SetDragY(0, 5);
    SetScreenSpin(s, 0, twoPi, -0.628319f, 0.628319f);
    s.SetColors(0xFF545848, 0xFF656A46);
    s.SetSize(0.15f, 0.22f);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.3f}, {0.05f, 0.5f}, {0.6f, 0.5f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1}, {0.2f, 1.3f}, {1, 1.8f}});
    emitter.Reset();
    emitter.SetShader(cloudGroup, &cloudShader);
    timer = 0;
    state = 0;
}

void SprayCloud::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // State 0 waits and state 1 lets the burst die out. The empty check sits in the other branch,
    // so it first runs on the update after the burst.
    if (state == 0) {
        if (CellarRootsRemoved()) {
            state = 1;
            timer = 0;
            for (std::int32_t i = 0; i < puffCount; ++i)
                emitter.AddParticle(cloudGroup, 0);
        }
    } else if (emitter.GetParticleCount() == 0) {
        Stop();
    }
    emitter.Update(seconds);
}

void SprayCloud::Stop()
{
    EmitterSetPiece::Stop();
    emitter.KillAll();
}
