// IDirect3D8: adapter 0 as the adapter description tells it, and device creation.
#include "Port/d3d8/adapter.h"
#include "Port/d3d8/device.h"
#include "Port/d3d8/recorder.h"

#include <SDL2/SDL.h>

namespace port::d3d8 {
namespace {

// The two 32-bit formats are fixed here and not read from the adapter description; a 16-bit format
// such as R5G6B5 is refused.
bool IsRenderTargetFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

// Holds SDL's video subsystem while it lives.
class Direct3D final : public RefCounted<IDirect3D8> {
public:
    // Bad arguments are reported before a missing device, so a null caps gives D3DERR_INVALIDCALL
    // whatever the type. On failure caps is left untouched.
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override
    {
        // Recording comes before the checks, here and in the other methods, so refused calls are
        // noted too.
        D3D8_RECORD("GetDeviceCaps", {static_cast<double>(adapter), static_cast<double>(type)});
        const AdapterDescription description = CurrentAdapterDescription();
        if (adapter != D3DADAPTER_DEFAULT || !caps)
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL || !description.hardwareDevice)
            return D3DERR_NOTAVAILABLE;
        *caps = description.caps;
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override
    {
        D3D8_RECORD("GetAdapterDisplayMode", {static_cast<double>(adapter)});
        if (adapter != D3DADAPTER_DEFAULT || !mode)
            return D3DERR_INVALIDCALL;
        *mode = CurrentAdapterDescription().desktop;
        return D3D_OK;
    }

    // The return type has no room for an error code, so an unknown adapter simply has 0 modes.
    UINT GetAdapterModeCount(UINT adapter) override
    {
        D3D8_RECORD("GetAdapterModeCount", {static_cast<double>(adapter)});
        return adapter == D3DADAPTER_DEFAULT ? static_cast<UINT>(CurrentAdapterDescription().modes.size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override
    {
        D3D8_RECORD("EnumAdapterModes", {static_cast<double>(adapter), static_cast<double>(mode)});
        // One copy serves both the bounds check and the read, so the two cannot disagree about the
        // list.
        const AdapterDescription description = CurrentAdapterDescription();
        // Modes count from 0: with three modes, 0 to 2 succeed and 3 is refused. An empty list
        // refuses every index.
        if (adapter != D3DADAPTER_DEFAULT || !out || mode >= description.modes.size())
            return D3DERR_INVALIDCALL;
        *out = description.modes[mode];
        return D3D_OK;
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override
    {
        D3D8_RECORD("CheckDeviceType", {static_cast<double>(adapter), static_cast<double>(type),
                                        static_cast<double>(displayFormat), static_cast<double>(backBufferFormat),
                                        static_cast<double>(windowed)});
        if (adapter != D3DADAPTER_DEFAULT)
            return D3DERR_INVALIDCALL;
        // Comparing with FALSE turns any non-zero BOOL into true. A combination that cannot be
        // presented is a valid question with a negative answer, hence D3DERR_NOTAVAILABLE and not
        // D3DERR_INVALIDCALL.
        return type == D3DDEVTYPE_HAL &&
                       CanPresent(CurrentAdapterDescription(), displayFormat, backBufferFormat, windowed != FALSE)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override
    {
        D3D8_RECORD("CheckDeviceFormat",
                    {static_cast<double>(adapter), static_cast<double>(type), static_cast<double>(adapterFormat),
                     static_cast<double>(usage), static_cast<double>(resourceType), static_cast<double>(checkFormat)});
        if (adapter != D3DADAPTER_DEFAULT)
            return D3DERR_INVALIDCALL;
        const AdapterDescription description = CurrentAdapterDescription();
        bool supported = false;
        // The usage picks the list to search, and depth-stencil is tested first: with both usage
        // bits set, only the depth formats count. With neither bit, the format is looked up as a
        // plain texture format.
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            supported = Contains(description.depthFormats, checkFormat);
        else if (usage & D3DUSAGE_RENDERTARGET)
            supported = IsRenderTargetFormat(checkFormat);
        else
            supported = Contains(description.textureFormats, checkFormat);
        // The conditional operator binds more loosely than &&, so D3D_OK needs all three
        // conditions.
        return type == D3DDEVTYPE_HAL && description.hardwareDevice && supported ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override
    {
        D3D8_RECORD("CheckDepthStencilMatch",
                    {static_cast<double>(adapter), static_cast<double>(type), static_cast<double>(adapterFormat),
                     static_cast<double>(renderTargetFormat), static_cast<double>(depthStencilFormat)});
        if (adapter != D3DADAPTER_DEFAULT)
            return D3DERR_INVALIDCALL;
        const AdapterDescription description = CurrentAdapterDescription();
        // There is no table of pairs: each listed depth format matches both render target formats.
        return type == D3DDEVTYPE_HAL && description.hardwareDevice &&
                       IsRenderTargetFormat(renderTargetFormat) &&
                       Contains(description.depthFormats, depthStencilFormat)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override
    {
        D3D8_RECORD("CreateDevice",
                    {static_cast<double>(adapter), static_cast<double>(type), static_cast<double>(behaviour)});
        // These failures leave the caller's pointer as it was. Once they are passed it is set to
        // null, so a later refusal here cannot leave a stale device in it.
        if (adapter != D3DADAPTER_DEFAULT || !parameters || !device)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        // Masks out the other behaviour flags, so they neither help nor hinder the test that
        // follows.
        const DWORD processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
        // Comparing the whole masked value demands exactly one of the three flags. Software and
        // hardware together equal none of the single flags and are refused, and so is a call that
        // sets none.
        if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
            processing != D3DCREATE_MIXED_VERTEXPROCESSING)
            return D3DERR_INVALIDCALL;
        const AdapterDescription description = CurrentAdapterDescription();
        if (type != D3DDEVTYPE_HAL || !description.hardwareDevice)
            return D3DERR_NOTAVAILABLE;
        // The window named in the parameters wins; the window argument is the fallback when that
        // one is null.
        return Device::Create(description, parameters->hDeviceWindow ? parameters->hDeviceWindow : window,
                              parameters, device);
    }

private:
    // Pays back the SDL_InitSubSystem of Direct3DCreate8. SDL counts these calls, so video stays
    // up for anyone else who has initialised it.
    ~Direct3D() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

} // namespace
} // namespace port::d3d8

IDirect3D8* Direct3DCreate8(UINT sdkVersion)
{
    using namespace port::d3d8;
    // The version is tested first, so a mismatch returns before SDL is touched. When
    // initialisation itself fails there is nothing to give back either.
    if (sdkVersion != D3D_SDK_VERSION || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    // No Direct3D object exists yet whose destructor could release the video subsystem, so this
    // path must do it by hand. Without it, each failed attempt would leave SDL's count one too
    // high.
    if (!CurrentAdapterDescription().available) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here on the object's destructor owes the matching SDL_QuitSubSystem.
    return new Direct3D;
}
