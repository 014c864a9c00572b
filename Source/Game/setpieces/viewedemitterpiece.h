#pragma once
// A set piece whose particles are seen in a 3-D view of its own: a camera over the
// screen at focal length 800, points placed deep in it, sizes and speeds in world units.
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/vector.h"

class ViewedEmitterPiece : public EmitterSetPiece {
public:
    static constexpr float focalLength = 800;
    static constexpr float farPlane = 800000;

    Camera camera;
    float clock = 0;

    // The emitter through the camera.
    void Render() override;

protected:
    // Sets the camera over the screen and takes the screen point at its depth into the
    // world; returns the world units per screen pixel there.
    float PlaceCamera(Vector3& point);
};
