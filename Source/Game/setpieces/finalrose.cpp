#include "Game/setpieces/finalrose.h"

#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/gameui/uipanel.h"

void FinalRose::Setup(UIPanel* panel)
{
    Stop();
    hud = panel;
    timer = 0;
    state = stateWaiting;
}

void FinalRose::Stop()
{
    state = stateIdle;
    timer = 0;
}

void FinalRose::Start()
{
    timer = 0;
    state = stateFadeIn;
    if (hud)
        hud->Stop();
    PlaySfx("sfx.gameend", 0);
    AmbientSound::Instance()->Stop();
}

void FinalRose::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateWaiting && GetGameState()->IsEventSet(WideString(u"ThroneVarrokRose")))
        Start();
    if (state >= 0 && state < stateWaiting)
        BlockInput();
    if (state == stateFadeIn && timer >= fadeInSeconds) {
        state = stateCrossFade;
        timer = -holdSeconds;
    }
    if (state == stateCrossFade && timer >= crossFadeSeconds) {
        timer = 0;
        state = stateFinished;
        PostSceneRequest(SceneRefConclude);
    }
}
