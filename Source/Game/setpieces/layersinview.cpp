/*
 * Draws a layer stack inside a camera view and fits a camera to the current screen size; sorting
 * on each call lets layers change depth between frames.
 */
#include "Game/setpieces/layersinview.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/cameraview.h"

void RenderLayersInView(const Camera& camera, LayerManager& layers, float farPlane)
{
    BeginCameraView(camera, farPlane);
    layers.Sort(true);
    layers.Render();
    EndCameraView();
}

void PlaceCameraOverScreen(Camera& camera, float focalLength)
{
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
}
