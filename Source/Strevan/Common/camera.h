#pragma once
// Perspective camera: maps scene depth onto the virtual screen.
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/vector.h"

struct Camera {
    Matrix4 view;              // camera space to world space; row 4 is the camera position
    float focalLength = 640;
    float viewportWidth = 0;
    float viewportHeight = 0;

    void Reset(float width, float height, float focalLength);

    // Projects a camera-space point onto the screen and returns its scale; a point at
    // z <= 0 stays as it is and the scale is 0.
    float ProjectToScreen(Vector3& p) const;
    // Takes a screen point at depth p.z back to camera space; returns the scale.
    float ScreenToView(Vector3& p) const;
    // ScreenToView, then through the view into world space; returns the scale.
    float UnprojectToWorld(Vector3& p) const;
    // True when the world point lies at or behind the camera plane.
    bool IsBehind(const Vector3& p) const;
};
