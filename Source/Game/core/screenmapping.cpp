/*
 * Turns screen positions into a stereo pan, a display projection and back-buffer pixels, taking
 * the sizes from the game process or the canvas. The functions keep no state of their own;
 * ScreenToWorld depends on the transforms set in the shader manager when it is called.
 */
#include "Game/core/screenmapping.h"

#include "Engine/Win32/gameprocess.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/canvas.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>

namespace {

constexpr float panCentre = 0.5f;
constexpr float panSpread = 0.15f;

Vector3 ThroughTransforms(ShaderManager& shader, Vector3 point)
{
    for (std::int32_t i = 0; i < ShaderManager::transformCount; ++i)
        shader.GetTransform(i).TransformPoint(point);
    return point;
}

} // namespace

float ScreenXToPan(float x)
{
    const float half = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    // With a width of 1024, x = 768 gives (768 - 512) / 512 = 0.5, so the pan is 0.5 + 0.15 * 0.5
    // = 0.575.
    return panCentre + panSpread * std::clamp((x - half) / half, -1.0f, 1.0f);
}

void SetScreenProjection(float depth, float zoom, float far, Matrix4& out)
{
    const float width = static_cast<float>(GameProcess::GetDisplayWidth());
    const float height = static_cast<float>(GameProcess::GetDisplayHeight());
    const float screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    // A 600-row display under a 768-row virtual screen gives a band of 84, so the vertical bounds
    // at zoom 1 are 384 and -216 rather than 300 and -300.
    const float band = height < screenHeight ? (screenHeight - height) / 2 : 0.0f;
    out.SetPerspectiveOffCenter(-width / (2 * zoom), width / (2 * zoom), (band + height / 2) / zoom,
                                (band - height / 2) / zoom, depth / zoom, far);
}

void ScreenToWorld(float point[2])
{
    const DisplaySettings* settings = Canvas::Instance()->GetCurrentSettings();
    if (!settings)
        return;
    const float width = static_cast<float>(settings->width);
    const float height = static_cast<float>(settings->height);
    ShaderManager& shader = *ShaderManager::Instance();
    // Two opposite corners are enough to find scale and offset when the transforms only scale and
    // shift. If they land on (-1, 1) and (1, -1), scaleX is 1, scaleY is -1 and the offsets
    // vanish, so a y that is negative downwards comes out positive.
    const Vector3 origin = ThroughTransforms(shader, Vector3{0, 0, 0});
    const Vector3 corner = ThroughTransforms(shader, Vector3{width, -height, 0});
    const float scaleX = (corner.x - origin.x) / 2;
    const float scaleY = (corner.y - origin.y) / 2;
    point[0] = point[0] * scaleX + (origin.x + 1) * width / 2 + static_cast<float>(GameProcess::GetViewOffsetX());
    point[1] = point[1] * scaleY - (origin.y - 1) * height / 2 + static_cast<float>(GameProcess::GetViewOffsetY());
}
