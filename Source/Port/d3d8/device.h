/*
 * Gathers state and bindings over many calls and turns them into draws when one is asked for. The
 * Set methods take what stays in force between draws; a draw goes through PrepareDraw, which
 * checks it and fills a DrawCall for the queue. The queue keeps references to the core, the
 * framebuffer and the pipeline, so all three have to outlive it. The core alone is shared, because
 * buffers and textures may still reach it after the device has gone.
 */
#pragma once
// IDirect3DDevice8 over the GL context, back buffer and pipeline of one window. Thin:
// it checks the call, records it for the tests, keeps the state and hands clears and
// draws to the draw queue, which paints them through the pipeline.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3d8/devicestate.h"
#include "Port/d3d8/drawqueue.h"
#include "Port/d3d8/objects.h"

#include <array>
#include <memory>

// Declared at global scope because SDL's type lives there; inside the namespace this would name a
// different type.
struct SDL_Cursor;

namespace port::d3d8 {

class Framebuffer;
class GlContext;
class Pipeline;

class Device final : public RefCounted<IDirect3DDevice8> {
public:
    static HRESULT Create(const AdapterDescription& adapter, HWND window, D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice8** device);

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND overrideWindow, const RGNDATA* dirty) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) override;
    HRESULT SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface8* image) override;
    BOOL ShowCursor(BOOL show) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetVertexShader(DWORD fvf) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                 UINT primitiveCount) override;

    // Test hooks.
    void Lose(int lostReports);
    DeviceCore& Core() { return *core_; }
    const DrawQueue& Queue() const { return *queue_; }

private:
    // Direct3D 8 tells a device that is still lost from one that is ready for Reset, so a plain
    // flag would not be enough.
    enum class Loss { None, Lost, NotReset };

    Device(const AdapterDescription& adapter, const D3DPRESENT_PARAMETERS& parameters,
           std::unique_ptr<GlContext> context);
    // Defined out of line because the forward-declared classes are incomplete here, and unique_ptr
    // needs the full type to delete them. Being private, it also keeps callers from deleting a
    // device directly or placing one on the stack.
    ~Device() override;

    HRESULT LossResult();
    void Unbind();
    // Checks a draw and brings its texture and vertex stream up to date; false: nothing
    // to draw.
    // The draw reads vertexCount vertices from firstVertex of the stream.
    bool PrepareDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, std::size_t firstVertex, std::size_t vertexCount,
                     DrawCall& draw);

    AdapterDescription adapter_;
    D3DPRESENT_PARAMETERS parameters_;
    // Members are destroyed in reverse order, so the order here matters: the queue goes first,
    // while the core its destructor calls still exists, and the context goes after everything that
    // may use GL.
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Framebuffer> framebuffer_;
    std::unique_ptr<Pipeline> pipeline_;
    std::shared_ptr<DeviceCore> core_;
    std::unique_ptr<DrawQueue> queue_;

    DeviceState state_;
    // A plain pointer releases nothing when it is overwritten or destroyed, so any reference taken
    // on a bound object has to be given back explicitly. The same holds for the index buffer and
    // the textures.
    VertexBuffer* stream_ = nullptr;
    UINT streamStride_ = 0;
    IndexBuffer* indices_ = nullptr;
    // Direct3D 8 passes the base vertex with SetIndices and not with the draw call, so it has to
    // be remembered for later indexed draws.
    UINT baseVertexIndex_ = 0;
    std::array<Texture*, D3DTEXTURE_STAGES> textures_{};
    bool inScene_ = false;

    Loss loss_ = Loss::None;
    int lostReports_ = 0;

    SDL_Cursor* cursor_ = nullptr;
    bool cursorShown_ = false;
};

} // namespace port::d3d8
