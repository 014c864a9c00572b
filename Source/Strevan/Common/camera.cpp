/*
 * Converts points between world, camera and screen space in place, with the screen centre as the
 * optical axis.
 */
#include "Strevan/Common/camera.h"

void Camera::Reset(float width, float height, float focalLength)
{
    viewportWidth = width;
    viewportHeight = height;
    this->focalLength = focalLength;
    view = Matrix4();
}

float Camera::ProjectToScreen(Vector3& p) const
{
    if (p.z <= 0)
        return 0;
    // With focal length 640 and width 800, x 100 at z 1280 gets scale 0.5 and lands at 450. p.z is
    // kept, so ScreenToView can undo it: (450 - 400) * 2 = 100.
    const float scale = focalLength / p.z;
    p.x = p.x * scale + viewportWidth / 2;
    p.y = p.y * scale + viewportHeight / 2;
    return scale;
}

float Camera::ScreenToView(Vector3& p) const
{
    const float scale = p.z / focalLength;
    p.x = (p.x - viewportWidth / 2) * scale;
    p.y = (p.y - viewportHeight / 2) * scale;
    return scale;
}

float Camera::UnprojectToWorld(Vector3& p) const
{
    const float scale = ScreenToView(p);
    view.TransformPoint(p);
    return scale;
}

bool Camera::IsBehind(const Vector3& p) const
{
    Vector3 inView = p;
    view.InverseTransformPoint(inView);
    return inView.z <= 0;
}
