/*
 * Carries out the game's Direct3D 8 device calls on one OpenGL context. The Set calls store state
 * and hold references to bound buffers and textures; a draw call, allowed between BeginScene and
 * EndScene, checks its ranges, uploads what it reads and hands the stored state to the draw queue.
 * Present shows the painted framebuffer and then lets waiting GL deletions run. A simulated loss
 * goes from Lost to NotReset as it is reported, and a successful Reset ends it. Calls that reach
 * GL or the cursor check that they run on the device's thread.
 */
#include "Port/d3d8/device.h"

#include "Port/d3d8/adapter.h"
#include "Port/d3d8/framebuffer.h"
#include "Port/d3d8/glcontext.h"
#include "Port/d3d8/pipeline.h"
#include "Port/d3d8/recorder.h"
#include "Port/d3d8/uploader.h"
#include "Port/w32/sysinfo.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <new>

namespace port::d3d8 {
namespace {

// At four bytes a pixel the largest square surface takes 1 GiB, so its byte count still fits in 32
// bits.
constexpr UINT kLargestSurface = 16384;

// Holds no reference: the constructor sets it and the destructor clears it.
Device* latestDevice = nullptr;

// Completes and checks present parameters as Direct3D does: one back buffer, no
// multisampling; in a window an unknown format is the desktop's and a zero size the
// window's; full screen needs a listed mode.
HRESULT CheckPresentParameters(const AdapterDescription& adapter, HWND window, D3DPRESENT_PARAMETERS& parameters)
{
    // A count of 0 passes as well as 1, and becomes 1 below. The record is changed in place even
    // when a later check fails, so callers pass a copy.
    if (parameters.BackBufferCount > 1 || parameters.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    parameters.BackBufferCount = 1;
    if (parameters.Windowed) {
        if (parameters.BackBufferFormat == D3DFMT_UNKNOWN)
            parameters.BackBufferFormat = adapter.desktop.Format;
        int width = 0;
        int height = 0;
        GlContext::WindowSize(window->sdlWindow, &width, &height);
        // A window may report a zero size; at least 1 keeps the back buffer valid.
        if (parameters.BackBufferWidth == 0)
            parameters.BackBufferWidth = static_cast<UINT>(std::max(width, 1));
        if (parameters.BackBufferHeight == 0)
            parameters.BackBufferHeight = static_cast<UINT>(std::max(height, 1));
        if (!CanPresent(adapter, adapter.desktop.Format, parameters.BackBufferFormat, true))
            return D3DERR_INVALIDCALL;
    } else {
        // One mode must match in width, height and format together. The refresh rate is not
        // compared.
        const bool listed = std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](const D3DDISPLAYMODE& mode) {
            return mode.Width == parameters.BackBufferWidth && mode.Height == parameters.BackBufferHeight &&
                   CanPresent(adapter, mode.Format, parameters.BackBufferFormat, false);
        });
        if (!listed)
            return D3DERR_INVALIDCALL;
    }
    // Runs after the defaults are filled in, so it judges the final size and format for both
    // window and full screen.
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0 ||
        parameters.BackBufferWidth > kLargestSurface || parameters.BackBufferHeight > kLargestSurface ||
        !IsBackBufferFormat(parameters.BackBufferFormat))
        return D3DERR_INVALIDCALL;
    if (parameters.EnableAutoDepthStencil && !Contains(adapter.depthFormats, parameters.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Takes the new reference before dropping the old one. When the slot already holds the object with
// its last reference, the count goes 1, 2, 1; in the other order it would reach 0 and the object
// would be gone before it was stored. Null on either side is allowed.
template <class Object>
void Rebind(Object*& slot, Object* object)
{
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

// Hands a new object out, or E_OUTOFMEMORY when its memory cannot be had.
template <class Interface, class Make>
HRESULT Hand(Interface** out, Make make)
{
    // The maker runs inside the try, so a failed allocation within the object's constructor is
    // caught as well as one for the object itself. Other exceptions pass through.
    try {
        *out = make();
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
}

} // namespace

IDirect3DDevice8* LatestDevice() { return latestDevice; }

HRESULT Device::Create(const AdapterDescription& adapter, HWND window, D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice8** device)
{
    if (!window || !window->sdlWindow)
        return D3DERR_INVALIDCALL;
    // The checks complete a copy; the caller's record is written only once the GL context exists,
    // so a refused call leaves it as it was.
    D3DPRESENT_PARAMETERS checked = *parameters;
    if (const HRESULT result = CheckPresentParameters(adapter, window, checked); result < 0)
        return result;
    std::unique_ptr<GlContext> context = GlContext::Create(window->sdlWindow);
    if (!context)
        return D3DERR_NOTAVAILABLE;
    checked.hDeviceWindow = window;
    *parameters = checked;
    *device = new Device(adapter, checked, std::move(context));
    return D3D_OK;
}

// The GL context must exist before this runs, as the members built here work with GL. The core
// takes the framebuffer's address and the queue refers to the core, framebuffer and pipeline, so
// those must come first. Members are initialised in the order the class declares them, not in the
// order of this list.
Device::Device(const AdapterDescription& adapter, const D3DPRESENT_PARAMETERS& parameters,
               std::unique_ptr<GlContext> context)
    : adapter_(adapter), parameters_(parameters), context_(std::move(context)),
      framebuffer_(std::make_unique<Framebuffer>(parameters.BackBufferWidth, parameters.BackBufferHeight)),
      pipeline_(std::make_unique<Pipeline>()), core_(std::make_shared<DeviceCore>(framebuffer_.get())),
      queue_(std::make_unique<DrawQueue>(*core_, *framebuffer_, *pipeline_)), state_(DefaultDeviceState())
{
    // The queue is built from the core, so the core can learn of the queue only afterwards.
    core_->AttachQueue(queue_.get());
    context_->SetFullScreen(!parameters_.Windowed);
    framebuffer_->Bind();
    // glGetString needs a current context, so the renderer's name cannot be had any earlier.
    port::SetDisplayAdapterText(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    latestDevice = this;
}

// Takes things down against the order of their dependence: bound objects first, then the queue
// that refers to the framebuffer and pipeline, then the GL objects. The context goes last, because
// deleting GL objects needs it.
Device::~Device()
{
    // A newer device may have taken the place already; its entry must stay.
    if (latestDevice == this)
        latestDevice = nullptr;
    Unbind();
    queue_.reset();
    core_->ShutDownGl();
    pipeline_.reset();
    framebuffer_.reset();
    if (cursor_)
        SDL_FreeCursor(cursor_);
    context_.reset();
}

// Drops the device's own references, so an object the game has already released goes here. The
// template argument is spelled out because it cannot be deduced from nullptr.
void Device::Unbind()
{
    Rebind<VertexBuffer>(stream_, nullptr);
    Rebind<IndexBuffer>(indices_, nullptr);
    for (Texture*& texture : textures_)
        Rebind<Texture>(texture, nullptr);
}

void Device::Lose(int lostReports)
{
    lostReports_ = lostReports;
    // With zero or fewer reports asked for, the device skips Lost and is ready for a Reset at
    // once.
    loss_ = lostReports > 0 ? Loss::Lost : Loss::NotReset;
}

// Asking uses up a report, whether through TestCooperativeLevel or Present. After Lose(2) the
// first two calls return D3DERR_DEVICELOST, the second of them moves on to NotReset, and the third
// returns D3DERR_DEVICENOTRESET.
HRESULT Device::LossResult()
{
    switch (loss_) {
    case Loss::Lost:
        if (--lostReports_ <= 0)
            loss_ = Loss::NotReset;
        return D3DERR_DEVICELOST;
    case Loss::NotReset: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
    }
}

HRESULT Device::TestCooperativeLevel()
{
    // Recording stands ahead of the checks here and in the other calls, so a recording also holds
    // the calls that are refused.
    D3D8_RECORD("TestCooperativeLevel", {});
    return LossResult();
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps)
{
    D3D8_RECORD("GetDeviceCaps", {});
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = adapter_.caps;
    return D3D_OK;
}

// Direct3D refuses a reset while default-pool objects live. The reset drops the
// device's own references first, as it returns every state to its default.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    D3D8_RECORD("Reset", {parameters ? static_cast<double>(parameters->BackBufferWidth) : 0.0,
                          parameters ? static_cast<double>(parameters->BackBufferHeight) : 0.0,
                          parameters ? static_cast<double>(parameters->Windowed) : 0.0});
    if (!parameters || !core_->OnDeviceThread())
        return D3DERR_INVALIDCALL;
    // Refused without using up a report: the caller has to keep asking TestCooperativeLevel until
    // it says D3DERR_DEVICENOTRESET.
    if (loss_ == Loss::Lost)
        return D3DERR_DEVICELOST;
    // Must come before the count below, or a default-pool object held by nothing but its binding
    // would block the reset. The bindings and states stay cleared even if the reset is then
    // refused.
    Unbind();
    state_ = DefaultDeviceState();
    inScene_ = false;
    if (core_->CountDefaultPool() > 0)
        return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS checked = *parameters;
    // A null window means the one the device already uses.
    if (!checked.hDeviceWindow)
        checked.hDeviceWindow = parameters_.hDeviceWindow;
    if (const HRESULT result = CheckPresentParameters(adapter_, checked.hDeviceWindow, checked); result < 0)
        return result;
    *parameters = checked;
    parameters_ = checked;
    // The queue lets go of its draws before the framebuffer they were meant for changes size.
    queue_->Drop();
    framebuffer_->Resize(parameters_.BackBufferWidth, parameters_.BackBufferHeight);
    context_->SetFullScreen(!parameters_.Windowed);
    // Reached only when all checks have passed; after a refused reset the device still reports
    // D3DERR_DEVICENOTRESET.
    loss_ = Loss::None;
    return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const RGNDATA*)
{
    D3D8_RECORD("Present", {});
    // Comes before the thread check, so a lost device reports its loss, and uses up a report, on
    // any thread.
    if (const HRESULT lost = LossResult(); lost < 0)
        return lost;
    if (!core_->OnDeviceThread())
        return D3DERR_INVALIDCALL;
    // The window shows nothing of a frame whose drawing waits to be read.
    if (queue_->Empty()) {
        // Read anew for each frame, since the window can change size while the back buffer keeps
        // its own.
        int width = 0;
        int height = 0;
        context_->WindowSize(&width, &height);
        framebuffer_->BlitToWindow(width, height);
    }
    context_->Swap();
    // Objects may be released on any thread, but GL deletion needs this one, so it waits until
    // here.
    core_->DeleteQueued();
    return D3D_OK;
}

HRESULT Device::BeginScene()
{
    D3D8_RECORD("BeginScene", {});
    // Scenes do not nest: a second BeginScene without an EndScene fails, and so does an EndScene
    // without a scene.
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    D3D8_RECORD("EndScene", {});
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    D3D8_RECORD("Clear", {static_cast<double>(rectCount), static_cast<double>(flags), static_cast<double>(color), z,
                          static_cast<double>(stencil)});
    if ((rectCount > 0 && !rects) || !core_->OnDeviceThread())
        return D3DERR_INVALIDCALL;
    // Depth and stencil clears succeed without doing anything; z and stencil serve the recording
    // alone.
    if (flags & D3DCLEAR_TARGET)
        queue_->Clear(rectCount, rects, color);
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** surface)
{
    D3D8_RECORD("GetRenderTarget", {});
    if (!surface)
        return D3DERR_INVALIDCALL;
    return Hand(surface, [&] {
        // Each call makes a new surface object that the caller must release. The layout can be
        // dereferenced because CheckPresentParameters let through only back-buffer formats that
        // have one.
        return new Surface(core_, Surface::Kind::RenderTarget, parameters_.BackBufferWidth,
                           parameters_.BackBufferHeight, *FindColourLayout(parameters_.BackBufferFormat));
    });
}

HRESULT Device::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface)
{
    D3D8_RECORD("CreateImageSurface", {static_cast<double>(width), static_cast<double>(height),
                                       static_cast<double>(format)});
    const FormatLayout* layout = FindColourLayout(format);
    if (!surface || !layout || width == 0 || height == 0 || width > kLargestSurface || height > kLargestSurface)
        return D3DERR_INVALIDCALL;
    return Hand(surface, [&] { return new Surface(core_, Surface::Kind::Image, width, height, *layout); });
}

// The cursor becomes an SDL colour cursor made from the 32-bit surface.
HRESULT Device::SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface8* image)
{
    D3D8_RECORD("SetCursorProperties", {static_cast<double>(hotX), static_cast<double>(hotY)}, image);
    D3DSURFACE_DESC desc{};
    // The order matters: GetDesc must have filled the description before the format and hot spot
    // are compared with it.
    if (!image || image->GetDesc(&desc) < 0 || desc.Format != D3DFMT_A8R8G8B8 || hotX >= desc.Width ||
        hotY >= desc.Height || !core_->OnDeviceThread())
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked{};
    if (image->LockRect(&locked, nullptr, D3DLOCK_READONLY) < 0)
        return D3DERR_INVALIDCALL;
    // SDL borrows the locked memory here instead of copying it, so the SDL surface has to go
    // before the unlock. The colour cursor keeps its own pixels and outlives both.
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormatFrom(locked.pBits, static_cast<int>(desc.Width), static_cast<int>(desc.Height),
                                           32, locked.Pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor =
        pixels ? SDL_CreateColorCursor(pixels, static_cast<int>(hotX), static_cast<int>(hotY)) : nullptr;
    // SDL accepts null here, so a failed surface needs no branch of its own.
    SDL_FreeSurface(pixels);
    image->UnlockRect();
    if (!cursor)
        return D3DERR_INVALIDCALL;
    // The new cursor is set before the old one is freed, so SDL need not fall back to its default
    // in between. If making it failed, the old cursor is still in place.
    if (cursorShown_)
        SDL_SetCursor(cursor);
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = cursor;
    return D3D_OK;
}

BOOL Device::ShowCursor(BOOL show)
{
    D3D8_RECORD("ShowCursor", {static_cast<double>(show)});
    const BOOL previous = cursorShown_;
    // Any nonzero argument counts as show, so the value returned next time is plain 0 or 1.
    cursorShown_ = show != FALSE;
    // On another thread, or before a cursor image is given, just the flag changes;
    // SetCursorProperties reads it to decide whether to set a new cursor at once.
    if (cursorShown_ && cursor_ && core_->OnDeviceThread()) {
        SDL_SetCursor(cursor_);
        SDL_ShowCursor(SDL_ENABLE);
    }
    return previous;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer8** buffer)
{
    D3D8_RECORD("CreateVertexBuffer", {static_cast<double>(length), static_cast<double>(usage),
                                       static_cast<double>(fvf), static_cast<double>(pool)});
    // A managed buffer cannot be dynamic, as in Direct3D. The usage is not passed on to the
    // buffer.
    if (!buffer || length == 0 || pool > D3DPOOL_SCRATCH || (pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DYNAMIC)))
        return D3DERR_INVALIDCALL;
    return Hand(buffer, [&] { return new VertexBuffer(core_, length, fvf, pool); });
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** buffer)
{
    D3D8_RECORD("CreateIndexBuffer", {static_cast<double>(length), static_cast<double>(usage),
                                      static_cast<double>(format), static_cast<double>(pool)});
    // The format must be one of the two index formats, since the draw derives the index size from
    // it: 2 bytes for INDEX16, otherwise 4.
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) || pool > D3DPOOL_SCRATCH ||
        (pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DYNAMIC)))
        return D3DERR_INVALIDCALL;
    return Hand(buffer, [&] { return new IndexBuffer(core_, length, format, pool); });
}

// One level whatever the count asked; the format must be one the adapter lists.
HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture8** texture)
{
    D3D8_RECORD("CreateTexture", {static_cast<double>(width), static_cast<double>(height), static_cast<double>(levels),
                                  static_cast<double>(usage), static_cast<double>(format), static_cast<double>(pool)});
    const FormatLayout* layout = FindColourLayout(format);
    // Textures in these two pools must meet the adapter's limits and format list. System-memory
    // and scratch ones need just a known colour layout and may be larger: with the default adapter
    // a width of 5000 fails in the managed pool but passes in system memory.
    const bool drawable = pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED;
    const UINT largest = drawable ? std::min(adapter_.caps.MaxTextureWidth, adapter_.caps.MaxTextureHeight)
                                  : kLargestSurface;
    if (!texture || !layout || (drawable && !Contains(adapter_.textureFormats, format)) || pool > D3DPOOL_SCRATCH ||
        width == 0 || height == 0 || width > largest || height > largest)
        return D3DERR_INVALIDCALL;
    return Hand(texture, [&] { return new Texture(core_, width, height, *layout, usage, pool); });
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride)
{
    D3D8_RECORD("SetStreamSource", {static_cast<double>(stream), static_cast<double>(stride)}, buffer);
    // The cast gives null for null, which unbinds, and also for a buffer of another
    // implementation, which is refused. Stream 0 is the one stream supported.
    auto* ours = dynamic_cast<VertexBuffer*>(buffer);
    if (stream != 0 || (buffer && !ours))
        return D3DERR_INVALIDCALL;
    Rebind(stream_, ours);
    streamStride_ = stride;
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD fvf)
{
    D3D8_RECORD("SetVertexShader", {static_cast<double>(fvf)});
    // Takes any value; a format without a position is refused later, when something is drawn.
    state_.vertexFormat = fvf;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex)
{
    D3D8_RECORD("SetIndices", {static_cast<double>(baseVertexIndex)}, buffer);
    auto* ours = dynamic_cast<IndexBuffer*>(buffer);
    if (buffer && !ours)
        return D3DERR_INVALIDCALL;
    Rebind(indices_, ours);
    // Kept apart from the indices and added at the draw, so one index buffer can serve several
    // runs of vertices.
    baseVertexIndex_ = baseVertexIndex;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DTexture8* texture)
{
    D3D8_RECORD("SetTexture", {static_cast<double>(stage)}, texture);
    auto* ours = dynamic_cast<Texture*>(texture);
    if (stage >= D3DTEXTURE_STAGES || (texture && !ours))
        return D3DERR_INVALIDCALL;
    // All eight stages hold a reference, though a draw uploads the texture of stage 0 alone.
    Rebind(textures_[stage], ours);
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    D3D8_RECORD("SetRenderState", {static_cast<double>(state), static_cast<double>(value)});
    if (state >= D3DRS_COUNT)
        return D3DERR_INVALIDCALL;
    // Takes effect at the next draw, which hands the whole state to the queue.
    state_.renderStates[state] = value;
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    D3D8_RECORD("SetTextureStageState",
                {static_cast<double>(stage), static_cast<double>(state), static_cast<double>(value)});
    if (stage >= D3DTEXTURE_STAGES || state >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    state_.stageStates[stage][state] = value;
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    // Recorded by hand because the number of values varies: the state and 16 matrix values, or the
    // state alone for a null matrix. The list is not built while recording is off.
    if (IsRecording()) {
        RecordedCall call{"SetTransform", {static_cast<double>(state)}, nullptr};
        if (matrix)
            for (const auto& row : matrix->m)
                call.args.insert(call.args.end(), std::begin(row), std::end(row));
        RecordCall(std::move(call));
    }
    if (!matrix || (state != D3DTS_VIEW && state != D3DTS_PROJECTION))
        return D3DERR_INVALIDCALL;
    (state == D3DTS_VIEW ? state_.view : state_.projection) = *matrix;
    return D3D_OK;
}

// The part both draw calls share: refuses what cannot be drawn, then uploads the texture and the
// vertices used. The caller adds the first vertex or the index fields. False means nothing was
// uploaded, since the checks, the thread's among them, come before any GL work.
bool Device::PrepareDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, std::size_t firstVertex, std::size_t vertexCount,
                         DrawCall& draw)
{
    if (!inScene_ || !stream_ || ModeOf(type) == 0 || primitiveCount == 0 || streamStride_ == 0 ||
        !HasPosition(state_.vertexFormat) || !core_->OnDeviceThread())
        return false;
    draw.texture = textures_[0] ? UploadTexture(*textures_[0]) : 0;
    // The vertex range becomes a byte range, end exclusive: 6 vertices from vertex 4 at stride 20
    // cover bytes 80 to 200.
    draw.vertexBuffer =
        UploadBuffer(*stream_, firstVertex * streamStride_, (firstVertex + vertexCount) * streamStride_, GL_ARRAY_BUFFER);
    draw.stride = streamStride_;
    draw.mode = ModeOf(type);
    draw.count = static_cast<GLsizei>(VerticesOf(type, primitiveCount));
    return true;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    D3D8_RECORD("DrawPrimitive",
                {static_cast<double>(type), static_cast<double>(startVertex), static_cast<double>(primitiveCount)});
    const UINT vertexCount = VerticesOf(type, primitiveCount);
    // Widened before adding and multiplying so that large arguments do not wrap round in 32 bits
    // and pass. A missing stream is left for PrepareDraw to refuse.
    if (stream_ && (static_cast<std::size_t>(startVertex) + vertexCount) * streamStride_ > stream_->Bytes().size())
        return D3DERR_INVALIDCALL;
    DrawCall draw;
    if (!PrepareDraw(type, primitiveCount, startVertex, vertexCount, draw))
        return D3DERR_INVALIDCALL;
    draw.firstVertex = static_cast<GLint>(startVertex);
    queue_->Draw(state_, draw);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                     UINT primitiveCount)
{
    D3D8_RECORD("DrawIndexedPrimitive", {static_cast<double>(type), static_cast<double>(minIndex),
                                         static_cast<double>(vertexCount), static_cast<double>(startIndex),
                                         static_cast<double>(primitiveCount)});
    // Must come first, as the lines below read the index buffer's format and size.
    if (!indices_)
        return D3DERR_INVALIDCALL;
    const std::size_t indexSize = indices_->FormatWord() == D3DFMT_INDEX16 ? 2 : 4;
    const UINT indexCount = VerticesOf(type, primitiveCount);
    DrawCall draw;
    // The index range is tested before PrepareDraw, so a bad one uploads nothing. Twelve 16-bit
    // indices from index 6 need (6 + 12) * 2 = 36 bytes. minIndex counts from the base vertex:
    // base 100 and minIndex 4 make vertex 104 the first to upload.
    if ((static_cast<std::size_t>(startIndex) + indexCount) * indexSize > indices_->Bytes().size() ||
        !PrepareDraw(type, primitiveCount, std::size_t{baseVertexIndex_} + minIndex, vertexCount, draw))
        return D3DERR_INVALIDCALL;
    draw.indexBuffer = UploadBuffer(*indices_, startIndex * indexSize, (std::size_t{startIndex} + indexCount) * indexSize,
                                    GL_ELEMENT_ARRAY_BUFFER);
    draw.indexType = indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // In bytes from the start of the buffer, not in indices: index 6 lies at byte 12 when indices
    // take 2 bytes.
    draw.indexOffset = startIndex * indexSize;
    // The indices are uploaded unchanged, so the base has to travel with the draw.
    draw.baseVertex = static_cast<GLint>(baseVertexIndex_);
    queue_->Draw(state_, draw);
    return D3D_OK;
}

} // namespace port::d3d8
