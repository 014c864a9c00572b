/*
 * Holds the contents of textures, surfaces and buffers in CPU memory and hands them out through
 * locks. Textures and buffers raise their changed flag when writing ends, which marks the GL copy
 * as out of date; a render-target surface instead reads the framebuffer at lock and writes it back
 * at unlock. Textures and surfaces leave the lock rules to PixelStore, which allows one lock at a
 * time, while buffers count theirs. Objects stay registered with the shared core for their
 * lifetime.
 */
#include "Port/d3d8/objects.h"

#include "Port/d3d8/framebuffer.h"

namespace port::d3d8 {

DeviceObject::DeviceObject(std::shared_ptr<DeviceCore> core, GlKind kind, D3DPOOL pool)
    : core_(std::move(core)), kind_(kind), pool_(pool)
{
    // The parameter was moved from above, so the call goes through the member. The derived part of
    // the object does not exist yet.
    core_->Register(this);
}

DeviceObject::~DeviceObject()
{
    // The object's own shared pointer keeps the core alive at least until this call.
    core_->Unregister(this);
}

// pitch_ is declared before bytes_, so it is set by the time the allocation uses it. The layout is
// held by reference and must outlive the store.
PixelStore::PixelStore(UINT width, UINT height, const FormatLayout& layout)
    : width_(width), height_(height), layout_(layout), pitch_(static_cast<int>(width) * layout.bytesPerPixel),
      bytes_(std::make_unique_for_overwrite<BYTE[]>(static_cast<std::size_t>(pitch_) * height))
{
}

HRESULT PixelStore::Lock(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (!locked || locked_)
        return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    const RECT& area = rect ? *rect : whole;
    if (area.left < 0 || area.top < 0 || area.left >= area.right || area.top >= area.bottom ||
        area.right > whole.right || area.bottom > whole.bottom)
        return D3DERR_INVALIDCALL;
    locked->Pitch = pitch_;
    // In a 64-pixel-wide R5G6B5 store the pitch is 128, so a rectangle at left 8, top 2 starts at
    // byte 2 * 128 + 8 * 2 = 272.
    locked->pBits = bytes_.get() + static_cast<std::size_t>(area.top) * pitch_ +
                    static_cast<std::size_t>(area.left) * layout_.bytesPerPixel;
    locked_ = true;
    readOnly_ = (flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT PixelStore::Unlock(bool* wrote)
{
    // wrote stays untouched on this path, so callers set it to false beforehand.
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    *wrote = !readOnly_;
    return D3D_OK;
}

D3DSURFACE_DESC PixelStore::Describe(D3DRESOURCETYPE type, DWORD usage, D3DPOOL pool) const
{
    return {layout_.format,
            type,
            usage,
            pool,
            static_cast<UINT>(pitch_) * height_,
            D3DMULTISAMPLE_NONE,
            width_,
            height_};
}

Texture::Texture(std::shared_ptr<DeviceCore> core, UINT width, UINT height, const FormatLayout& layout, DWORD usage,
                 D3DPOOL pool)
    : DeviceObject(std::move(core), GlKind::Texture, pool), pixels_(width, height, layout), usage_(usage)
{
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level != 0 || !desc)
        return D3DERR_INVALIDCALL;
    *desc = pixels_.Describe(D3DRTYPE_TEXTURE, usage_, Pool());
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    return level == 0 ? pixels_.Lock(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT Texture::UnlockRect(UINT level)
{
    bool wrote = false;
    const HRESULT result = level == 0 ? pixels_.Unlock(&wrote) : D3DERR_INVALIDCALL;
    if (wrote)
        changed = true;
    return result;
}

Surface::Surface(std::shared_ptr<DeviceCore> core, Kind kind, UINT width, UINT height, const FormatLayout& layout)
    : DeviceObject(std::move(core), GlKind::None, kind == Kind::RenderTarget ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM),
      kind_(kind), pixels_(width, height, layout)
{
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = pixels_.Describe(D3DRTYPE_SURFACE, kind_ == Kind::RenderTarget ? D3DUSAGE_RENDERTARGET : 0, Pool());
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (kind_ == Kind::RenderTarget) {
        if (!Core().OnDeviceThread())
            return D3DERR_INVALIDCALL;
        Framebuffer* framebuffer = Core().PaintedFramebuffer();
        if (!framebuffer || !framebuffer->Matches(pixels_.Width(), pixels_.Height()))
            return D3DERR_INVALIDCALL;
        // Fetches the pixels anew for each lock, since drawing changes the framebuffer and not
        // this copy.
        framebuffer->Read(pixels_);
    }
    return pixels_.Lock(locked, rect, flags);
}

HRESULT Surface::UnlockRect()
{
    bool wrote = false;
    const HRESULT result = pixels_.Unlock(&wrote);
    // A read-only lock leaves wrote false, so nothing goes back to the framebuffer.
    if (wrote && kind_ == Kind::RenderTarget && Core().OnDeviceThread())
        if (Framebuffer* framebuffer = Core().PaintedFramebuffer())
            framebuffer->Write(pixels_);
    return result;
}

template <class Interface>
Buffer<Interface>::Buffer(std::shared_ptr<DeviceCore> core, UINT length, DWORD formatWord, D3DPOOL pool)
    : DeviceObject(std::move(core), GlKind::Buffer, pool), bytes_(length), formatWord_(formatWord)
{
}

template <class Interface>
HRESULT Buffer<Interface>::Lock(UINT offset, UINT size, BYTE** data, DWORD flags)
{
    const std::size_t length = bytes_.size();
    // Comparing size with length - offset, once offset is known to fit, avoids the wrap that
    // offset + size could have.
    if (!data || offset > length || size > length - offset)
        return D3DERR_INVALIDCALL;
    *data = bytes_.data() + offset;
    ++locks_;
    wrote_ = wrote_ || (flags & D3DLOCK_READONLY) == 0;
    return D3D_OK;
}

template <class Interface>
HRESULT Buffer<Interface>::Unlock()
{
    if (locks_ == 0)
        return D3DERR_INVALIDCALL;
    // With a read-only and a writing lock open, the first Unlock just lowers the count to 1; the
    // second raises changed, whichever of the two was the writing one.
    if (--locks_ == 0 && wrote_) {
        wrote_ = false;
        changed = true;
    }
    return D3D_OK;
}

// The template's bodies are in this file, so both kinds are instantiated here for other files to
// link against.
template class Buffer<IDirect3DVertexBuffer8>;
template class Buffer<IDirect3DIndexBuffer8>;

} // namespace port::d3d8
