/*
 * Dollies towards a far panel and two nearer figures, one of which is moved after the dolly along
 * a path worked out afresh on each update.
 */
#include "Game/scenes/cutscenes/canopyframe3.h"

#include "Strevan/Common/mathutil.h"

#include <cmath>

void CanopyFrame3::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    camera.focalLength = 800;
    FrameSprite& panel = AddSpriteInDepth("cs.canopy.panel1", 3, 460, 870, 50000, 0);
    panel.sprite.SetAnchor(0.5f, 0.5f);
    panel.scaleX *= 3;
    panel.scaleY *= 3;
    panel.alpha0 = 1;
    AddSpriteInDepth("cs.canopy.enchantress3", 3, -256, -256, 20000, 2).alpha0 = 1;
    AddSpriteInDepth("cs.canopy.sorel3", 3, 1024, -256, 20000, 1);
    MarkLoaded();
}

void CanopyFrame3::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    if (StartReached())
        Activate(1, 600, 264);
    if (t > 0)
        Dolly(p, 4000);
    if (t > 1) {
        // The crossing lasts eight seconds from t = 1; alpha peaks at 0.75 halfway, at t = 5, and
        // is 0 at both ends.
        const float q = Clamped01((t - 1) * 0.125f);
        Vector3 from;
        Vector3 to;
        Unproject(768, 0, 20000, from);
        Unproject(640, 64, 18000, to);
        FrameSprite& heroine = sprites[2];
        heroine.position = from + q * (to - from);
        const float rise = RaisedCosine(twoPi * q);
        heroine.alpha0 = rise * rise * 0.75f;
    }
    // Stops short of the last sprite, whose alpha follows its own curve above.
    SetSpriteAlphas(Clamped01(t), sprites.count - 1);
    StopAfterEnd();
    CommitSprites();
}
