/*
 * Zooms a single picture and fades it in on each update; the fade is local time times 0.5, so it
 * is complete at a local time of 2.
 */
#include "Game/scenes/cutscenes/bonusintroframe1.h"

#include "Strevan/Common/mathutil.h"

void BonusIntroFrame1::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    AddSprite("cs.intro.panel1", 3, backLayers, 0);
    MarkLoaded();
}

void BonusIntroFrame1::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    if (StartReached())
        Activate();
    EaseZoomWhileRunning(p, 1.2f, 630, 400);
    SetSpriteAlphas(Clamped01(t * 0.5f), 1);
    StopAfterEnd();
    CommitSprites();
}
