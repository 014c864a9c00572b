/*
 * Plays the conclusion and asks for the title once it is inactive or done.
 */
#include "Game/scenes/sceneconclude.h"

#include "Engine/Win32/timescale.h"
#include "Game/core/framerate.h"
#include "Game/core/sceneref.h"

void SceneConclude::SceneEnter()
{
    conclusion.Start();
    state = stateRunning;
    HandleInput();
    ResetFrameRateAverage();
}

void SceneConclude::HandleInput()
{
    if (state == stateRunning)
        conclusion.HandleInput();
}

void SceneConclude::Update(const Timer& frame)
{
    // Leaving the running state makes this request a single one, while the conclusion is still
    // updated and drawn until the scene changes.
    if (state == stateRunning && (!conclusion.IsActive() || conclusion.stage >= Conclusion::stageDone)) {
        PostSceneRequest(SceneRefTitle);
        state = stateLeaving;
    }
    conclusion.Update(FrameSeconds(frame));
}

void SceneConclude::Render()
{
    conclusion.Render();
}
