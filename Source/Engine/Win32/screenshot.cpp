/*
 * Saves the device's current render target, or a rectangle of it, as a BMP file through D3DX, and
 * returns false when a step fails.
 */
#include "Engine/Win32/gameprocess.h"

#include "Port/d3dx/d3dx8.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"

bool GameProcess::SaveScreenshot(const char* path, const Rect* area)
{
    CanvasDX* canvas = CanvasDX::Current();
    if (!canvas || !canvas->GetDevice())
        return false;
    IDirect3DSurface8* target = nullptr;
    if (canvas->GetDevice()->GetRenderTarget(&target) < 0 || !target)
        return false;
    // RECT holds edges, not sizes: x 10 and width 100 give left 10 and right 110.
    RECT rectangle{};
    if (area)
        rectangle = {area->x, area->y, area->x + area->width, area->y + area->height};
    const HRESULT result = D3DXSaveSurfaceToFileA(path, D3DXIFF_BMP, target, nullptr, area ? &rectangle : nullptr);
    // GetRenderTarget added a reference, which is given back whether or not the save worked.
    target->Release();
    return result >= 0;
}
