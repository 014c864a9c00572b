/*
 * Places the panel and the enchantress at different depths, 50000 and 20000, so the dolly shifts
 * them at different rates and the picture gains depth.
 */
#include "Game/scenes/cutscenes/canopyframe2.h"

#include "Strevan/Common/mathutil.h"

void CanopyFrame2::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    camera.focalLength = 800;
    FrameSprite& panel = AddSpriteInDepth("cs.canopy.panel1", 3, 1024, 768, 50000, 0);
    panel.sprite.SetAnchor(0.5f, 0.5f);
    // Multiplies the scale that AddSpriteInDepth left instead of replacing it, so whatever it set
    // is kept.
    panel.scaleX *= 3;
    panel.scaleY *= 3;
    panel.alpha0 = 1;
    AddSpriteInDepth("cs.canopy.enchantress2", 3, 0, -256, 20000, 1).alpha0 = 1;
    MarkLoaded();
}

void CanopyFrame2::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    if (StartReached())
        Activate(1.3f, 600, 264);
    if (t > 0)
        Dolly(p, 5000);
    SetSpriteAlphas(Clamped01(t), sprites.count);
    StopAfterEnd();
    CommitSprites();
}
