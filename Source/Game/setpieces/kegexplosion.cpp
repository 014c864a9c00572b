/*
 * Sets up and fires the dust and shards of a keg, while the base class decides when. Setup ends
 * early if Begin declines; otherwise it places the camera first, since the shaders take converted
 * positions and sizes scaled by k. Erupt does not ask which step it is, so both steps burst alike.
 */
#include "Game/setpieces/kegexplosion.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

void KegExplosion::Setup(const Vector3* screenPoint, int size)
{
    if (!Begin())
        return;
    Vector3 p = *screenPoint;
    const float k = PlaceCamera(p);
    const float d = static_cast<float>(size) * k;
    // Nudged in screen space before the conversion: for a keg at x 500 and depth 1000 the dust
    // flies from a point at 505 and 1030, slightly to the right and deeper.
    Vector3 awayFrom{1.01f * screenPoint->x, screenPoint->y, 1.03f * screenPoint->z};
    camera.UnprojectToWorld(awayFrom);
    SetUpDust(p, awayFrom, d, k);
    SetUpShards(p, d, k);
    StartWaiting();
}

void KegExplosion::SetUpDust(const Vector3& p, const Vector3& awayFrom, float d, float k)
{
    ParticleShader0& s = firstShader;
    StartCentredShader(s, "snow", tintedBlend, 2.5f, 4);
    s.SetRectangle(d, d, true);
    s.SetCenter(p.x - d / 2, p.y - d / 2, p.z);
    s.SetDirectionFromPoint(awayFrom.x, awayFrom.y, awayFrom.z, true);
    s.SetSpeed(0.15f * p.z, 0.35f * p.z);
    s.SetAcceleration(0, 0, -600, 600);
    s.SetDrag(100, 1.5f);
    SetScreenSpin(s, 0, twoPi, -pi / 20, pi / 20);
    s.SetColors(0xFF574F40, 0xFF251E19);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.2f * k}, {0.02f, 0.6f * k}, {1, 1.2f * k}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.2f}, {0.02f, 1}, {0.5f, 1}, {1, 0}});
}

void KegExplosion::SetUpShards(const Vector3& p, float d, float k)
{
    ParticleShader0& s = secondShader;
    StartShaderAfresh(s, alphaBlend, 1.4f, 1.7f);
    ImageInfo cells;
    cells.Set(FindTexture("nav.woodshards"), 0, 0, 64, 16, 8, 2, 4);
    s.SetImageInfo(&cells);
    s.SetPivot(0.5f, 0.5f);
    // Twice the side of the dust's square, so the offset to the corner is d rather than d / 2.
    s.SetRectangle(2 * d, 2 * d, true);
    s.SetCenter(p.x - d, p.y - d, p.z);
    const Vector2 depthRange{0, 0.05f * p.z};
    s.SetDepthRange(&depthRange);
    s.SetDirectionFromPoint(1.1f * p.x, 3 * p.y, 1.04f * p.z, true);
    s.SetSpeed(0.45f * p.z, 0.7f * p.z);
    s.SetAcceleration(0, 0, 12000, 16000);
    s.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    // Up to 1.1 turns a second in the first angle and 0.35 in the third; the second does not turn.
    s.SetRotationSpeed(-2.2f * pi, 2.2f * pi, 0, 0, -0.7f * pi, 0.7f * pi);
    s.SetPhase(0, 1);
    s.SetSize(0.6f * k, 0.9f * k);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.02f, 0.8f}, {0.7f, 0.8f}, {1, 0}});
}

void KegExplosion::Erupt()
{
    Burst(dustGroup, 20, 0.02f);
    Burst(shardGroup, 22, 0.02f);
}
