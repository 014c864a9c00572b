/*
 * Plays one panel by the story clock: Load registers a picture and the leaves, and Update starts
 * the leaves early, then activates, zooms, fades and ends the panel.
 */
#include "Game/scenes/cutscenes/gameintroframe2.h"

#include "Strevan/Common/mathutil.h"

void GameIntroFrame2::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    AddSprite("cs.intro.panel2", 3, backLayers, 0);
    leaves.Stop();
    frontLayers.Add(&leaves);
    MarkLoaded();
}

void GameIntroFrame2::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    // The IsActive test keeps running leaves from being set up again. For a start of 10 they begin
    // once the clock passes 8.5.
    if (state == 0 && time > start - leafLead && !leaves.IsActive()) {
        const FRect area{1280, 200, 128, 400};
        const Vector2 depths{500, 4000};
        const Vector2 lives{4, 6};
        leaves.Setup(&area, &depths, &lives, 3, false);
        const Vector3 drift{-400, 300, 200};
        leaves.SetSource(&drift, DegToRad(30), 0.5f);
    }
    if (StartReached())
        Activate();
    EaseZoomWhileRunning(p, 1.3f, 740, 300);
    SetSpriteAlphas(Clamped01(t * 0.5f), 1);
    StopAfterEnd();
    leaves.Update(seconds);
    CommitSprites();
}
