/*
 * Keeps the back buffer as one colour texture attached to a framebuffer object, clears it, copies
 * it to the window and moves its pixels to and from CPU memory. Direct3D counts rows from the top
 * and GL from the bottom, so rectangles, blits and row copies are turned over here. Construction
 * and resizing both go through Allocate, which gives new storage to the same GL names. The methods
 * call GL directly and need the context current.
 */
#include "Port/d3d8/framebuffer.h"

#include "Port/d3d8/objects.h"
#include "Port/w32/picturerect.h"

#include <vector>

namespace port::d3d8 {

Framebuffer::Framebuffer(UINT width, UINT height) : width_(width), height_(height)
{
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    Allocate();
}

Framebuffer::~Framebuffer()
{
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
}

void Framebuffer::Allocate()
{
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // Level 0 is the sole level; the default range would have GL expect mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    // New storage holds undefined pixels, so it starts as transparent black.
    Clear(0, nullptr, 0);
}

void Framebuffer::Resize(UINT width, UINT height)
{
    width_ = width;
    height_ = height;
    Allocate();
}

void Framebuffer::Bind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
}

void Framebuffer::Clear(DWORD rectCount, const D3DRECT* rects, D3DCOLOR colour)
{
    Bind();
    // glClear obeys the colour mask, so all four channels are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(static_cast<float>(colour >> 16 & 0xFF) / 255.0f, static_cast<float>(colour >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
    if (rectCount == 0 || !rects) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < rectCount; ++i) {
        const D3DRECT& rect = rects[i];
        // GL rejects a negative width or height and keeps the scissor box it had, so the clear
        // would hit the wrong area.
        if (rect.x2 <= rect.x1 || rect.y2 <= rect.y1)
            continue;
        // With a height of 480, rows 10 to 30 from the top become a box that starts at 480 - 30 =
        // 450 and is 20 rows high.
        glScissor(rect.x1, static_cast<GLint>(height_) - rect.y2, rect.x2 - rect.x1, rect.y2 - rect.y1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the scissor would clip later draws and blits.
    glDisable(GL_SCISSOR_TEST);
}

void Framebuffer::BlitToWindow(int windowWidth, int windowHeight)
{
    const RECT picture =
        port::PictureRect(static_cast<int>(width_), static_cast<int>(height_), windowWidth, windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The clear falls on the window, bound for drawing just above, and is skipped when the picture
    // covers all of it.
    if (picture.left > 0 || picture.top > 0 || picture.right < windowWidth || picture.bottom < windowHeight) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // At its own size every pixel lands on a texel centre: filtering would give the same.
    const bool ownSize = picture.right - picture.left == static_cast<LONG>(width_) &&
                         picture.bottom - picture.top == static_cast<LONG>(height_);
    // GL rows run bottom-up.
    glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), picture.left,
                      windowHeight - picture.bottom, picture.right, windowHeight - picture.top, GL_COLOR_BUFFER_BIT,
                      ownSize ? GL_NEAREST : GL_LINEAR);
    // Makes the back buffer the target again, or later drawing would land on the window.
    Bind();
}

// Reads into a packed ARGB copy, then converts row by row. The store must have the framebuffer's
// size, which Surface::LockRect checks through Matches.
void Framebuffer::Read(PixelStore& pixels)
{
    std::vector<DWORD> argb(static_cast<std::size_t>(width_) * height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    for (UINT row = 0; row < height_; ++row) // GL rows run bottom-up
        WriteRowFromArgb(pixels.Layout(), argb.data() + static_cast<std::size_t>(height_ - 1 - row) * width_,
                         pixels.Bits() + static_cast<std::size_t>(row) * pixels.Pitch(), static_cast<int>(width_));
}

void Framebuffer::Write(PixelStore& pixels)
{
    std::vector<DWORD> argb(static_cast<std::size_t>(width_) * height_);
    for (UINT row = 0; row < height_; ++row)
        ReadRowAsArgb(pixels.Layout(), pixels.Bits() + static_cast<std::size_t>(row) * pixels.Pitch(),
                      argb.data() + static_cast<std::size_t>(height_ - 1 - row) * width_, static_cast<int>(width_));
    glBindTexture(GL_TEXTURE_2D, colour_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is GL state that outlasts an upload; 0 means rows exactly as wide as the
    // uploaded area, as argb holds them.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
}

} // namespace port::d3d8
