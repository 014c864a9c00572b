#pragma once
// The device's objects: vertex and index buffers, textures and surfaces. Each keeps
// its contents in CPU memory; locks hand out that memory. The GL copy is made on the
// device thread when the object is drawn (see uploader.h).
#include "Port/d3d8/devicecore.h"
#include "Port/d3d8/formats.h"
#include "Port/d3d8/refcounted.h"
#include "Port/d3d8/sentranges.h"

#include <atomic>
#include <memory>
#include <vector>

namespace port::d3d8 {

class DeviceObject {
public:
    DeviceObject(std::shared_ptr<DeviceCore> core, GlKind kind, D3DPOOL pool);
    virtual ~DeviceObject();
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;

    GlKind Kind() const { return kind_; }
    D3DPOOL Pool() const { return pool_; }
    DeviceCore& Core() const { return *core_; }

    // The GL copy: its name (0 = none yet) and whether the CPU memory changed since.
    // The name is touched on the device thread only.
    GLuint glName = 0;
    std::atomic<bool> changed{true};

private:
    std::shared_ptr<DeviceCore> core_;
    GlKind kind_;
    D3DPOOL pool_;
};

// Pixels of one surface or texture level, rows packed without padding.
class PixelStore {
public:
    PixelStore(UINT width, UINT height, const FormatLayout& layout);

    HRESULT Lock(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    // wrote: the lock was not read-only.
    HRESULT Unlock(bool* wrote);
    D3DSURFACE_DESC Describe(D3DRESOURCETYPE type, DWORD usage, D3DPOOL pool) const;

    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    int Pitch() const { return pitch_; }
    const FormatLayout& Layout() const { return layout_; }
    BYTE* Bits() { return bytes_.get(); }

private:
    UINT width_, height_;
    const FormatLayout& layout_;
    int pitch_;
    // Not cleared: as on the card, a new surface or texture holds whatever was there
    // until it is written, and every maker writes its pixels right away.
    std::unique_ptr<BYTE[]> bytes_;
    bool locked_ = false;
    bool readOnly_ = false;
};

class Texture final : public RefCounted<IDirect3DTexture8>, public DeviceObject {
public:
    Texture(std::shared_ptr<DeviceCore> core, UINT width, UINT height, const FormatLayout& layout, DWORD usage,
            D3DPOOL pool);

    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    PixelStore& Pixels() { return pixels_; }

private:
    PixelStore pixels_;
    DWORD usage_;
};

// An image surface in CPU memory, or a view of the device's back buffer whose locks
// read (and, unless read-only, write back) the framebuffer on the device thread.
class Surface final : public RefCounted<IDirect3DSurface8>, public DeviceObject {
public:
    enum class Kind { Image, RenderTarget };
    Surface(std::shared_ptr<DeviceCore> core, Kind kind, UINT width, UINT height, const FormatLayout& layout);

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    PixelStore& Pixels() { return pixels_; }

private:
    Kind kind_;
    PixelStore pixels_;
};

// Vertex and index buffers alike: bytes, locked any number of times over.
template <class Interface>
class Buffer final : public RefCounted<Interface>, public DeviceObject {
public:
    // formatWord: the FVF of a vertex buffer, the index format of an index buffer.
    Buffer(std::shared_ptr<DeviceCore> core, UINT length, DWORD formatWord, D3DPOOL pool);

    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;

    DWORD FormatWord() const { return formatWord_; }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

    // What the GL copy holds of the contents; on the device thread only.
    SentRanges sent;

private:
    std::vector<BYTE> bytes_;
    DWORD formatWord_;
    int locks_ = 0;
    bool wrote_ = false;
};

using VertexBuffer = Buffer<IDirect3DVertexBuffer8>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer8>;

} // namespace port::d3d8
