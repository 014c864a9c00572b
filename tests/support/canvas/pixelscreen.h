#pragma once
// The view and projection that put a drawn point (x, y) on the screen pixel (x, y): the
// origin at the top left, y down.
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/shadermanager.h"

inline void ViewScreenInPixels(ShaderManager& shaders, float width, float height)
{
    Matrix4 view;
    view.m41 = -width / 2;
    view.m42 = -height / 2;
    shaders.SetTransform(0, view, false);
    Matrix4 projection;
    projection.SetOrtho(-width / 2, width / 2, height / 2, -height / 2, -50000, 50000);
    shaders.SetTransform(1, projection, false);
    shaders.SetScreenTransform(0, 0, 1, 1);
}
