/*
 * Plays a panel picture with a burst of orb particles. Load places the sprite and prepares the
 * emitter with its one shader but emits nothing. Update fills the emitter shortly before the
 * panel's start, then fades picture and orbs in with the same alpha while the zoom value falls.
 */
#include "Game/scenes/cutscenes/canopyframe6.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

void CanopyFrame6::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    const float width = ScreenWidth();
    const float height = ScreenHeight();
    FrameSprite& panel = AddSprite("cs.canopy.panel6", 3, backLayers, 0);
    panel.sprite.SetAnchor(0.5f, 0.5f);
    panel.alpha0 = 1;
    panel.position.Set(width / 2, height / 2, 0);

    SetShaderImage(orbShader, "lightningorb");
    orbShader.SetPivot(0.5f, 0.5f);
    orbShader.SetBlend(0, additiveTinted);
    orbShader.SetLife(0.7f, 0.9f);
    SetEmissionBox(orbShader, 360 - 0.1f * width, 240 - 0.1f * height, 0.2f * width, 0.2f * height, true);
    orbShader.SetStartRotation(-1.25664f, 1.25664f, -1.25664f, 1.25664f, 0, twoPi);
    orbShader.SetSize(1.75f, 2.25f);
    orbShader.SetColors(0xFFFF5337, 0xFF16BBFF);
    AddKeys(orbShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.65f}, {1, 0}});
    AddKeys(orbShader, &ParticleShader0::AddSizeKey, {{0, 0.9f}, {1, 1}});
    orbs.Reset();
    orbs.SetShader(0, &orbShader);
    orbs.SetDepth(8);
    backLayers.Add(&orbs);
    MarkLoaded();
}

void CanopyFrame6::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    shakeElapsed += seconds;
    if (state == 0) {
        if (start <= time) {
            Activate(1, 360, 240);
            shakeElapsed = 0;
            shakeDuration = 5;
            shakeStrength = 0.3f;
        }
        // The empty check keeps the batch from being added again at each update of the second
        // before the start.
        if (time > start - 1 && orbs.GetParticleCount() == 0) {
            for (std::int32_t i = 0; i < orbCount; ++i) {
                // Runs from 0 to 1; squaring it below crowds the values toward the low end: orb 0
                // gets 0, orb 59 about 1.23 and orb 119 gets 5.
                const float f = static_cast<float>(i) / (orbCount - 1);
                orbs.AddParticle(0, f * f * 5);
            }
        }
    }
    if (t > 0) {
        // Falls from 4 at p = 0 to 2 at p = 1.
        zoom = (1 - p) * 2 + 2;
        zoomWeight = 1;
    }
    const float a = Clamped01(t);
    sprites[0].alpha0 = a;
    orbs.SetGroupAlpha(0, a);
    StopAfterEnd();
    orbs.Update(seconds);
    CommitSprites();
}
