#pragma once
// The back buffer: an RGBA8 framebuffer of the present size. It keeps its pixels
// until the next clear; Present scales it onto the window at its own aspect.
#include "Port/d3d8/d3d8types.h"
#include "Port/d3d8/gl.h"

namespace port::d3d8 {

class PixelStore;

class Framebuffer {
public:
    Framebuffer(UINT width, UINT height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void Resize(UINT width, UINT height);
    bool Matches(UINT width, UINT height) const { return width == width_ && height == height_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }

    // Binds it as the target of drawing.
    void Bind();
    // rects in back-buffer pixels, top-down; none = everything.
    void Clear(DWORD rectCount, const D3DRECT* rects, D3DCOLOR colour);
    // Copies it onto the window's framebuffer of the given size, as large as fits at its
    // own aspect, centred between black bars (port::PictureRect).
    void BlitToWindow(int windowWidth, int windowHeight);

    // Whole back buffer to and from a store of its size, converting the format.
    void Read(PixelStore& pixels);
    void Write(PixelStore& pixels);

private:
    void Allocate();

    UINT width_, height_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
};

} // namespace port::d3d8
