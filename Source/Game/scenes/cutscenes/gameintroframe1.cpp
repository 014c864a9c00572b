/*
 * Shows a still panel and castle at full alpha while clouds move and the zoom eases.
 */
#include "Game/scenes/cutscenes/gameintroframe1.h"

void GameIntroFrame1::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    AddSprite("cs.intro.panel1", 5, backLayers, 0);
    FrameSprite& castle = AddSprite("cs.intro.castle", 3, backLayers, 5);
    castle.position.Set(519, 13, 0);
    clouds.Stop();
    clouds.SetDepth(0);
    backLayers.Add(&clouds);
    MarkLoaded();
}

void GameIntroFrame1::Update(float seconds)
{
    const float p = Progress();
    timer += seconds;
    if (StartReached()) {
        timer = 0;
        // Setup waits for the start instead of running in Load, which only stops the clouds and
        // puts them in a layer.
        clouds.Setup(camera, Vector3{675, -20, 80000}, 0xFFAA7C6D, 0xFF2A221C);
        state = 1;
    }
    EaseZoomWhileRunning(p, 1.5f, 700, 260);
    SetSpriteAlphas(1, 2);
    StopAfterEnd();
    clouds.Update(seconds);
    CommitSprites();
}
