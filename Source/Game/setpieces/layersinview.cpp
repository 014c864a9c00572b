#include "Game/setpieces/layersinview.h"

#include "Game/effects/cameraview.h"

void RenderLayersInView(const Camera& camera, LayerManager& layers)
{
    BeginCameraView(camera, setPieceFarPlane);
    layers.Sort(true);
    layers.Render();
    EndCameraView();
}
