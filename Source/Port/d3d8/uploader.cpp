/*
 * Copies the CPU memory of textures and buffers into GL objects, doing as little as the object's
 * state allows. Both upload functions first go through Claim, which settles the GL name and
 * reports whether the contents changed. A changed texture is sent whole, whereas a changed buffer
 * only gets an empty store that later calls fill range by range. The name is left bound in either
 * case.
 */
#include "Port/d3d8/uploader.h"

#include <algorithm>

namespace port::d3d8 {
namespace {

// Makes the object's GL name if it has none; true when the contents must be sent. New
// contents go to a new name while a queued draw still reads the old ones.
bool Claim(DeviceObject& object, GLuint& name, void (*generate)(GLsizei, GLuint*))
{
    // Reading and clearing in one atomic step, before the contents are read, means a change
    // flagged later stays set for the next upload.
    const bool send = object.changed.exchange(false);
    // This has to precede the test for a zero name, so that a name given up here is replaced
    // below.
    if (send)
        object.Core().GiveUpHeldName(object);
    if (object.glName == 0) {
        generate(1, &object.glName);
        object.Core().CountGlCreated();
    }
    name = object.glName;
    return send;
}

} // namespace

GLuint UploadTexture(Texture& texture)
{
    GLuint name = 0;
    const bool send = Claim(texture, name, glGenTextures);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    if (!send)
        return name;

    PixelStore& pixels = texture.Pixels();
    const FormatLayout& layout = pixels.Layout();
    const auto width = static_cast<GLsizei>(pixels.Width());
    const auto height = static_cast<GLsizei>(pixels.Height());
    // Only level 0 is supplied, and GL would treat the texture as incomplete under a mipmapping
    // filter if it expected more.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (layout.format == D3DFMT_A8R8G8B8 || layout.format == D3DFMT_X8R8G8B8) {
        // Without an alpha mask the fourth byte carries no alpha, so sampling is made to return
        // one instead.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, layout.alphaMask ? GL_ALPHA : GL_ONE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     pixels.Bits());
        return name;
    }
    std::vector<DWORD> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (GLsizei row = 0; row < height; ++row)
        ReadRowAsArgb(layout, pixels.Bits() + static_cast<std::size_t>(row) * pixels.Pitch(),
                      argb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width), width);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    return name;
}

// New contents get a new store with nothing in it yet; each draw then sends what it reads.
template <class Interface>
GLuint UploadBuffer(Buffer<Interface>& buffer, std::size_t begin, std::size_t end, GLenum target)
{
    GLuint name = 0;
    const std::vector<BYTE>& bytes = buffer.Bytes();
    const bool changed = Claim(buffer, name, glGenBuffers);
    glBindBuffer(target, name);
    if (changed) {
        // A null pointer reserves the size without filling it, so the sent ranges must be emptied
        // along with it.
        glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), nullptr, GL_STREAM_DRAW);
        buffer.sent.Clear();
    }
    // Clamping keeps a request inside the buffer: with 100 bytes, 90 to 120 becomes 90 to 100, and
    // one starting past the end becomes empty and sends nothing.
    buffer.sent.SendMissing(std::min(begin, bytes.size()), std::min(end, bytes.size()),
                            [&](std::size_t from, std::size_t to) {
                                glBufferSubData(target, static_cast<GLintptr>(from), static_cast<GLsizeiptr>(to - from),
                                                bytes.data() + from);
                            });
    return name;
}

template GLuint UploadBuffer(VertexBuffer&, std::size_t, std::size_t, GLenum);
template GLuint UploadBuffer(IndexBuffer&, std::size_t, std::size_t, GLenum);

} // namespace port::d3d8
