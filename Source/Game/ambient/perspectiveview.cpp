/*
 * Binds the begin and end of a camera view to one object's scope.
 */
#include "Game/ambient/perspectiveview.h"

#include "Game/effects/cameraview.h"

PerspectiveView::PerspectiveView(const Camera& camera, float far)
{
    BeginCameraView(camera, far);
}

PerspectiveView::~PerspectiveView()
{
    EndCameraView();
}
