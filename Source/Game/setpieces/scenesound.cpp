/*
 * Stops the current sound before switching settings and starting the new music; restoring passes
 * an empty name when there is no current scene.
 */
#include "Game/setpieces/scenesound.h"

#include "Game/core/ambientsound.h"
#include "Game/core/gamerecords.h"
#include "Game/core/gamestate.h"

void ReplaceSceneSound(const WideString& settings, float fade)
{
    AmbientSound& sound = *AmbientSound::Instance();
    sound.Stop();
    sound.SetScene(settings);
    sound.StartMusic(fade);
}

void RestoreSceneSound(float fade)
{
    const SceneInfo* scene = GetGameState()->GetCurrentSceneInfo();
    ReplaceSceneSound(scene ? scene->ambience : WideString(), fade);
}
