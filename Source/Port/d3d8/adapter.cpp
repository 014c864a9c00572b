/*
 * Describes display adapter 0 from what SDL reports and judges formats against such a description.
 * A replacement, when set, takes the place of the one built from SDL until it is cleared. Queries
 * hand back copies, so a device keeps a steady description even if another thread replaces it
 * meanwhile.
 */
#include "Port/d3d8/adapter.h"

#include "Port/d3d8/formats.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace port::d3d8 {
namespace {

std::mutex adapterMutex;
std::optional<AdapterDescription> replacement;

D3DDISPLAYMODE ToMode(const SDL_DisplayMode& mode)
{
    return {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h), static_cast<UINT>(mode.refresh_rate),
            D3DFMT_X8R8G8B8};
}

} // namespace

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

bool IsBackBufferFormat(D3DFORMAT format)
{
    // A format without a colour layout, one byte a pixel or no red channel cannot be drawn to as a
    // back buffer.
    const FormatLayout* layout = FindColourLayout(format);
    return layout && layout->bytesPerPixel >= 2 && layout->redMask != 0;
}

bool CanPresent(const AdapterDescription& adapter, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat, bool windowed)
{
    const bool displayListed =
        windowed ? displayFormat == adapter.desktop.Format
                 : std::any_of(adapter.modes.begin(), adapter.modes.end(),
                               [&](const D3DDISPLAYMODE& mode) { return mode.Format == displayFormat; });
    // The two 32-bit formats differ in their top byte alone, so an alpha back buffer may go on an
    // X8R8G8B8 display; the reverse pairing is refused.
    const bool sameColours = backBufferFormat == displayFormat ||
                             (displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8);
    return adapter.available && adapter.hardwareDevice && displayListed && sameColours;
}

AdapterDescription DefaultAdapterDescription()
{
    AdapterDescription adapter;
    adapter.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
                              D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_A8};
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    adapter.caps.DeviceType = D3DDEVTYPE_HAL;
    adapter.caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
    adapter.caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    adapter.caps.CursorCaps = D3DCURSORCAPS_COLOR;
    // OpenGL 3.3 takes textures of any size up to its largest: no power-of-two sides.
    adapter.caps.TextureCaps = 0;
    adapter.caps.MaxTextureWidth = 4096;
    adapter.caps.MaxTextureHeight = 4096;
    adapter.caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    adapter.caps.PixelShaderVersion = D3DPS_VERSION(1, 4);

    // SDL counts subsystem starts, so the quit below leaves video running if the program had
    // already started it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        adapter.available = false;
        return adapter;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        adapter.desktop = ToMode(mode);
    // SDL returns a negative count on failure; the loop then runs zero times and the mode list
    // stays empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            adapter.modes.push_back(ToMode(mode));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return adapter;
}

void SetAdapterDescription(const AdapterDescription& description)
{
    std::lock_guard lock(adapterMutex);
    replacement = description;
}

void ClearAdapterDescription()
{
    std::lock_guard lock(adapterMutex);
    replacement.reset();
}

AdapterDescription CurrentAdapterDescription()
{
    {
        // The lock ends with this block, before the slower SDL queries; without a replacement they
        // run anew on each call.
        std::lock_guard lock(adapterMutex);
        if (replacement)
            return *replacement;
    }
    return DefaultAdapterDescription();
}

} // namespace port::d3d8
