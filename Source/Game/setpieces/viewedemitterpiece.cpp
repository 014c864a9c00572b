/*
 * Gives an emitter piece its own camera, which must be placed before Render draws the particles
 * between beginning and ending its view.
 */
#include "Game/setpieces/viewedemitterpiece.h"

#include "Game/effects/cameraview.h"
#include "Game/setpieces/layersinview.h"

float ViewedEmitterPiece::PlaceCamera(Vector3& point)
{
    PlaceCameraOverScreen(camera, focalLength);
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
