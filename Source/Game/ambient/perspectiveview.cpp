#include "Game/ambient/perspectiveview.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/screenmapping.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Graphics/shadermanager.h"

namespace {

constexpr float nearDepth = 100;

} // namespace

PerspectiveView::PerspectiveView(const Camera& camera, float far)
{
    ShaderManager* shader = ShaderManager::Instance();
    Matrix4 view = camera.view;
    view.InvertRigid();
    view.m41 += static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    view.m42 += static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    shader->SetTransform(0, view, true);
    Matrix4 projection;
    SetScreenProjection(camera.focalLength, nearDepth, far, projection);
    shader->SetTransform(1, projection, false);
}

PerspectiveView::~PerspectiveView()
{
    ShaderManager* shader = ShaderManager::Instance();
    shader->RestoreTransform(1);
    shader->RestoreTransform(0);
}
