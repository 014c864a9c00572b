#pragma once
// Brings the GL copies of objects up to date with their CPU memory, on the device
// thread, when they are about to be drawn.
#include "Port/d3d8/objects.h"

namespace port::d3d8 {

// The GL texture of a texture, made or refreshed as needed.
GLuint UploadTexture(Texture& texture);
// The GL buffer of a vertex or index buffer, made as needed, holding at least the
// buffer's bytes [begin, end) as they are now; target is GL_ARRAY_BUFFER or
// GL_ELEMENT_ARRAY_BUFFER (bound on return).
template <class Interface>
GLuint UploadBuffer(Buffer<Interface>& buffer, std::size_t begin, std::size_t end, GLenum target);

} // namespace port::d3d8
