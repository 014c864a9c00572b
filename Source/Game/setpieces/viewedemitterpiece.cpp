#include "Game/setpieces/viewedemitterpiece.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/cameraview.h"

float ViewedEmitterPiece::PlaceCamera(Vector3& point)
{
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focal);
    return camera.UnprojectToWorld(point);
}

void ViewedEmitterPiece::Render()
{
    if (!IsActive())
        return;
    BeginCameraView(camera, farPlane);
    emitter.Render();
    EndCameraView();
}
