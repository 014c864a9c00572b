/*
 * Sets the view and projection for perspective drawing and restores them in reverse order. Each
 * Begin needs its End, or later drawing keeps the camera's transforms.
 */
#include "Game/effects/cameraview.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/screenmapping.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Graphics/shadermanager.h"

void BeginCameraView(const Camera& camera, float farPlane)
{
    ShaderManager* shader = ShaderManager::Instance();
    Matrix4 view = camera.view;
    // A rigid inverse holds only for a turn and a move, so the camera's matrix must carry no
    // scale.
    view.InvertRigid();
    view.m41 += static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    view.m42 += static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    shader->SetTransform(0, view, true);
    Matrix4 projection;
    SetScreenProjection(camera.focalLength, 100, farPlane, projection);
    shader->SetTransform(1, projection, false);
}

void EndCameraView()
{
    ShaderManager* shader = ShaderManager::Instance();
    shader->RestoreTransform(1);
    shader->RestoreTransform(0);
}
