#include "Game/setpieces/layersinview.h"

#include "Game/effects/cameraview.h"

void RenderLayersInView(const Camera& camera, LayerManager& layers, float far)
{
    BeginCameraView(camera, far);
    layers.Sort(true);
    layers.Render();
    EndCameraView();
}
