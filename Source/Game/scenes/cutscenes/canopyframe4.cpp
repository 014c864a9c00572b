/*
 * Plays two particle effects around the same screen point: the glow is built in depth, where the
 * camera's advance acts on it, while the splatter lies in the flat back layers. The glow gets its
 * source up to a second early, so particles can already be present at the start; the splatter
 * begins at the start itself. Camera advance and shake share one curve, the square of progress.
 */
#include "Game/scenes/cutscenes/canopyframe4.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

void CanopyFrame4::SetUpGlow()
{
    Vector3 centre;
    // Unproject also returns the factor s that turns screen pixels into lengths at depth 30000.
    // The pixel measures below are multiplied by it, so they must keep it if the depth changes.
    const float s = Unproject(732, 324, 30000, centre);
    SetShaderImage(glowShader, "g");
    glowShader.SetPivot(0.5f, 0.5f);
    glowShader.SetBlend(0, additiveTinted);
    glowShader.SetLife(3.3f, 4.6f);
    glowShader.SetCenter(centre.x, centre.y, centre.z);
    glowShader.SetSphere(384 * s, false);
    glowShader.SetAttractor(200 * s, 200 * s, centre.x, centre.y, centre.z);
    glowShader.SetDrag(0, 2);
    SetScreenSpin(glowShader, 0, twoPi, -0.314159f, 0.314159f);
    glowShader.SetOscillationX(16 * s, 32 * s, 0.628319f, 0.942478f, 0, twoPi, 0, 0);
    glowShader.SetOscillationY(16 * s, 32 * s, 0.628319f, 0.942478f, 0, twoPi, 0, 0);
    glowShader.SetSize(0.1f * s, 0.5f * s);
    glowShader.SetColors(0xFFFF6A51, 0xFF9A6DFF);
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.3f}, {0.9f, 0.3f}, {1, 0}});
    glow.Reset();
    glow.SetShader(0, &glowShader);
    glow.SetDepth(4);
    depthLayers.Add(&glow);
}

void CanopyFrame4::SetUpSplatter()
{
    ImageInfo cells;
    cells.Set(FindTexture("splatter"), 0, 0, 256, 256, 8, 4, 2);
    splatterShader.SetImageInfo(&cells);
    splatterShader.SetPivot(0.5f, 0.5f);
    splatterShader.SetBlend(0, additiveTinted);
    splatterShader.SetLife(0.8f, 1.2f);
    SetEmissionBox(splatterShader, 732, 324, 1, 1, true);
    splatterShader.SetStartRotation(-0.471239f, 0.471239f, 0, 0, 0, twoPi);
    splatterShader.SetSize(0.2f, 0.5f);
    splatterShader.SetColors(0xFFFF4222, 0xFF773BFF);
    AddKeys(splatterShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.5f}, {0.5f, 0.5f}, {1, 0}});
    AddKeys(splatterShader, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 1}});
    splatter.Reset();
    splatter.SetShader(0, &splatterShader);
    splatter.SetDepth(4);
    backLayers.Add(&splatter);
}

void CanopyFrame4::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    AddSprite("cs.canopy.panel1", 3, backLayers, 0).alpha0 = 1;
    FrameSprite& enchantress = AddSprite("cs.canopy.enchantress4", 3, backLayers, 3);
    enchantress.position.Set(620, 195, 0);
    enchantress.alpha0 = 1;
    FrameSprite& prince = AddSprite("cs.canopy.prince4", 3, backLayers, 2);
    prince.position.Set(479, 204, 0);
    prince.alpha0 = 1;
    SetUpGlow();
    SetUpSplatter();
    MarkLoaded();
}

void CanopyFrame4::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    if (state == 0) {
        if (start <= time) {
            Activate(2, 700, 274);
            AddEmissionSource(splatter, 0, 10, 12);
        }
        // Still true in the update that reaches the start, so a first update landing late adds the
        // glow too; the count test prevents a second source while state stays 0.
        if (time > start - 1 && glow.GetSourceCount() == 0)
            AddEmissionSource(glow, 0, 30, 30);
    }
    if (t > 0) {
        // At p = 0.5, w is 0.25: the camera stands at 4000 and the shake is 0.1. It ends at 16000,
        // short of the glow at 30000.
        const float w = p * p;
        zoomWeight = w;
        SetCameraPosition(Vector3{0, 0, 16000 * w});
        Shake(0.4f * w);
    }
    SetSpriteAlphas(Clamped01(t), sprites.count);
    StopAfterEnd();
    glow.Update(seconds);
    splatter.Update(seconds);
    CommitSprites();
}
