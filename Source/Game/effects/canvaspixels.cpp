/*
 * Sets two transforms for the object's lifetime and restores them in reverse order on destruction,
 * so its scope must enclose exactly the pixel drawing.
 */
#include "Game/effects/canvaspixels.h"

#include "Engine/Win32/gameprocess.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/shadermanager.h"

CanvasPixels::CanvasPixels()
{
    Matrix4 centred;
    // On a screen 1024 wide, x = 0 moves to -512.
    centred.m41 = -static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    centred.m42 = -static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    ShaderManager* shader = ShaderManager::Instance();
    shader->SetTransform(0, centred, false);
    shader->SetScreenTransform(0, 0, 1, 1);
}

CanvasPixels::~CanvasPixels()
{
    ShaderManager* shader = ShaderManager::Instance();
    shader->RestoreTransform(2);
    shader->RestoreTransform(0);
}
