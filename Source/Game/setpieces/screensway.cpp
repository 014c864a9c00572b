/*
 * Builds the screen and world transforms for shaking, zooming and turning the picture; ScreenSway
 * sets the world transform and leaves the screen transform to ScreenTremor.
 */
#include "Game/setpieces/screensway.h"

#include "Engine/Win32/gameprocess.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Graphics/shadermanager.h"

void ScreenTremor(float shakeX, float shakeY, float zoomX, float zoomY)
{
    const auto displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
    // Half of the added size is taken off the shift to keep the centre still: at width 1000 and
    // zoomX 0.1, 500 * 1.1 - 50 = 500.
    ShaderManager::Instance()->SetScreenTransform(shakeX - displayWidth * zoomX / 2,
                                                  shakeY - displayHeight * zoomY / 2, 1 + zoomX, 1 + zoomY);
}

void ScreenSway(float kx, float ky, float roll, float panX, float panY)
{
    const float halfWidth = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    const float halfHeight = static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    Matrix4 world;
    world.RotateAboutLine(Vector3{0, 0, 1}, Vector3{halfWidth, halfHeight, 0}, roll);
    world.m41 -= halfWidth;
    world.m42 -= halfHeight;
    ShaderManager::Instance()->SetTransform(0, world, false);
    // ScreenTremor adds 1 to each zoom, so the factors go in less 1.
    ScreenTremor(panX, panY, kx - 1, ky - 1);
}
