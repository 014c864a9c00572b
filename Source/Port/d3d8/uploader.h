#pragma once
// Brings the GL copies of objects up to date with their CPU memory, on the device
// thread, when they are about to be drawn.
#include "Port/d3d8/objects.h"

namespace port::d3d8 {

// The GL texture of a texture, made or refreshed as needed.
GLuint UploadTexture(Texture& texture);
// The GL buffer of a vertex or index buffer, made or refreshed as needed; target is
// GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER (bound on return).
GLuint UploadBuffer(DeviceObject& object, const std::vector<BYTE>& bytes, GLenum target);

} // namespace port::d3d8
